/*
 * Tests the serial-link side: FrameDecoder turning incoming bytes into frames, RateMeter counting
 * frames per second, and LineBatcher building recording lines and grouping them into batches by
 * path. The decoder keeps its unparsed input as upper-case hex text, two characters per byte, in a
 * buffer the caller owns; appendHex adds each read to that buffer and decode consumes whole frames
 * from its front, reporting them to a FrameSink. EventLog is that sink here, turning each report
 * into a short text so a data row can list the expected events in order. feed reproduces the
 * link's loop of append then decode for every read.
 */
#include "framedecoder.h"
#include "linebatcher.h"
#include "ratemeter.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Records what the decoder reports as short texts, in order.
class EventLog : public FrameSink
{
public:
    QStringList events;

    void acknowledgement(const QString &cmdStr, const QString &data) override
    {
        // Both arguments are inserted as text, so an acknowledgement reads like "ack 86 0000".
        events << QStringLiteral("ack %1 %2").arg(cmdStr, data);
    }
    void measurement(int distance, Kind kind) override
    {
        // Any kind other than Short and Long is logged as "wide".
        const char *name = kind == Kind::Short ? "short" : kind == Kind::Long ? "long" : "wide";
        events << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(distance);
    }
    void checkFailed(const QByteArray &frameText) override
    {
        // The failed frame's text is logged as received, so a row can name the rejected bytes.
        events << QStringLiteral("bad %1").arg(QString::fromLatin1(frameText));
    }
};

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Feeds the reads one by one; returns the batch-size flag of the last pass.
bool feed(QByteArray &rxHex, const QList<QByteArray> &reads, bool longFrames, EventLog &log)
{
    bool due = false;
    for (const QByteArray &read : reads) {
        FrameDecoder::appendHex(rxHex, read.constData(), read.size());
        // Only the flag from the last decode pass is kept, so a row's expected flag applies to its
        // final read.
        due = FrameDecoder::decode(rxHex, longFrames, log);
    }
    return due;
}

} // namespace

class TestFrameDecoder : public QObject
{
    Q_OBJECT

private slots:
    void passes_data();
    void passes();
    void splitReadsDecodeLikeOneRead();
    void leavesAtMostOneIncompleteFrame();
    void rateRule_data();
    void rateRule();
    void recordingLineFormat();
    void batchesFollowTheirPath();
};

void TestFrameDecoder::passes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("longFrames");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("batchSizeDue");

    const QString m1234 = QStringLiteral("short 1234");

    // The buffer holds hex text, so these two bytes remain as "5CD2" until the rest of the frame
    // arrives.
    QTest::newRow("two bytes wait") << QByteArray() << bytes("5CD2") << false << QStringList() << QByteArray("5CD2")
                                    << true;
    QTest::newRow("frame completed by the next read")
        << QByteArray("5CD2") << bytes("04295C") << false << QStringList { m1234 } << QByteArray("5C") << true;
    QTest::newRow("stray bytes before a frame")
        << QByteArray() << bytes("04295CD20429") << false << QStringList { m1234 } << QByteArray() << true;
    QTest::newRow("three frames in one read") << QByteArray() << bytes("5CD204295CD204295CD20429") << false
                                              << QStringList { m1234, m1234, m1234 } << QByteArray() << true;
    QTest::newRow("acknowledgement then measurement")
        << QByteArray() << bytes("5A86000000795CD20429") << false << QStringList { "ack 86 0000", m1234 }
        << QByteArray() << true;
    QTest::newRow("output-rate acknowledgement keeps its data digits")
        << QByteArray() << bytes("5A8B00E7038A") << false << QStringList { "ack 8B E703" } << QByteArray() << true;
    QTest::newRow("three bytes of an acknowledgement wait")
        << QByteArray() << bytes("5A8600") << false << QStringList() << QByteArray("5A8600") << false;
    QTest::newRow("unknown command loses one byte, frame behind it decoded")
        << QByteArray() << bytes("5A07000000F85CD20429") << false << QStringList { m1234 } << QByteArray() << true;
    QTest::newRow("noise before two frames") << QByteArray("000000F85CD20429") << bytes("5CD20429") << false
                                             << QStringList { m1234, m1234 } << QByteArray() << true;
    QTest::newRow("acknowledgement before a wide frame is kept")
        << QByteArray() << bytes("5A860000007955AA000004D200FA") << false << QStringList { "ack 86 0000", "wide 1234" }
        << QByteArray() << true;
    QTest::newRow("long frame") << QByteArray() << bytes("5C45230196") << true << QStringList { "long 74565" }
                                << QByteArray() << true;
    QTest::newRow("short frame with long-frame model waits for its fifth byte")
        << QByteArray() << bytes("5CD20429") << true << QStringList() << QByteArray("5CD20429") << false;
    QTest::newRow("failed check, nothing behind it")
        << QByteArray() << bytes("5CD2042A") << false << QStringList { "bad 5CD2042A" } << QByteArray() << false;
    QTest::newRow("failed check, good frame behind it decoded")
        << QByteArray() << bytes("5CD2042A5CD20429") << false << QStringList { "bad 5CD2042A", m1234 } << QByteArray()
        << true;
    QTest::newRow("header straddling two bytes is no header")
        << QByteArray() << bytes("05C100005CD20429") << false << QStringList { m1234 } << QByteArray() << true;
    QTest::newRow("distance bytes 55 AA are not a header")
        << QByteArray() << bytes("5C55AA005CD20429") << false << QStringList { "short 43605", m1234 } << QByteArray()
        << true;
    QTest::newRow("corrupted acknowledgement is not reported as one")
        << QByteArray() << bytes("5A86000000785CD20429") << false << QStringList { "bad 5A8600000078", m1234 }
        << QByteArray() << true;
    QTest::newRow("wide frame with a bad trailer, good frame behind it")
        << QByteArray() << bytes("55AA000004D200FB5CD20429") << false << QStringList { "bad 55AA000004D200FB", m1234 }
        << QByteArray() << true;
    QTest::newRow("wide frame taken whatever follows")
        << QByteArray() << bytes("55AA000004D200FA55AA00") << false << QStringList { "wide 1234" }
        << QByteArray("55AA00") << false;
    QTest::newRow("wide frame shows mm for any model")
        << QByteArray() << bytes("55AA123404D256FA") << true << QStringList { "wide 1234" } << QByteArray() << true;
    QTest::newRow("no header anywhere") << QByteArray() << bytes("0011223344") << false << QStringList()
                                        << QByteArray() << false;
    QTest::newRow("trailing 55 kept for the AA on its way")
        << QByteArray() << bytes("00112255") << false << QStringList() << QByteArray("55") << false;
    QTest::newRow("header completed across reads")
        << QByteArray("55") << bytes("AA000004D200FA") << false << QStringList { "wide 1234" } << QByteArray() << true;
    QTest::newRow("distance 0") << QByteArray() << bytes("5C0000FF") << false << QStringList { "short 0" }
                                << QByteArray() << true;
}

void TestFrameDecoder::passes()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, read);
    QFETCH(bool, longFrames);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, after);
    QFETCH(bool, batchSizeDue);

    QByteArray rxHex = before;
    EventLog log;
    const bool due = feed(rxHex, { read }, longFrames, log);
    QCOMPARE(log.events, events);
    QCOMPARE(rxHex, after);
    QCOMPARE(due, batchSizeDue);
}

// However the line splits the stream into reads, the same frames come out.
void TestFrameDecoder::splitReadsDecodeLikeOneRead()
{
    // A fixed seed makes every run build the same streams and the same splits.
    QRandomGenerator random(20261216);
    const QList<QByteArray> frames = {
        bytes("5CD20429"), bytes("5A8600000079"), bytes("55AA000004D200FA"), bytes("5C0000FF"),
        bytes("5A8B00E7038A"), bytes("5C55AA00"),
    };
    for (int round = 0; round < 200; ++round) {
        QByteArray stream;
        for (int i = 0; i < 50; ++i) {
            // In about one of four positions a random byte goes before the frame, so
            // resynchronising after noise is also compared.
            if (random.bounded(4) == 0)
                stream.append(char(random.bounded(256)));
            stream.append(frames.at(random.bounded(frames.size())));
        }
        QByteArray whole;
        EventLog wholeLog;
        feed(whole, { stream }, false, wholeLog);

        QList<QByteArray> reads;
        for (int pos = 0; pos < stream.size();) {
            // Reads of 1 to 12 bytes split both headers and frames at every possible place.
            const int n = 1 + random.bounded(12);
            reads << stream.mid(pos, n);
            pos += n;
        }
        QByteArray split;
        EventLog splitLog;
        feed(split, reads, false, splitLog);
        QCOMPARE(splitLog.events, wholeLog.events);
        // The leftover buffer must match too, not only the events.
        QCOMPARE(split, whole);
    }
}

// Whatever arrives, the buffer afterwards is a header with less than a frame
// behind it, or fewer than three bytes: it cannot grow without bound.
void TestFrameDecoder::leavesAtMostOneIncompleteFrame()
{
    QRandomGenerator random(7);
    QByteArray rxHex;
    EventLog log;
    for (int read = 0; read < 5000; ++read) {
        QByteArray noise(1 + random.bounded(40), Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        feed(rxHex, { noise }, read % 2 == 0, log);
        // The length is in hex characters, so fewer than 16 means fewer than 8 bytes, the size of
        // the longest frame here.
        QVERIFY(rxHex.size() < 2 * 8);
        // 6 characters are three bytes; a buffer that long must begin with a frame header.
        if (rxHex.size() >= 6)
            QVERIFY(rxHex.startsWith("5A") || rxHex.startsWith("5C") || rxHex.startsWith("55AA"));
    }
    const qsizetype before = log.events.size();
    // After 5000 reads of noise, two good frames still decode, so noise cannot leave the decoder
    // stuck.
    feed(rxHex, { bytes("5CD204295CD20429") }, false, log);
    QVERIFY(log.events.mid(before).contains(QStringLiteral("short 1234")));
}

void TestFrameDecoder::rateRule_data()
{
    QTest::addColumn<QList<qint64>>("frameTimes");
    QTest::addColumn<int>("rate");

    QTest::newRow("no second yet") << QList<qint64> { 0, 500, 999 } << 0;
    QTest::newRow("999 ms is not a second") << QList<qint64> { 999 } << 0;
    QTest::newRow("1000 ms completes the interval") << QList<qint64> { 1000 } << 1;
    // 99 frames at 10 ms and one at 1000 ms make 100 frames in a completed one-second interval.
    QTest::newRow("100 over 1000 ms") << (QList<qint64>() << QVector<qint64>(99, 10).toList() << 1000) << 100;
    // 101 frames arrive by 1005 ms, yet the rate is 100, so the count is not reported raw once the
    // interval runs past 1000 ms.
    QTest::newRow("101 over 1005 ms") << (QList<qint64>() << QVector<qint64>(100, 10).toList() << 1005) << 100;
    QTest::newRow("49 frames") << (QList<qint64>() << QVector<qint64>(48, 10).toList() << 1000) << 49;
    QTest::newRow("pause longer than the count") << QList<qint64> { 100, 5000 } << 0;
    // The rate computed at 1000 ms is still reported after a frame at 1500 ms, before the next
    // second completes.
    QTest::newRow("rate kept between computations") << QList<qint64> { 1000, 1500 } << 1;
    // After a pause of 4 seconds, a single frame brings the rate back to 0.
    QTest::newRow("rate falls back to 0") << QList<qint64> { 1000, 5000 } << 0;
}

void TestFrameDecoder::rateRule()
{
    QFETCH(QList<qint64>, frameTimes);
    QFETCH(int, rate);

    RateMeter meter;
    meter.start(0);
    // The second start call must not move the interval's start away from 0.
    meter.start(400); // only the first bytes start the interval
    for (qint64 t : frameTimes)
        meter.countFrame(t);
    QCOMPARE(meter.rateHz(), rate);
    QCOMPARE(meter.rateText(), QString::number(rate) + QLatin1String("Hz"));
}

void TestFrameDecoder::recordingLineFormat()
{
    LineBatcher batcher;
    const QDateTime at(QDate(2024, 5, 1), QTime(13, 45, 7, 640));
    // The stamp is local time; only away from UTC can a stamp in UTC not pass.
    QVERIFY2(at.offsetFromUtc() != 0, "run under a time zone away from UTC, as ctest does (TZ)");
    // The stamp drops the milliseconds rather than rounding: 640 ms past second 07 still shows 07.
    QCOMPARE(batcher.makeLine(1234, at.toMSecsSinceEpoch()), QStringLiteral("[2024-05-01 13:45:07]    1234"));
    QCOMPARE(batcher.makeLine(0, at.addMSecs(200).toMSecsSinceEpoch()), QStringLiteral("[2024-05-01 13:45:07]    0"));
    // 640 + 400 = 1040 ms, which has passed into the next second, so the stamp shows 08.
    QCOMPARE(batcher.makeLine(7, at.addMSecs(400).toMSecsSinceEpoch()), QStringLiteral("[2024-05-01 13:45:08]    7"));
}

void TestFrameDecoder::batchesFollowTheirPath()
{
    LineBatcher batcher;
    QVector<LineBatcher::Batch> out;
    auto addLines = [&](int count, const QString &path) {
        for (int i = 0; i < count; ++i)
            batcher.add(QString::number(i), path, out);
    };

    // 1000 is the batch size: the 999 lines wait, and the thousandth line completes the batch.
    addLines(999, QString());
    QVERIFY(out.isEmpty());
    addLines(1, QString());
    QVERIFY2(out.isEmpty(), "a batch completed without a path is dropped");
    QCOMPARE(batcher.pendingCount(), 0);

    // The 10 pathless lines join the next lines and go out in one batch of 1000 to the path given
    // when it completes.
    addLines(10, QString());
    addLines(990, QStringLiteral("a.txt"));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).path, QStringLiteral("a.txt"));
    QCOMPARE(out.at(0).lines.size(), 1000);
    out.clear();

    addLines(5, QStringLiteral("a.txt"));
    // A line for a new path closes the pending a.txt batch with just its 5 lines; the b.txt line
    // starts the next batch.
    addLines(1, QStringLiteral("b.txt"));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).path, QStringLiteral("a.txt"));
    QCOMPARE(out.at(0).lines.size(), 5);
    out.clear();

    // The first pathless line closes the one-line b.txt batch, and both pathless lines stay
    // pending.
    addLines(2, QString());
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.at(0).path, QStringLiteral("b.txt"));
    QCOMPARE(out.at(0).lines.size(), 1);
    out.clear();

    LineBatcher::Batch pending;
    // takePending with an empty path returns false and leaves the two lines pending, so the next
    // call can still give them a path.
    QVERIFY2(!batcher.takePending(QString(), pending), "lines without a path wait for one");
    QVERIFY(batcher.takePending(QStringLiteral("c.txt"), pending));
    QCOMPARE(pending.path, QStringLiteral("c.txt"));
    QCOMPARE(pending.lines.size(), 2);
    // The previous call emptied the pending lines, so nothing is left to take.
    QVERIFY(!batcher.takePending(QStringLiteral("c.txt"), pending));
}

QTEST_GUILESS_MAIN(TestFrameDecoder)
#include "tst_framedecoder.moc"
