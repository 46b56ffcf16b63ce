/*
 * Installs one handler for three termination signals that writes a byte into a socket pair. A
 * socket notifier on the other end runs closeWindows in the event loop, which drains the socket
 * and closes the windows. The destructor puts back every action it replaced and closes both ends.
 */
#include "terminationsignals.h"

#include <QApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int handledSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The one thing a handler may reach: the handler writes to [0], the event loop
// reads from [1].
int wakeFds[2] = { -1, -1 };

void onSignal(int)
{
    // Saved and restored because write may change the errno seen by the code the signal
    // interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a byte that does not fit is no loss.
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    static_assert(std::size(handledSignals) == SignalCount, "one saved action per handled signal");
    // Non-blocking, so the handler's write fails instead of hanging and the drain loop stops once
    // the socket is empty; close-on-exec keeps both ends out of child processes.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeFds) != 0) {
        qWarning() << "Termination signals are not watched:" << std::strerror(errno);
        return;
    }
    notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::closeWindows);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        if (::sigaction(handledSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        // Only signals whose action was actually replaced are restored later.
        installed[i] = ::sigaction(handledSignals[i], &action, nullptr) == 0;
    }
}

TerminationSignals::~TerminationSignals()
{
    // No notifier means the socket pair was never made and no handler was installed.
    if (!notifier)
        return;
    for (int i = 0; i < SignalCount; ++i) {
        if (installed[i])
            ::sigaction(handledSignals[i], &previous[i], nullptr);
    }
    delete notifier;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

void TerminationSignals::closeWindows()
{
    char bytes[16];
    // Drained in full, so several signals lead to one close and the notifier does not fire again
    // for bytes already seen.
    while (::read(wakeFds[1], bytes, sizeof bytes) > 0) {
    }
    QApplication::closeAllWindows();
}
