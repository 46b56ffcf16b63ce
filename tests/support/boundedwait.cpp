#include "boundedwait.h"

#include <QElapsedTimer>
#include <QThread>

namespace BoundedWait {

namespace {

// Time lost by waits that ran out. Only the test's own thread waits, so it
// needs no lock.
qint64 lostMs = 0;

bool wait(const std::function<bool()> &done, int boundMs, bool serveEvents)
{
    if (done())
        return true;
    const qint64 allowed = qMin<qint64>(boundMs, budgetMs - lostMs);
    if (allowed <= 0) {
        QTest::qWarn("not waited for: waits that ran out earlier in this test process have used up its budget");
        return false;
    }

    QElapsedTimer waited;
    waited.start();
    bool met;
    if (serveEvents) {
        met = QTest::qWaitFor(done, int(allowed));
    } else {
        while (!(met = done()) && waited.elapsed() < allowed)
            QThread::msleep(5);
    }
    if (!met)
        lostMs += waited.elapsed();
    return met;
}

} // namespace

bool until(const std::function<bool()> &done, int boundMs)
{
    return wait(done, boundMs, true);
}

bool untilBlocked(const std::function<bool()> &done, int boundMs)
{
    return wait(done, boundMs, false);
}

bool spent()
{
    return lostMs >= budgetMs;
}

} // namespace BoundedWait
