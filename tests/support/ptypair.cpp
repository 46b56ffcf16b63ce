/*
 * Opens a pseudo-terminal pair in raw mode with a non-blocking master, then writes to and reads
 * from the master in poll loops bounded by time, so no call hangs past its limit; closeMaster may
 * run early, and the destructor then skips the master.
 */
#include "ptypair.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // Both descriptors become -1, so isValid() reports false and the destructor closes
        // nothing.
        m_master = m_slave = -1;
        return;
    }
    // Raw mode at once: the line discipline would otherwise echo and translate
    // bytes written before the port under test opens the slave.
    termios tio {};
    tcgetattr(m_master, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_master, TCSANOW, &tio);
    tcgetattr(m_slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
    m_slavePath = QString::fromLocal8Bit(name);
    // Non-blocking, so a full buffer makes write() fail with EAGAIN instead of hanging; the loop
    // there then polls for room.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

bool PtyPair::write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // A side that stops reading would hold the sensor's write for ever.
    QElapsedTimer stalled;
    stalled.start();
    while (left > 0) {
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n < 0) {
            if ((errno == EAGAIN || errno == EINTR) && stalled.elapsed() < writeStallMs) {
                pollfd pfd { m_master, POLLOUT, 0 };
                ::poll(&pfd, 1, 100);
                continue;
            }
            return false;
        }
        p += n;
        left -= n;
        // Restarting after each accepted chunk makes writeStallMs a limit on a stretch without
        // progress, not on the whole write.
        stalled.restart();
    }
    return true;
}

QByteArray PtyPair::read(int minBytes, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (out.size() < minBytes && timer.elapsed() < timeoutMs) {
        pollfd pfd { m_master, POLLIN, 0 };
        // The 10 ms poll keeps the loop from spinning; the result may exceed minBytes, since each
        // read takes up to 4096 bytes.
        if (::poll(&pfd, 1, 10) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0)
            out.append(buf, int(n));
    }
    return out;
}

QByteArray PtyPair::drain(int timeoutMs)
{
    // A minimum the loop will not reach, so it keeps reading until timeoutMs has passed.
    return read(1 << 30, timeoutMs);
}

void PtyPair::closeMaster()
{
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}
