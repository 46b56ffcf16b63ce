#ifndef BOUNDEDWAIT_H
#define BOUNDEDWAIT_H

#include <QtTest>

#include <functional>

// Every wait of the tests for something to happen is bounded twice: by its own
// bound, far above the time it normally takes, and by a budget that all the
// waits of one test process share for the time they lose by running out. Once
// a fault has used up the budget (a frame that never completes, a child that
// never exits), the cases after the one that used it up are skipped: the suite
// fails with its first failures in seconds, not at ctest's timeout, and a sound
// run never touches the budget. Unlike QTRY_*, a wait that runs out does not go
// on for twice its bound again to say how long it would have taken.
namespace BoundedWait {

// A queued call, a port opening, a few frames through a thread.
constexpr int defaultMs = 5000;
// Thousands of frames through three threads, in a sanitizer build on a small machine.
constexpr int heavyMs = 20000;
// What all the waits of one process that run out may take together.
constexpr int budgetMs = 20000;

// Serves events until done() holds or the wait's bound has passed; returns done().
bool until(const std::function<bool()> &done, int boundMs);
// The same without serving events, for a test that keeps its thread busy on purpose.
bool untilBlocked(const std::function<bool()> &done, int boundMs);
// Whether waits that ran out have used up the budget.
bool spent();

} // namespace BoundedWait

#define TRY_VERIFY_WITHIN(expr, boundMs)                                                                               \
    do {                                                                                                               \
        BoundedWait::until([&]() -> bool { return bool(expr); }, (boundMs));                                           \
        QVERIFY(expr);                                                                                                 \
    } while (false)

#define TRY_VERIFY(expr) TRY_VERIFY_WITHIN(expr, BoundedWait::defaultMs)

#define TRY_COMPARE_WITHIN(actual, expected, boundMs)                                                                  \
    do {                                                                                                               \
        BoundedWait::until([&]() -> bool { return (actual) == (expected); }, (boundMs));                               \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)

#define TRY_COMPARE(actual, expected) TRY_COMPARE_WITHIN(actual, expected, BoundedWait::defaultMs)

// For init(): skips the case once the budget is used up.
#define SKIP_IF_WAITS_SPENT()                                                                                          \
    do {                                                                                                               \
        if (BoundedWait::spent())                                                                                      \
            QSKIP("not run: waits that ran out earlier in this test process have used up its budget");                \
    } while (false)

// A failed check inside a helper ends only the helper; STEP ends the calling
// case with it, so that the case does not go on from what the helper failed to
// bring about.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

#endif // BOUNDEDWAIT_H
