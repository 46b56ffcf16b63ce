/*
 * Tests the recorder that appends batches of text lines to files. Each test gets a fresh temporary
 * directory from init(), and most hand a batch to the saver through save(), which blocks until the
 * saver's slot has run on the saver's own thread, so files can be read at once. The tests cover
 * the file-name rule, appending and encoding, failure messages on a broken path or a full device,
 * and writing still-queued batches on destruction. The last test runs a separate size-limited
 * recorder program to check that a partly failed write leaves only whole lines.
 */
#include "boundedwait.h"
#include "recordingfile.h"
#include "txtfilesaver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QThread>

#include <memory>

namespace {
// Prefix of every failure message; the message shown and printed is this text followed by the
// resolved file path.
const QString failureText = QStringLiteral("保存路径存在问题，请检查路径！");

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList batch(const QString &prefix, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("[2024-05-01 13:45:07]    %1%2").arg(prefix).arg(i));
    return lines;
}

// The recorder writes in the locale's encoding, one line feed after each line.
QByteArray asFile(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += QTextCodec::codecForLocale()->fromUnicode(line) + '\n';
    return bytes;
}

// Runs one batch on the recorder's thread and returns once it is done.
void save(TxtFileSaver &saver, const QString &path, const QStringList &lines)
{
    // path and lines are captured by value because the lambda runs on the other thread; capturing
    // saver by reference holds only because the blocking connection returns after the lambda has
    // finished.
    QMetaObject::invokeMethod(&saver, [&saver, path, lines] { saver.saveFileSlot(path, lines); },
                              Qt::BlockingQueuedConnection);
}
} // namespace

// Hands batches on from this thread, as the link does, through a queued connection.
class BatchSender : public QObject
{
    Q_OBJECT
signals:
    // The parameters match saveFileSlot, so the connection in queuedBatchesAreWrittenAtDestruction
    // can be made directly to the slot.
    void saveFileSignal(QString path, QStringList msgList);
};

class TestTxtFileSaver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void nameRule_data();
    void nameRule();
    void batchesAreAppended_data();
    void batchesAreAppended();
    void eachBatchGoesToItsOwnPath();
    void failureIsReportedPerBatch_data();
    void failureIsReportedPerBatch();
    void queuedBatchesAreWrittenAtDestruction();
    void failedWriteLeavesWholeLines_data();
    void failedWriteLeavesWholeLines();

private:
    // Reset in every init(), so each test function and data row starts in an empty directory that
    // is removed with it.
    QScopedPointer<QTemporaryDir> dir;
};

void TestTxtFileSaver::init()
{
    SKIP_IF_WAITS_SPENT();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestTxtFileSaver::nameRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no suffix") << QStringLiteral("run") << QStringLiteral("run.txt");
    QTest::newRow("lower case") << QStringLiteral("run.txt") << QStringLiteral("run.txt");
    QTest::newRow("upper case") << QStringLiteral("run.TXT") << QStringLiteral("run.TXT");
    QTest::newRow("mixed case") << QStringLiteral("run.Txt") << QStringLiteral("run.Txt");
    QTest::newRow("other suffix") << QStringLiteral("run.csv") << QStringLiteral("run.csv.txt");
    QTest::newRow("txt not at the end") << QStringLiteral("run.txt.bak") << QStringLiteral("run.txt.bak.txt");
    // The suffix test ignores case and looks only at the last suffix: "run.txt.bak" gains ".txt",
    // while "run.TXT" is kept as it is.
    QTest::newRow("suffix without dot") << QStringLiteral("runtxt") << QStringLiteral("runtxt.txt");
}

void TestTxtFileSaver::nameRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    // Checks the name rule on its own and then checks that the saver creates exactly that one file
    // and nothing else.
    QCOMPARE(recordingFilePath(chosen), expected);

    TxtFileSaver saver;
    save(saver, dir->filePath(chosen), batch(QString(), 1));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { expected });
}

void TestTxtFileSaver::batchesAreAppended_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QList<QStringList> >("batches");

    QTest::newRow("new file holds one batch") << QByteArray() << QList<QStringList> { batch("a", 1000) };
    QTest::newRow("existing lines are kept")
        << QByteArray("[2024-05-01 13:45:06]    7\n") << QList<QStringList> { batch("a", 3) };
    QTest::newRow("two batches in order")
        << QByteArray() << QList<QStringList> { batch("a", 1000), batch("b", 1000) };
    QTest::newRow("partial batch") << QByteArray() << QList<QStringList> { batch("a", 17) };
    QTest::newRow("empty batch creates an empty file") << QByteArray() << QList<QStringList> { QStringList() };
    QTest::newRow("non-ASCII and empty lines")
        << QByteArray() << QList<QStringList> { QStringList { QStringLiteral("距离 0"), QString() } };
}

void TestTxtFileSaver::batchesAreAppended()
{
    QFETCH(QByteArray, existing);
    QFETCH(QList<QStringList>, batches);

    const QString path = dir->filePath(QStringLiteral("run.txt"));
    if (!existing.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The existing bytes are the start of the expected content, so a saver that truncated
        // instead of appending would fail the comparison.
        QCOMPARE(file.write(existing), qint64(existing.size()));
    }

    TxtFileSaver saver;
    QSignalSpy messages(&saver, &TxtFileSaver::updateInfoLabelSignal);
    QByteArray expected = existing;
    for (const QStringList &lines : batches) {
        save(saver, path, lines);
        expected += asFile(lines);
    }

    QVERIFY(QFile::exists(path));
    QCOMPARE(contents(path), expected);
    // A successful write must not emit any info-label message.
    QCOMPARE(messages.count(), 0);
}

void TestTxtFileSaver::eachBatchGoesToItsOwnPath()
{
    TxtFileSaver saver;
    save(saver, dir->filePath(QStringLiteral("first")), batch("a", 2));
    save(saver, dir->filePath(QStringLiteral("second.TXT")), batch("b", 2));
    save(saver, dir->filePath(QStringLiteral("first")), batch("c", 1));

    // The path rule is applied per batch, so both batches for "first" land in first.txt, in the
    // order they were sent.
    QCOMPARE(contents(dir->filePath(QStringLiteral("first.txt"))), asFile(batch("a", 2) + batch("c", 1)));
    QCOMPARE(contents(dir->filePath(QStringLiteral("second.TXT"))), asFile(batch("b", 2)));
}

void TestTxtFileSaver::failureIsReportedPerBatch_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<bool>("diskFull");

    // Tests run as root, so a parent that is a regular file is what stops the open.
    QTest::newRow("open fails") << QStringLiteral("plain/run") << QStringLiteral("plain/run.txt") << false;
    // full.txt is a link to /dev/full: the open succeeds and the write fails, unlike the row
    // above, where the open itself fails.
    QTest::newRow("write fails") << QStringLiteral("full.txt") << QStringLiteral("full.txt") << true;
}

void TestTxtFileSaver::failureIsReportedPerBatch()
{
    QFETCH(QString, chosen);
    QFETCH(QString, reported);
    QFETCH(bool, diskFull);

    QFile plain(dir->filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), dir->filePath(QStringLiteral("full.txt"))));
    // QDir::System is needed for the listing to include the link to the device node; the list
    // taken here must stay the same after both failures.
    const QStringList before = QDir(dir->path()).entryList(QDir::Files | QDir::System);

    const QString message = failureText + dir->filePath(reported);
    const QRegularExpression debugLine(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QStringLiteral("[SaveFile]:  \"") + message + QLatin1Char('"'))));
    TxtFileSaver saver;
    QSignalSpy messages(&saver, &TxtFileSaver::updateInfoLabelSignal);

    // Two attempts with the same saver show that every failing batch is reported, not only the
    // first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Each failure also writes a debug line that quotes the message; it is expected anew on
        // each attempt, and a line that never appears fails the test.
        QTest::ignoreMessage(QtDebugMsg, debugLine);
        save(saver, dir->filePath(chosen), batch("a", diskFull ? 3 : 1000));
        QCOMPARE(messages.count(), attempt);
        QCOMPARE(messages.last().at(0).toString(), message);
    }
    // Neither failure may create a file or put bytes into the plain file that blocked the open.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::System), before);
    QCOMPARE(contents(dir->filePath(QStringLiteral("plain"))), QByteArray());
}

void TestTxtFileSaver::queuedBatchesAreWrittenAtDestruction()
{
    const QString path = dir->filePath(QStringLiteral("run.txt"));
    QByteArray expected;
    // Hold the recorder's thread from before the first batch is sent until the
    // recorder is being destroyed, so that every batch is still queued then.
    // The semaphores outlive the recorder, whose thread uses them.
    QSemaphore holding;
    // holding tells this thread that the saver's thread is parked; destroying lets that thread go
    // on once the destructor is about to run.
    QSemaphore destroying;
    auto saver = std::make_unique<TxtFileSaver>();
    BatchSender sender;
    connect(&sender, &BatchSender::saveFileSignal, saver.get(), &TxtFileSaver::saveFileSlot);

    // Queued before any batch, this lambda runs first on the saver's thread and keeps every later
    // batch in its event queue until destroying is released or the bounded wait ends.
    QMetaObject::invokeMethod(
            saver.get(),
            [&holding, &destroying] {
                holding.release();
                destroying.tryAcquire(1, BoundedWait::defaultMs);
                // Nothing tells this thread that the destructor has begun; its
                // first step follows the release at once, so a pause covers it.
                QThread::msleep(100);
            },
            Qt::QueuedConnection);
    // From here on the saver's thread is inside the lambda, so no batch emitted below can be
    // written before the reset.
    QVERIFY(holding.tryAcquire(1, BoundedWait::defaultMs));
    for (int i = 0; i < 20; ++i) {
        const QStringList lines = batch(QString::number(i) + QLatin1Char('-'), 1000);
        // The sender lives on this thread and the saver on another, so each emit only queues a
        // call; 20 batches of 1000 lines wait behind the lambda.
        emit sender.saveFileSignal(path, lines);
        expected += asFile(lines);
    }
    // Recorded before the release but asserted after the reset, so a failed check returns only
    // after the saver's thread has been let go and the saver destroyed.
    const bool nothingWrittenYet = !QFile::exists(path);
    destroying.release();
    // All 20 queued batches must be in the file, in order, once the destructor has returned.
    saver.reset();
    QVERIFY(nothingWrittenYet);
    QCOMPARE(contents(path), expected);
}

void TestTxtFileSaver::failedWriteLeavesWholeLines_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("linesKept");

    // Each line of the child's batches is 30 bytes with its line end; `room` is
    // what the size limit leaves after the lines already in the file.
    QTest::newRow("space ends inside a line") << 75 << 2;
    QTest::newRow("space ends at a line end") << 90 << 3;
    QTest::newRow("space ends inside the first line") << 10 << 0;
    QTest::newRow("no space left") << 0 << 0;
    // 29 × 30 + 29 = 899 bytes: 29 whole lines and all but one byte of the 30th, the last line of
    // the first batch.
    QTest::newRow("space ends inside the last line") << 29 * 30 + 29 << 29;
}

// A disk that fills up part-way through a batch: the lines written whole stay,
// no fragment of the next one does, and once there is space again the next
// batch follows on a line of its own.
void TestTxtFileSaver::failedWriteLeavesWholeLines()
{
    QFETCH(int, room);
    QFETCH(int, linesKept);
    // Every line of both batches has a four-digit number (1000 to 2029), so each is 30 bytes like
    // this one.
    QCOMPARE(asFile({ QStringLiteral("[2024-05-01 13:45:07]    1000") }).size(), 30);
    const int firstBatch = 30;
    const int secondBatch = 1000;

    const QString path = dir->filePath(QStringLiteral("run.txt"));
    const QByteArray earlier("[2024-05-01 13:45:06]    7\n[2024-05-01 13:45:06]    8\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }

    QProcess child;
    // The size limit given to the program is the bytes already in the file plus room.
    child.start(QStringLiteral(TERVO_SIZE_LIMITED_RECORDER),
                { path, QString::number(earlier.size() + room), QString::number(firstBatch),
                  QString::number(secondBatch) });
    TRY_COMPARE(child.state(), QProcess::NotRunning);
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAllStandardError());

    // The failure is told once, for the first batch only.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), failureText + path + QLatin1Char('\n'));

    QStringList expected;
    // Line n carries number 1000 + n: the first batch keeps only its first linesKept lines, while
    // all 1000 lines of the second batch follow, starting on a line of their own.
    for (int n = 0; n < firstBatch + secondBatch; ++n) {
        if (n < linesKept || n >= firstBatch)
            expected << QStringLiteral("[2024-05-01 13:45:07]    %1").arg(1000 + n);
    }
    QCOMPARE(contents(path), earlier + asFile(expected));
}

QTEST_MAIN(TestTxtFileSaver)
#include "tst_txtfilesaver.moc"
