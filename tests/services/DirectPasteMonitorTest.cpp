#include "services/DirectPasteMonitor.h"

#include "tests/support/FakeDesktopTrust.h"
#include "tests/support/ManualScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

class DirectPasteMonitorTest : public ::testing::Test
{
protected:
    // Asks made since the last call.
    int asked()
    {
        const int count = trust.queries - m_counted;
        m_counted = trust.queries;
        return count;
    }

    FakeDesktopTrust trust;
    ManualScheduler scheduler;
    std::unique_ptr<DirectPasteMonitor> monitor = std::make_unique<DirectPasteMonitor>(trust, scheduler);

private:
    int m_counted = 0;
};

TEST_F(DirectPasteMonitorTest, PollsEverySecondOnlyWhileWatched)
{
    EXPECT_EQ(asked(), 1);
    scheduler.advance(10s);
    EXPECT_EQ(asked(), 0);

    // The first watcher asks at once, then once a second; a second watcher adds no polls.
    std::optional<DirectPasteMonitor::Watcher> first = monitor->watch();
    EXPECT_EQ(asked(), 1);
    scheduler.advance(999ms);
    EXPECT_EQ(asked(), 0);
    scheduler.advance(1ms);
    EXPECT_EQ(asked(), 1);
    std::optional<DirectPasteMonitor::Watcher> second = monitor->watch();
    scheduler.advance(3s);
    EXPECT_EQ(asked(), 3);

    // Polling goes on until the last watcher is gone, also after a move.
    first.reset();
    DirectPasteMonitor::Watcher moved = std::move(*second);
    second.reset();
    scheduler.advance(2s);
    EXPECT_EQ(asked(), 2);
    moved = DirectPasteMonitor::Watcher();
    scheduler.advance(10s);
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Watching again starts again with an ask at once.
    const DirectPasteMonitor::Watcher again = monitor->watch();
    EXPECT_EQ(asked(), 1);
    scheduler.advance(1s);
    EXPECT_EQ(asked(), 1);
}

TEST_F(DirectPasteMonitorTest, SignalsEachFlipOnce)
{
    QSignalSpy changed(monitor.get(), &DirectPasteMonitor::availableChanged);
    const DirectPasteMonitor::Watcher watcher = monitor->watch();
    EXPECT_TRUE(monitor->isAvailable());

    trust.trusted = false;
    scheduler.advance(3s);
    EXPECT_FALSE(monitor->isAvailable());
    trust.trusted = true;
    scheduler.advance(1s);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toBool(), false);
    EXPECT_EQ(changed.at(1).at(0).toBool(), true);

    // A paste about to start asks at once, between polls, and tells the watchers too.
    trust.trusted = false;
    EXPECT_FALSE(monitor->check());
    EXPECT_EQ(changed.count(), 3);
    scheduler.advance(1s);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DirectPasteMonitorTest, AWatcherReleasedOnTheSignalOrAfterTheMonitorStopsSafely)
{
    std::optional<DirectPasteMonitor::Watcher> watcher = monitor->watch();
    QObject::connect(monitor.get(), &DirectPasteMonitor::availableChanged, [&] { watcher.reset(); });
    trust.trusted = false;
    scheduler.advance(1s);
    EXPECT_FALSE(watcher);
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    const int before = trust.queries;
    DirectPasteMonitor::Watcher outliving = monitor->watch();
    monitor.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(5s);
    EXPECT_EQ(trust.queries, before + 1);
}

} // namespace
