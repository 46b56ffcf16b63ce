// Frames per second through the frame decoder alone and through the whole link
// pipeline (pty -> SerialDevice -> queued receivers on another thread).
//   link_bench [frames]

#include "devicetables.h"
#include "framedecoder.h"
#include "ptypair.h"
#include "serialdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// One input stream for the benchmark: a label for the printed lines, the longFrames flag handed to
// the decoder and used to pick the model, and the prepared bytes.
struct Stream
{
    const char *name;
    bool longFrames;
    QByteArray bytes;
};

// Builds count frames of one kind, frame i carrying d = i % 60000. "wide" gives 8-byte frames
// starting 0x55 0xAA with d high byte first in bytes 4 and 5. "long" gives 5-byte 0x5C frames with
// d low byte first, then a byte alternating 0 and 1, then the complement of the three bytes' sum.
// Any other kind gives 4-byte 0x5C frames, the last byte being the complement of the two data
// bytes' sum. Example: d = 300 gives 0x2C, 0x01 and ~0x2D = 0xD2.
QByteArray makeFrames(const char *kind, int count)
{
    QByteArray out;
    // Eight bytes a frame is the widest kind, so the appends never grow the buffer again.
    out.reserve(count * 8);
    for (int i = 0; i < count; ++i) {
        // Keeps d within the two bytes each frame carries it in.
        const int d = i % 60000;
        if (qstrcmp(kind, "wide") == 0) {
            const char f[] = { '\x55', '\xAA', 0, 0, char(d >> 8), char(d & 0xFF), 0, '\xFA' };
            out.append(f, 8);
        } else if (qstrcmp(kind, "long") == 0) {
            const uchar b1 = uchar(d), b2 = uchar(d >> 8), b3 = uchar(i & 1);
            const char f[] = { '\x5C', char(b1), char(b2), char(b3), char(~(b1 + b2 + b3)) };
            out.append(f, 5);
        } else {
            const uchar b1 = uchar(d), b2 = uchar(d >> 8);
            const char f[] = { '\x5C', char(b1), char(b2), char(~(b1 + b2)) };
            out.append(f, 4);
        }
    }
    return out;
}

// Overwrites int(size * share) bytes, chosen at random, with random values. The fixed seed gives
// every run the same noise. A position may be hit twice, so fewer distinct bytes can change.
// Example: 1000000 short frames make 4000000 bytes, and 0.01 gives 40000 writes.
QByteArray corrupt(QByteArray bytes, double share)
{
    QRandomGenerator random(42);
    const int n = int(bytes.size() * share);
    for (int i = 0; i < n; ++i)
        bytes[random.bounded(bytes.size())] = char(random.bounded(256));
    return bytes;
}

// Counts decoded measurements only; acknowledgements and failed checks are ignored.
class CountingSink : public FrameSink
{
public:
    qint64 measurements = 0;
    void acknowledgement(const QString &, const QString &) override {}
    void measurement(int, Kind) override { ++measurements; }
    void checkFailed(const QByteArray &) override {}
};

// Feeds the stream to the decoder in chunks of readSize, the last one shorter, decoding after each
// chunk as reads from a port would. rxHex lives across the loop, so whatever one decode leaves in
// it meets the next chunk, and frames split between reads are still counted.
qint64 decodeInReads(const QByteArray &stream, bool longFrames, int readSize)
{
    QByteArray rxHex;
    CountingSink sink;
    for (int pos = 0; pos < stream.size(); pos += readSize) {
        FrameDecoder::appendHex(rxHex, stream.constData() + pos, qMin(readSize, stream.size() - pos));
        FrameDecoder::decode(rxHex, longFrames, sink);
    }
    return sink.measurements;
}

// Receives everything the link emits, on its own thread, as the window, the
// history worker and the recorder would.
class Receiver : public QObject
{
public:
    // Atomic because the receiver thread increments these while the main thread polls them.
    std::atomic<qint64> distances { 0 };
    std::atomic<qint64> lines { 0 };
    std::atomic<qint64> texts { 0 };
    void onDatas(const QString &, const QString &) { ++texts; }
    void onDistance(int) { ++distances; }
    void onSave(const QString &, const QStringList &list) { lines += list.size(); }
    void onAck(const QString &, const QString &) {}
};

// Runs the stream through a pseudo-terminal into a SerialDevice whose signals reach a Receiver on
// its own thread. It prints two rates: one up to the link thread's last distance signal, one up to
// the receiver's count. expected must be the number of distances the link will emit, or the waits
// below never end.
void pipeline(const Stream &s, qint64 expected)
{
    setCurrentModel(s.longFrames ? QStringLiteral("KLVR1500") : QStringLiteral("KLR20"));
    setSaveFilePath(QStringLiteral("/tmp/link_bench.txt"));

    PtyPair pty;
    QThread receiverThread;
    Receiver receiver;
    receiver.moveToThread(&receiverThread);
    receiverThread.start();
    {
        SerialDevice device;
        QObject::connect(&device, &SerialDevice::updateDatasSignal, &receiver, &Receiver::onDatas);
        QObject::connect(&device, &SerialDevice::updateDistanceSignal, &receiver, &Receiver::onDistance);
        QObject::connect(&device, &SerialDevice::saveFileSignal, &receiver, &Receiver::onSave);
        QObject::connect(&device, &SerialDevice::ackMainMsgSignal, &receiver, &Receiver::onAck);
        // Counted on the link thread itself: when the link has emitted its last signal.
        std::atomic<qint64> emitted { 0 };
        // Set once, by the direct connection below, when the expected-th distance has been
        // emitted.
        std::atomic<qint64> linkDoneNs { 0 };
        QElapsedTimer timer;
        QObject::connect(
            &device, &SerialDevice::updateDistanceSignal, &device,
            [&](int) {
                if (++emitted == expected)
                    linkDoneNs = timer.nsecsElapsed();
            },
            Qt::DirectConnection);
        // Blocks until the slot has run, so the port is open before the timer starts.
        QMetaObject::invokeMethod(&device, "connectToDeviceSlot", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, pty.slavePath()), Q_ARG(int, 921600), Q_ARG(int, 1));

        timer.start();
        // The writer runs on its own thread, leaving this one free to poll the receiver.
        std::thread writer([&] { pty.write(s.bytes); });
        // Polls every 200 microseconds; the received rate includes delivery through the receiver's
        // event queue.
        while (receiver.distances.load() < expected)
            QThread::usleep(200);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double linkSeconds = linkDoneNs.load() / 1e9;
        writer.join();
        QMetaObject::invokeMethod(&device, "connectToDeviceSlot", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, QString()), Q_ARG(int, 0), Q_ARG(int, 0));
        // Recorded lines are counted apart from distances, so they get their own wait.
        while (receiver.lines.load() < expected)
            QThread::usleep(200);
        std::printf("  pipeline %-18s link thread %9.0f frames/s, received %9.0f frames/s  (%lld frames, %lld lines "
                    "recorded)\n",
                    s.name, expected / linkSeconds, expected / seconds, static_cast<long long>(expected),
                    static_cast<long long>(receiver.lines.load()));
    }
    // Stopped only once the device, whose signals it received, is gone.
    receiverThread.quit();
    receiverThread.wait();
    setSaveFilePath(QString());
}

} // namespace

int main(int argc, char **argv)
{
    // The worker threads' event loops as the tool's main chooses them.
    qputenv("QT_NO_THREADED_GLIB", "1");
    QCoreApplication app(argc, argv);
    // The first argument sets the frame count, one million by default; a non-numeric argument
    // gives 0.
    const int frames = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;

    // The noisy stream is the short one with 1% of its bytes overwritten.
    const Stream streams[] = {
        { "short 0x5C", false, makeFrames("short", frames) },
        { "long 0x5C", true, makeFrames("long", frames) },
        { "0x55 0xAA", false, makeFrames("wide", frames) },
        { "noisy 0x5C (1%)", false, corrupt(makeFrames("short", frames), 0.01) },
    };

    std::printf("Decoder alone, reads of 4096 bytes:\n");
    for (const Stream &s : streams) {
        QElapsedTimer timer;
        timer.start();
        const qint64 decoded = decodeInReads(s.bytes, s.longFrames, 4096);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("  decoder  %-18s %10.0f frames/s  (%lld decoded)\n", s.name, decoded / seconds,
                    static_cast<long long>(decoded));
    }

    std::printf("Decoder, one read of the whole burst (cost must grow linearly):\n");
    // Each burst holds kib * 1024 / 4 four-byte frames, so it is exactly kib KiB. Decoding it in
    // one read shows whether the cost grows faster than the size.
    for (int kib : { 100, 1024 }) {
        const QByteArray burst = makeFrames("short", kib * 1024 / 4);
        QElapsedTimer timer;
        timer.start();
        decodeInReads(burst, false, burst.size());
        std::printf("  %5d KiB burst: %8.3f ms\n", kib, timer.nsecsElapsed() / 1e6);
    }

    std::printf("Whole pipeline, recording path set, receivers on another thread:\n");
    // The expected count is what the decoder alone finds in the same bytes, noise included.
    for (const Stream &s : streams)
        pipeline(s, decodeInReads(s.bytes, s.longFrames, 4096));
    return 0;
}
