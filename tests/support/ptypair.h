#ifndef PTYPAIR_H
#define PTYPAIR_H

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair that stands in for the sensor's serial line: the code
// under test opens slavePath() with QSerialPort, the test plays the sensor on
// the master side.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Writes all bytes to the master side, as the sensor would send them.
    // Fails when the other side takes nothing for writeStallMs.
    bool write(const QByteArray &bytes);
    static constexpr int writeStallMs = 5000;
    // Collects what the code under test wrote, waiting up to timeoutMs for at
    // least minBytes to arrive.
    QByteArray read(int minBytes, int timeoutMs = 2000);
    // Reads whatever arrives within timeoutMs; for checking that nothing does.
    QByteArray drain(int timeoutMs);
    // Closes the master side: what an unplugged USB adapter looks like.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

#endif // PTYPAIR_H
