/*
 * Checks order, cancellation and time on a hand-advanced scheduler, then delivery by the live one
 * through the Qt event loop.
 */
#include "tests/support/Eventually.h"
#include "tests/support/ManualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ManualScheduler, RunsDueTasksInOrderAndDropsCancelledOnes)
{
    ManualScheduler scheduler;
    QStringList ran;
    scheduler.after(80ms, [&] { ran << QStringLiteral("80 at %1").arg(scheduler.monotonicMilliseconds()); });
    const auto cancelled = scheduler.after(10ms, [&] { ran << QStringLiteral("cancelled"); });
    scheduler.after(60ms, [&] {
        ran << QStringLiteral("60");
        scheduler.after(10ms, [&] { ran << QStringLiteral("70 from 60"); });
    });
    scheduler.cancel(cancelled);
    scheduler.advance(100ms);
    // The nested task is due at 60 + 10 = 70, so it runs within the same advance, ahead of 80. The
    // clock shows a task's own due time while it runs, not the target of 100.
    EXPECT_EQ(ran, (QStringList {QStringLiteral("60"), QStringLiteral("70 from 60"), QStringLiteral("80 at 80")}));
    EXPECT_EQ(scheduler.monotonicMilliseconds(), 100);
}

TEST(LiveScheduler, FiresOnTheEventLoopAndHonoursItsGuard)
{
    bool fired = false;
    bool guardedFired = false;
    auto *guard = new QObject;
    Scheduler::live().after(5ms, [&] { fired = true; });
    Scheduler::live().after(
        5ms, [&] { guardedFired = true; }, guard);
    // Deleted before the event loop runs, so the task is still pending.
    delete guard;
    ASSERT_EVENTUALLY(fired);
    QTest::qWait(20); // the guarded task was due with the first; give it the chance to (wrongly) run
    EXPECT_FALSE(guardedFired);
}
