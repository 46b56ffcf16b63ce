/*
 * Drives SerialDevice end to end over a pseudo-terminal pair. The test writes device bytes into
 * the master side and reads back what the link writes. A Window object sends requests through
 * signals and records every result, and the order of some of them, in lists. `init` resets the
 * shared globals and builds a fresh device and window for each test. The device's clock reads the
 * `now` atomic, so tests set time by hand to drive the rate display, the throttling of
 * check-failure messages and the timed hand-over of recorded lines. Helpers open and close the
 * port and wait for a given number of decoded distances, which also proves that earlier bytes have
 * been handled.
 */
#include "boundedwait.h"
#include "devicetables.h"
#include "messagecapture.h"
#include "ptypair.h"
#include "serialdevice.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <sys/resource.h>

namespace {

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray repeated(const char *hex, int count)
{
    return bytes(hex).repeated(count);
}

// User plus system CPU time of the whole process in milliseconds; the link thread is part of the
// process, so a busy loop there shows up here.
qint64 processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// One step of a stream of bad frames: the link's clock is set to `nowMs`, then
// `badFrames` frames that fail their check arrive (none: the line stays quiet).
struct GarbageStep
{
    qint64 nowMs;
    int badFrames;
};

} // namespace

// Registers the vector with the meta-type system so it can serve as a QTest data column and be
// fetched.
Q_DECLARE_METATYPE(QVector<GarbageStep>)

// Plays the main window: requests leave through signals, so they are queued to
// the link thread exactly as in the tool, and results come back queued.
class Window : public QObject
{
    Q_OBJECT

public:
    QStringList infos;
    QList<bool> linkResults;
    QStringList texts;
    QList<int> distances;
    QList<QPair<QString, QStringList>> batches;
    QStringList acks;
    // Records datas, distance and save in arrival order, so tests can check which of them comes
    // first.
    QStringList order;

signals:
    // Status 1 opens the port; 0 and 2 close it.
    void connectToDeviceSignal(QString port, int baudrate, int status);
    void sendSerialDataSignal(QString sendCmdStr);
    void directSendSerialDataSignal(QString sendCmdStr);

public slots:
    void updateInfoLabelSlot(const QString &str) { infos << str; }
    void sendLinkRetSlot(bool flag) { linkResults << flag; }
    void updateDatasSlot(const QString &distanceStr, const QString &DPSStr)
    {
        // Joined with a space, for example 1234mm 0Hz.
        texts << distanceStr + QLatin1Char(' ') + DPSStr;
        order << QStringLiteral("datas");
    }
    void updateDistanceSlot(int distance)
    {
        distances << distance;
        order << QStringLiteral("distance");
    }
    void saveFileSlot(const QString &path, const QStringList &msgList)
    {
        batches << qMakePair(path, msgList);
        order << QStringLiteral("save");
    }
    void ackMainMsgSlot(const QString &cmdStr, const QString &data) { acks << cmdStr + QLatin1Char(' ') + data; }
};

class TestSerialDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsOnTheWire();
    void nothingWrittenWhileClosed();
    void connectionMessages_data();
    void connectionMessages();
    void reconnectWhileOpen();
    void requestsServedInOrder();
    void destructionWhileOpen();
    void vanishedPort();

    void framesSplitAndJoined();
    void everyHeaderKind_data();
    void everyHeaderKind();
    void badFramesDoNotHideGoodOnes_data();
    void badFramesDoNotHideGoodOnes();
    void checkFailuresAreThrottled_data();
    void checkFailuresAreThrottled();
    void rateAndPlotBatchSize();
    void rateStartsAfreshAtEachConnection();
    void batchesOfAThousand();
    void pendingLinesFollowTheirPath();
    void pendingLinesSurviveShutdown();
    void linesReachTheRecorderWithinASecond();

private:
    void createDevice();
    void open(const PtyPair &pty);
    void closePort();
    void send(PtyPair &pty, const QByteArray &data, int expectedDistances);

    std::unique_ptr<SerialDevice> device;
    std::unique_ptr<Window> window;
    std::atomic<qint64> now { 0 };
};

void TestSerialDevice::init()
{
    SKIP_IF_WAITS_SPENT();
    // These globals are read by the device and outlive each test, so every test is reset to the
    // same language, model, path and batch size.
    isChinese = true;
    setCurrentModel(QStringLiteral("KLR20"));
    setSaveFilePath(QString());
    plotBatchSize = 50;
    // Reset before the device is built, so its first clock reading is 0.
    now = 0;
    createDevice();
}

void TestSerialDevice::cleanup()
{
    // The device goes first: its shutdown hands over pending lines (see
    // pendingLinesSurviveShutdown) while the window still exists.
    device.reset();
    window.reset();
}

void TestSerialDevice::createDevice()
{
    window = std::make_unique<Window>();
    device = std::make_unique<SerialDevice>();
    // Atomic because the test thread writes `now` while the device reads it through this clock.
    device->setClock([this] { return now.load(); });
    SerialDevice *d = device.get();
    Window *w = window.get();
    connect(w, &Window::connectToDeviceSignal, d, &SerialDevice::connectToDeviceSlot);
    connect(w, &Window::sendSerialDataSignal, d, &SerialDevice::sendSerialDataSlot);
    connect(w, &Window::directSendSerialDataSignal, d, &SerialDevice::directSendSerialDataSlot);
    connect(d, &SerialDevice::updateInfoLabelSignal, w, &Window::updateInfoLabelSlot);
    connect(d, &SerialDevice::sendLinkRetSignal, w, &Window::sendLinkRetSlot);
    connect(d, &SerialDevice::updateDatasSignal, w, &Window::updateDatasSlot);
    connect(d, &SerialDevice::updateDistanceSignal, w, &Window::updateDistanceSlot);
    connect(d, &SerialDevice::saveFileSignal, w, &Window::saveFileSlot);
    connect(d, &SerialDevice::ackMainMsgSignal, w, &Window::ackMainMsgSlot);
}

void TestSerialDevice::open(const PtyPair &pty)
{
    QVERIFY(pty.isValid());
    const int before = window->linkResults.size();
    emit window->connectToDeviceSignal(pty.slavePath(), 115200, 1);
    // An open request answers with one link result, which must be true.
    TRY_COMPARE(window->linkResults.size(), before + 1);
    QVERIFY(window->linkResults.last());
}

void TestSerialDevice::closePort()
{
    const int before = window->infos.size();
    emit window->connectToDeviceSignal(QString(), 115200, 0);
    // A close answers with an info message, so that is what is awaited.
    TRY_COMPARE(window->infos.size(), before + 1);
}

void TestSerialDevice::send(PtyPair &pty, const QByteArray &data, int expectedDistances)
{
    const int before = window->distances.size();
    QVERIFY(pty.write(data));
    // With expectedDistances 0 the wait is met at once, so only the write itself is checked.
    TRY_COMPARE_WITHIN(window->distances.size(), before + expectedDistances, BoundedWait::heavyMs);
}

void TestSerialDevice::commandsOnTheWire()
{
    PtyPair pty;
    STEP(open(pty));
    MessageCapture capture;

    emit window->sendSerialDataSignal(QStringLiteral("5A 06 02 60 00 "));
    // The checksum is appended before sending: a 5-byte command becomes 6 bytes on the wire.
    QCOMPARE(pty.read(6).toHex().toUpper(), QByteArray("5A0602600097"));
    emit window->sendSerialDataSignal(QStringLiteral("5A 0B 02 e7 03"));
    QCOMPARE(pty.read(6).toHex().toUpper(), QByteArray("5A0B02E70308"));
    // The direct path writes the bytes as given, with no checksum added.
    emit window->directSendSerialDataSignal(QStringLiteral("55 AA 81 00 FA"));
    QCOMPARE(pty.read(5).toHex().toUpper(), QByteArray("55AA8100FA"));

    // Each write logs one success line with the byte count and upper-case hex; qDebug quotes the
    // string.
    TRY_COMPARE(capture.debugs().size(), 3);
    QCOMPARE(capture.debugs(),
             (QStringList { "\"发送数据成功[6]:5A0602600097\"", "\"发送数据成功[6]:5A0B02E70308\"",
                            "\"发送数据成功[5]:55AA8100FA\"" }));
    // Nothing beyond the three commands reaches the device.
    QVERIFY(pty.drain(100).isEmpty());
}

void TestSerialDevice::nothingWrittenWhileClosed()
{
    PtyPair pty;
    STEP(open(pty));
    STEP(closePort());
    MessageCapture capture;

    emit window->sendSerialDataSignal(QStringLiteral("5a 06 02 60 00 "));
    emit window->directSendSerialDataSignal(QStringLiteral("55 aa 81 00 fa"));
    STEP(closePort()); // served after the two sends, so both have been handled by now

    QVERIFY(pty.drain(200).isEmpty());
    // Failed sends log the command text upper-cased, with its spaces kept.
    QCOMPARE(capture.debugs(), (QStringList { "\"发送数据失败 5A 06 02 60 00 \"", "\"发送数据失败 55 AA 81 00 FA\"" }));
    QVERIFY(window->texts.isEmpty());
    QVERIFY(window->acks.isEmpty());
}

void TestSerialDevice::connectionMessages_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("request"); // open, fail, close, close2
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("linkResult");

    QTest::newRow("opened, Chinese") << true << "KLR20" << "open" << "KLR20 连接成功" << true;
    QTest::newRow("opened, English") << false << "KLVR300" << "open" << "KLVR300 connection successful" << true;
    QTest::newRow("failed, Chinese") << true << "KLR10" << "fail" << "KLR10 连接失败" << false;
    // With no model set, the message starts with a space.
    QTest::newRow("failed, English, no model") << false << "" << "fail" << " connection failed" << false;
    QTest::newRow("closed, Chinese") << true << "KLVR1500" << "close" << "KLVR1500 断开连接" << false;
    QTest::newRow("closed, English") << false << "KLR50" << "close" << "KLR50 disconnected" << false;
    QTest::newRow("status 2 closes too") << true << "" << "close2" << " 断开连接" << false;
}

void TestSerialDevice::connectionMessages()
{
    QFETCH(bool, chinese);
    QFETCH(QString, model);
    QFETCH(QString, request);
    QFETCH(QString, message);
    QFETCH(bool, linkResult);

    PtyPair pty;
    STEP(open(pty));
    isChinese = chinese;
    setCurrentModel(model);
    window->infos.clear();
    window->linkResults.clear();
    MessageCapture capture;

    if (request == QLatin1String("open"))
        emit window->connectToDeviceSignal(pty.slavePath(), 9600, 1);
    else if (request == QLatin1String("fail"))
        emit window->connectToDeviceSignal(QStringLiteral("/nonexistent/ttyKL0"), 9600, 1);
    else
        emit window->connectToDeviceSignal(pty.slavePath(), 9600, request == QLatin1String("close2") ? 2 : 0);
    // Every request answers with exactly one info message and one link result.
    TRY_COMPARE(window->infos.size(), 1);
    QCOMPARE(window->infos.first(), message);
    QCOMPARE(window->linkResults, QList<bool> { linkResult });

    if (request == QLatin1String("fail")) {
        QCOMPARE(capture.debugs().size(), 2);
        QCOMPARE(capture.debugs().at(0), QStringLiteral("\"[*] 通过COM连接 /nonexistent/ttyKL0\""));
        // The rest of the second line comes from the port's error text, so only its start is
        // checked.
        QVERIFY(capture.debugs().at(1).startsWith(QLatin1String("Failed to open serial port: \"")));
    }
    // After a close or a failed open the line is dead: frames are not decoded.
    if (!linkResult) {
        QVERIFY(pty.write(bytes("5CD20429")));
        // Nothing announces that a frame was ignored, so a fixed wait gives the link time to
        // decode it if it wrongly would.
        QTest::qWait(100);
        QVERIFY(window->distances.isEmpty());
    } else {
        STEP(send(pty, bytes("5CD20429"), 1));
    }
}

void TestSerialDevice::reconnectWhileOpen()
{
    PtyPair first;
    PtyPair second;
    STEP(open(first));
    // 5C D2 stays buffered as the start of a frame.
    STEP(send(first, bytes("5CD2"), 0)); // half a frame, cut off by the reconnect
    STEP(open(second));
    // Opening while already open reports a second success and no disconnect.
    QCOMPARE(window->infos, (QStringList { "KLR20 连接成功", "KLR20 连接成功" }));

    // The first port is no longer read, so these bytes go nowhere.
    QVERIFY(first.write(bytes("0429")));
    // Had the half frame survived, 0429 would complete it into 1234. Instead 04 and 29 are
    // skipped, and only 5C0000FF decodes, to 0.
    STEP(send(second, bytes("0429" "5C0000FF"), 1));
    QCOMPARE(window->distances, QList<int> { 0 });
}

void TestSerialDevice::requestsServedInOrder()
{
    PtyPair pty;
    // The open is not awaited, so all five requests are queued before any is served.
    emit window->connectToDeviceSignal(pty.slavePath(), 115200, 1);
    emit window->sendSerialDataSignal(QStringLiteral("5A 06 02 60 00 "));
    emit window->sendSerialDataSignal(QStringLiteral("5A 0B 02 e7 03"));
    emit window->connectToDeviceSignal(pty.slavePath(), 115200, 0);
    emit window->sendSerialDataSignal(QStringLiteral("5A 06 02 00 09 "));

    TRY_COMPARE(window->infos.size(), 2);
    QCOMPARE(window->linkResults, (QList<bool> { true, false }));
    // Only the two sends before the close are written, in order; the one after it is refused.
    QCOMPARE(pty.read(12).toHex().toUpper(), QByteArray("5A06026000975A0B02E70308"));
    QVERIFY(pty.drain(100).isEmpty());
}

void TestSerialDevice::destructionWhileOpen()
{
    PtyPair pty;
    STEP(open(pty));
    STEP(send(pty, bytes("5CD20429"), 1));
    QVERIFY(pty.write(bytes("5CD2")));
    // The device is destroyed with half a frame buffered and the port open; it must write nothing
    // on the way out.
    device.reset();
    QVERIFY(pty.drain(50).isEmpty());
}

// Closing the master is what pulling a USB adapter looks like to the port. The
// link then ends as at a disconnect request, once, and stays idle.
void TestSerialDevice::vanishedPort()
{
    setSaveFilePath(QStringLiteral("/tmp/lost.txt"));
    {
        PtyPair pty;
        STEP(open(pty));
        STEP(send(pty, bytes("5CD20429").repeated(7), 7));
        window->infos.clear();
        // Closing the master makes the slave port fail as a removed adapter would.
        pty.closeMaster();
        TRY_COMPARE(window->infos, QStringList { "KLR20 断开连接" });
        // The true comes from the open; the false is the single end-of-link report.
        QCOMPARE(window->linkResults, (QList<bool> { true, false }));
        // The seven pending lines are handed to the recorder as the link ends.
        TRY_COMPARE(window->batches.size(), 1);
        QCOMPARE(window->batches.first().first, QStringLiteral("/tmp/lost.txt"));
        QCOMPARE(window->batches.first().second.size(), 7);

        // A link thread that kept spinning on the dead port would use most of this second; 400 ms
        // leaves room for the test itself.
        const qint64 cpuBefore = processCpuMs();
        QTest::qWait(1000);
        const qint64 cpuSpent = processCpuMs() - cpuBefore;
        QVERIFY2(cpuSpent < 400, qPrintable(QStringLiteral("link thread kept busy: %1 ms CPU in 1 s").arg(cpuSpent)));
        // No further messages or results arrive during the wait.
        QCOMPARE(window->infos.size(), 1);
        QCOMPARE(window->linkResults.size(), 2);
    }
    // With the first pair gone, a new port still opens and decodes normally.
    PtyPair other;
    STEP(open(other));
    STEP(send(other, bytes("5CD20429"), 1));
}

void TestSerialDevice::framesSplitAndJoined()
{
    PtyPair pty;
    STEP(open(pty));
    STEP(send(pty, bytes("5CD2"), 0));
    // The gap keeps the two halves in separate reads.
    QTest::qWait(50);
    STEP(send(pty, bytes("0429"), 1));
    STEP(send(pty, repeated("5CD20429", 3), 3));
    // The clock never moved, so the rate is still 0.
    QCOMPARE(window->texts.first(), QStringLiteral("1234mm 0Hz"));
    QCOMPARE(window->distances, (QList<int> { 1234, 1234, 1234, 1234 }));
    // Per measurement: texts first, the distance last.
    QCOMPARE(window->order.mid(0, 2), (QStringList { "datas", "distance" }));
}

void TestSerialDevice::everyHeaderKind_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("acks");

    // D2 04 is read low byte first, so 0x04D2 = 1234. KLR models show mm; KLVR models and no model
    // show cm.
    QTest::newRow("short, KLR family") << "KLR10" << bytes("5CD20429") << QStringList { "1234mm 0Hz" } << QStringList();
    QTest::newRow("short, KLVR family") << "KLVR50" << bytes("5CD20429") << QStringList { "1234cm 0Hz" }
                                        << QStringList();
    QTest::newRow("short, no model") << "" << bytes("5CD20429") << QStringList { "1234cm 0Hz" } << QStringList();
    // Here a 5C frame is five bytes long: 45 23 01, read low byte first, is 0x012345 = 74565.
    QTest::newRow("long, KLVR1500") << "KLVR1500" << bytes("5C45230196") << QStringList { "74565cm 0Hz" }
                                    << QStringList();
    // In the 8-byte 55 AA frame, 00 00 04 D2 gives 1234, shown in mm whatever the model.
    QTest::newRow("wide, always mm") << "KLVR600" << bytes("55AA000004D200FA") << QStringList { "1234mm 0Hz" }
                                     << QStringList();
    // Acknowledgements produce no distance, so only the trailing 5C0000FF is counted. Each
    // acknowledgement is reported as its command byte and its two data bytes.
    QTest::newRow("acknowledgements") << "KLR20" << bytes("5A8600000079" "5A8B00E7038A" "5C0000FF")
                                      << QStringList { "0mm 0Hz" } << QStringList { "86 0000", "8B E703" };
}

void TestSerialDevice::everyHeaderKind()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, data);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, acks);

    setCurrentModel(model);
    PtyPair pty;
    STEP(open(pty));
    STEP(send(pty, data, texts.size()));
    QCOMPARE(window->texts, texts);
    TRY_COMPARE(window->acks, acks);
}

void TestSerialDevice::badFramesDoNotHideGoodOnes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<int>>("distances");
    QTest::addColumn<QStringList>("acks");
    QTest::addColumn<QStringList>("diagnostics");

    // The text 5C appears across the bytes 05 C1, but only a byte-aligned header starts a frame,
    // so those four bytes are skipped.
    QTest::newRow("header straddling two bytes")
        << bytes("05C100005CD20429") << QList<int> { 1234 } << QStringList() << QStringList();
    QTest::newRow("acknowledgement before a wide frame")
        << bytes("5A860000007955AA000004D200FA") << QList<int> { 1234 } << QStringList { "86 0000" } << QStringList();
    // 55 AA as distance bytes is not taken for a wide header: 55 + AA = FF, so the check byte is
    // 00, and 0xAA55 = 43605.
    QTest::newRow("distance bytes 55 AA") << bytes("5C55AA005CD20429") << QList<int> { 43605, 1234 } << QStringList()
                                          << QStringList();
    // The failure is logged with the frame's length in hex characters, here 8, and the frame is
    // then skipped as a whole.
    QTest::newRow("bad checksum, good frame behind")
        << bytes("5CD2042A5CD20429") << QList<int> { 1234 } << QStringList()
        << QStringList { "Msg Check failed[ 8 ]: \"5CD2042A\"" };
    QTest::newRow("bad trailer, good frame behind")
        << bytes("55AA000004D200FB5CD20429") << QList<int> { 1234 } << QStringList()
        << QStringList { "Msg Check failed[ 16 ]: \"55AA000004D200FB\"" };
    // 07 has a valid check byte (FF - 07 = F8) but is no known acknowledgement, so it is dropped
    // with no message.
    QTest::newRow("unknown acknowledgement, good frame behind")
        << bytes("5A07000000F85CD20429") << QList<int> { 1234 } << QStringList() << QStringList();
    QTest::newRow("corrupted acknowledgement not reported")
        << bytes("5A86000000785CD20429") << QList<int> { 1234 } << QStringList()
        << QStringList { "Msg Check failed[ 12 ]: \"5A8600000078\"" };
}

void TestSerialDevice::badFramesDoNotHideGoodOnes()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<int>, distances);
    QFETCH(QStringList, acks);
    QFETCH(QStringList, diagnostics);

    PtyPair pty;
    STEP(open(pty));
    MessageCapture capture;
    STEP(send(pty, data, distances.size()));
    // A trailing frame proves everything before it has been handled.
    STEP(send(pty, bytes("5C0000FF"), 1));
    // Every row ends with the 0 from the trailing frame.
    QCOMPARE(window->distances, QList<int>(distances) << 0);
    QCOMPARE(window->acks, acks);
    QCOMPARE(capture.debugs(), diagnostics);
}

void TestSerialDevice::checkFailuresAreThrottled_data()
{
    QTest::addColumn<QVector<GarbageStep>>("steps");
    QTest::addColumn<QStringList>("diagnostics");

    const QString failed = QStringLiteral("Msg Check failed[ 8 ]: \"5CD2042A\"");
    const auto failures = [&failed](int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << failed;
        return lines;
    };
    const auto leftOut = [](int count) { return QStringLiteral("Msg Check failed: %1 more left out").arg(count); };

    // Ten lines are logged and 15 counted. The failure at 1000 ms opens a new second, so the count
    // of 15 is logged just before it.
    QTest::newRow("ten a second, then the count")
        << QVector<GarbageStep> { { 0, 25 }, { 1000, 1 } } << failures(10) + QStringList { leftOut(15), failed };
    // Each second logs ten failures and counts 2990; the count is told when the first failure of
    // the next second arrives.
    QTest::newRow("a line at full speed")
        << QVector<GarbageStep> { { 0, 3000 }, { 1000, 3000 }, { 2000, 1 } }
        << failures(10) + QStringList { leftOut(2990) } + failures(10) + QStringList { leftOut(2990), failed };
    // With no further failure, the count is still told once the clock reaches the end of the
    // second; the step with 0 frames waits for it.
    QTest::newRow("the count is told when the line goes quiet")
        << QVector<GarbageStep> { { 0, 11 }, { 1000, 0 } } << failures(10) + QStringList { leftOut(1) };
    // The second starts at 500 ms, so 1499 is still inside it and counted, and 1500 starts a new
    // one.
    QTest::newRow("a second runs from its first failure")
        << QVector<GarbageStep> { { 500, 10 }, { 1499, 1 }, { 1500, 1 } }
        << failures(10) + QStringList { leftOut(1), failed };
    // Exactly ten failures in a second leave nothing to count, so no count line appears.
    QTest::newRow("nothing left out, no count")
        << QVector<GarbageStep> { { 0, 10 }, { 1000, 10 } } << failures(20);
}

// A noisy line or a wrong baud rate fails a check every few bytes; the debug
// output gets the first ten failures of a second and then one count of the rest.
void TestSerialDevice::checkFailuresAreThrottled()
{
    QFETCH(QVector<GarbageStep>, steps);
    QFETCH(QStringList, diagnostics);

    PtyPair pty;
    STEP(open(pty));
    MessageCapture capture;
    for (const GarbageStep &step : qAsConst(steps)) {
        now = step.nowMs;
        if (step.badFrames == 0) {
            // No frame can mark the end here, so the test waits until the expected number of lines
            // has been logged.
            TRY_VERIFY(capture.debugs().size() >= diagnostics.size());
            continue;
        }
        // The good frame behind them shows that all of them have been handled.
        STEP(send(pty, bytes("5CD2042A").repeated(step.badFrames) + bytes("5C0000FF"), 1));
    }
    QCOMPARE(capture.debugs(), diagnostics);
}

void TestSerialDevice::rateAndPlotBatchSize()
{
    PtyPair pty;
    STEP(open(pty));
    const QByteArray frame = bytes("5CD20429");

    now = 0;
    // The interval opened at 0 collects 48 frames; the rate stays 0 Hz until it completes.
    STEP(send(pty, frame.repeated(48), 48));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 0Hz"));
    now = 1000;
    // The frame at 1000 ms completes the interval and is counted in it, so 48 + 1 = 49 Hz. That
    // rate sets the batch size to 1.
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 49Hz"));
    // Polled because the batch size is written by the link.
    TRY_COMPARE(plotBatchSize.load(), 1);

    // These 49 frames, still at 1000 ms, open the next interval. With the frame at 2000 ms it
    // holds 50, and 50 Hz sets the batch size back to 50.
    STEP(send(pty, frame.repeated(49), 49));
    now = 2000;
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 50Hz"));
    TRY_COMPARE(plotBatchSize.load(), 50);

    // 2999 is inside the interval begun at 2000, so the shown rate does not change.
    now = 2999;
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 50Hz"));
    now = 3000;
    // The frames at 2999 and 3000 make 2 Hz.
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 2Hz"));
    TRY_COMPARE(plotBatchSize.load(), 1);

    // A pass that ends waiting for the rest of a frame leaves the batch size alone.
    plotBatchSize = 50;
    // Three bytes of a four-byte frame, so this pass decodes nothing.
    STEP(send(pty, bytes("5CD204"), 0));
    QTest::qWait(100);
    QCOMPARE(plotBatchSize.load(), 50);
}

// A pause between two connections is not averaged into the rate: until the
// new interval completes, the rate and the plot batch size stay as they were.
void TestSerialDevice::rateStartsAfreshAtEachConnection()
{
    PtyPair pty;
    const QByteArray frame = bytes("5CD20429");
    STEP(open(pty));
    // 99 + 1 frames over the first second make 100 Hz.
    STEP(send(pty, frame.repeated(99), 99));
    now = 1000;
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 100Hz"));
    TRY_COMPARE(plotBatchSize.load(), 50);
    STEP(closePort());

    // The new connection starts its interval at 60000, not where the old one ended.
    now = 60000;
    STEP(open(pty));
    window->texts.clear();
    STEP(send(pty, frame.repeated(59), 59));
    // 60999 is inside the new interval, so all 60 texts keep the old rate.
    now = 60999;
    STEP(send(pty, frame, 1));
    QCOMPARE(window->texts.size(), 60);
    QCOMPARE(window->texts.count(QStringLiteral("1234mm 100Hz")), 60);
    QCOMPARE(plotBatchSize.load(), 50);
    now = 61000;
    STEP(send(pty, frame, 1));
    // 59 + 1 + 1 frames in the interval ending at 61000 make 61 Hz.
    QCOMPARE(window->texts.last(), QStringLiteral("1234mm 61Hz"));
}

void TestSerialDevice::batchesOfAThousand()
{
    PtyPair pty;
    STEP(open(pty));
    const QByteArray frame = bytes("5CD20429");

    STEP(send(pty, frame.repeated(1000), 1000));
    QTest::qWait(50);
    QVERIFY2(window->batches.isEmpty(), "a batch completed without a recording path is dropped");

    setSaveFilePath(QStringLiteral("/tmp/record.txt"));
    // With a path set, the thousandth line completes a batch of exactly 1000.
    STEP(send(pty, frame.repeated(1000), 1000));
    TRY_COMPARE(window->batches.size(), 1);
    QCOMPARE(window->batches.first().first, QStringLiteral("/tmp/record.txt"));
    QCOMPARE(window->batches.first().second.size(), 1000);
    // A line ends with the distance after a bracketed prefix.
    QVERIFY(window->batches.first().second.last().endsWith(QLatin1String("]    1234")));
    // The batch goes out between the thousandth frame's text and its distance.
    const int saveAt = window->order.indexOf(QStringLiteral("save"));
    QCOMPARE(window->order.at(saveAt - 1), QStringLiteral("datas"));
    QCOMPARE(window->order.at(saveAt + 1), QStringLiteral("distance"));

    // Closing the port hands over the one line left pending.
    STEP(send(pty, frame, 1));
    STEP(closePort());
    TRY_COMPARE(window->batches.size(), 2);
    QCOMPARE(window->batches.last().second.size(), 1);
}

void TestSerialDevice::pendingLinesFollowTheirPath()
{
    PtyPair pty;
    STEP(open(pty));
    const QByteArray frame = bytes("5CD20429");

    STEP(send(pty, frame.repeated(3), 3)); // no path yet: these go to the file chosen later
    setSaveFilePath(QStringLiteral("/tmp/a.txt"));
    STEP(send(pty, frame.repeated(2), 2));
    // The five lines pending under a.txt go out as one batch once the path has changed and the
    // next line is decoded.
    setSaveFilePath(QStringLiteral("/tmp/b.txt"));
    STEP(send(pty, frame, 1));
    TRY_COMPARE(window->batches.size(), 1);
    QCOMPARE(window->batches.at(0).first, QStringLiteral("/tmp/a.txt"));
    QCOMPARE(window->batches.at(0).second.size(), 5);

    // The pending line still goes to b.txt after the path is cleared.
    setSaveFilePath(QString());
    STEP(closePort());
    TRY_COMPARE(window->batches.size(), 2);
    QCOMPARE(window->batches.at(1).first, QStringLiteral("/tmp/b.txt"));
    QCOMPARE(window->batches.at(1).second.size(), 1);

    STEP(open(pty));
    // Lines decoded with no path are kept back at close.
    STEP(send(pty, frame.repeated(4), 4));
    STEP(closePort());
    QTest::qWait(50);
    QCOMPARE(window->batches.size(), 2); // no path, nowhere to go yet
}

void TestSerialDevice::pendingLinesSurviveShutdown()
{
    setSaveFilePath(QStringLiteral("/tmp/c.txt"));
    PtyPair pty;
    STEP(open(pty));
    STEP(send(pty, bytes("5CD20429").repeated(7), 7));
    // Destroying the device hands over the seven pending lines.
    device.reset();
    TRY_COMPARE(window->batches.size(), 1);
    QCOMPARE(window->batches.first().first, QStringLiteral("/tmp/c.txt"));
    QCOMPARE(window->batches.first().second.size(), 7);
}

// At a low rate a batch takes minutes to fill; every line still reaches the
// recorder about a second after it was decoded, even when no frame follows it.
void TestSerialDevice::linesReachTheRecorderWithinASecond()
{
    setSaveFilePath(QStringLiteral("/tmp/slow.txt"));
    PtyPair pty;
    STEP(open(pty));
    const QByteArray frame = bytes("5CD20429");

    // One line at 0 ms and another at 500 ms.
    STEP(send(pty, frame, 1));
    now = 500;
    STEP(send(pty, frame, 1));
    now = 999;
    QTest::qWait(500); // the pending lines are looked at several times meanwhile
    QVERIFY(window->batches.isEmpty());
    // One second after the first pending line, both go out in one batch.
    now = 1000;
    TRY_COMPARE(window->batches.size(), 1);
    QCOMPARE(window->batches.first().first, QStringLiteral("/tmp/slow.txt"));
    QCOMPARE(window->batches.first().second.size(), 2);

    // The next line waits its own second.
    now = 1700;
    // This line is handed on at 2700 ms, one second after it was decoded, not earlier.
    STEP(send(pty, frame, 1));
    now = 2699;
    QTest::qWait(500);
    QCOMPARE(window->batches.size(), 1);
    now = 2700;
    TRY_COMPARE(window->batches.size(), 2);
    QCOMPARE(window->batches.last().second.size(), 1);
}

QTEST_GUILESS_MAIN(TestSerialDevice)
#include "tst_serialdevice.moc"
