/*
 * Builds sensor frames with a trailing checksum and writes them to the PtyPair master, either at
 * once or from a thread that paces measurement frames by a steady clock. That thread reports
 * progress through atomics read by the test thread; startStream and the destructor join any
 * earlier stream first.
 */
#include "sensoremulator.h"

#include "ptypair.h"

#include <chrono>

namespace {

char checksum(const QByteArray &frame)
{
    // Complement of the sum of every byte after the header.
    quint8 sum = 0;
    // Starting at index 1 leaves the header out; for measurementFrame(1000) the bytes 0xE8 and
    // 0x03 sum to 0xEB, so the checksum is 0xFF - 0xEB = 0x14.
    for (int i = 1; i < frame.size(); ++i)
        sum = quint8(sum + quint8(frame.at(i)));
    return char(0xFF - sum);
}

} // namespace

SensorEmulator::SensorEmulator(PtyPair &line)
    : m_line(line)
{
}

SensorEmulator::~SensorEmulator()
{
    waitForStream();
}

QByteArray SensorEmulator::measurementFrame(int distance)
{
    QByteArray frame;
    frame.append(char(0x5C));
    frame.append(char(distance & 0xFF));
    frame.append(char((distance >> 8) & 0xFF));
    frame.append(checksum(frame));
    return frame;
}

QByteArray SensorEmulator::acknowledgementFrame(quint8 command, quint16 data)
{
    QByteArray frame;
    frame.append(char(0x5A));
    frame.append(char(command));
    frame.append(char(0x00));
    frame.append(char(data >> 8));
    frame.append(char(data & 0xFF));
    frame.append(checksum(frame));
    return frame;
}

bool SensorEmulator::send(const QByteArray &bytes)
{
    return m_line.write(bytes);
}

bool SensorEmulator::sendMeasurements(const QVector<int> &distances)
{
    QByteArray bytes;
    for (int d : distances)
        bytes += measurementFrame(d);
    return send(bytes);
}

void SensorEmulator::startStream(int framesPerSecond, int durationMs, int ackEvery)
{
    waitForStream();
    m_sent = 0;
    m_streaming = true;
    m_stream = std::thread([this, framesPerSecond, durationMs, ackEvery] {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const qint64 total = qint64(framesPerSecond) * durationMs / 1000;
        const QByteArray ack = acknowledgementFrame(0x86);
        qint64 sent = 0;
        QByteArray chunk;
        while (sent < total) {
            const auto elapsedUs =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            // due counts the frames whose time has come; at 2000 frames per second, 1.5 ms after
            // start gives 3, so frames sent through 2 go out together in one write.
            const qint64 due = qMin(total, qint64(elapsedUs) * framesPerSecond / 1000000);
            chunk.clear();
            for (qint64 i = sent; i < due; ++i) {
                chunk += measurementFrame(streamDistance(i));
                // i + 1 counts frames from one, so with ackEvery 3 an acknowledgement follows the
                // third, sixth and so on.
                if (ackEvery > 0 && (i + 1) % ackEvery == 0)
                    chunk += ack;
            }
            if (!chunk.isEmpty()) {
                // A failed write ends the stream with m_sent left at the last chunk written, which
                // is how framesSent() shows a line that stopped taking bytes.
                if (!m_line.write(chunk))
                    break;
                sent = due;
                m_sent = sent;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        m_streaming = false;
    });
}

void SensorEmulator::waitForStream()
{
    if (m_stream.joinable())
        m_stream.join();
}
