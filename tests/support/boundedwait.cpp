#include "boundedwait.h"

#include <QElapsedTimer>
#include <QThread>

namespace BoundedWait {

namespace {

Outcome wait(const std::function<bool()> &done, int boundMs, bool serveEvents)
{
    // Only the test's own thread waits, so the process's account needs no lock.
    static qint64 lostMs = 0;

    if (done())
        return Outcome::Met;
    const qint64 allowed = qMin<qint64>(boundMs, budgetMs - lostMs);
    if (allowed <= 0)
        return Outcome::NotWaited;

    QElapsedTimer waited;
    waited.start();
    bool met;
    if (serveEvents) {
        met = QTest::qWaitFor(done, int(allowed));
    } else {
        while (!(met = done()) && waited.elapsed() < allowed)
            QThread::msleep(5);
    }
    if (met)
        return Outcome::Met;
    lostMs += waited.elapsed();
    return Outcome::RanOut;
}

} // namespace

Outcome until(const std::function<bool()> &done, int boundMs)
{
    return wait(done, boundMs, true);
}

Outcome untilBlocked(const std::function<bool()> &done, int boundMs)
{
    return wait(done, boundMs, false);
}

} // namespace BoundedWait
