#ifndef SENSOREMULATOR_H
#define SENSOREMULATOR_H

#include <QByteArray>
#include <QVector>

#include <atomic>
#include <thread>

class PtyPair;

// Plays the distance sensor on the master side of a PtyPair: builds the frames
// that a sensor sends and, for load runs, streams measurement frames at a
// steady rate from a thread of its own.
class SensorEmulator
{
public:
    explicit SensorEmulator(PtyPair &line);
    ~SensorEmulator();
    SensorEmulator(const SensorEmulator &) = delete;
    SensorEmulator &operator=(const SensorEmulator &) = delete;

    // 0x5C, distance as two little-endian bytes, checksum.
    static QByteArray measurementFrame(int distance);
    // 0x5A, command byte, one unread byte, two data bytes, checksum.
    static QByteArray acknowledgementFrame(quint8 command, quint16 data = 0);
    // The distance of the index-th streamed frame, between 1000 and 1999.
    static int streamDistance(qint64 index) { return 1000 + int(index % 1000); }

    bool send(const QByteArray &bytes);
    bool sendMeasurements(const QVector<int> &distances);

    // Streams framesPerSecond measurement frames for durationMs, each due frame
    // written as soon as its time has come; a line that does not take the bytes
    // holds the stream back, which framesSent() then shows. With ackEvery, an
    // acknowledgement of the baud-rate command follows every ackEvery-th
    // measurement, as if the command had been sent that often.
    void startStream(int framesPerSecond, int durationMs, int ackEvery = 0);
    // Until the stream has sent its last frame, or has given up on a line
    // that stopped taking bytes.
    bool streaming() const { return m_streaming.load(); }
    void waitForStream();
    qint64 framesSent() const { return m_sent.load(); }

private:
    PtyPair &m_line;
    std::thread m_stream;
    std::atomic<qint64> m_sent{ 0 };
    std::atomic<bool> m_streaming{ false };
};

#endif // SENSOREMULATOR_H
