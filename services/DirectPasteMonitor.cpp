/*
 * Caches the desktop's last answer and signals when it changes. Each live Watcher counts as one:
 * the first starts a poll that renews itself, and the release of the last cancels the pending
 * round. The poll and outside callers share check(), so both update the same cached answer.
 */
#include "services/DirectPasteMonitor.h"

#include "platform/DesktopTrust.h"

#include <utility>

DirectPasteMonitor::Watcher::Watcher(DirectPasteMonitor *monitor)
    : m_monitor(monitor)
{
}

DirectPasteMonitor::Watcher::Watcher(Watcher &&other) noexcept
    : m_monitor(std::exchange(other.m_monitor, nullptr))
{
}

DirectPasteMonitor::Watcher &DirectPasteMonitor::Watcher::operator=(Watcher &&other) noexcept
{
    if (this != &other) {
        // Gives up the watch held so far; overwriting the pointer alone would leave the monitor's
        // count one too high.
        release();
        m_monitor = std::exchange(other.m_monitor, nullptr);
    }
    return *this;
}

DirectPasteMonitor::Watcher::~Watcher()
{
    release();
}

void DirectPasteMonitor::Watcher::release()
{
    if (m_monitor)
        m_monitor->unwatch();
    m_monitor = nullptr;
}

DirectPasteMonitor::DirectPasteMonitor(DesktopTrust &trust, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_trust(trust)
    , m_scheduler(scheduler)
    , m_available(trust.isTrusted())
{
}

DirectPasteMonitor::~DirectPasteMonitor()
{
    if (m_pendingPoll)
        m_scheduler.cancel(*m_pendingPoll);
}

bool DirectPasteMonitor::check()
{
    const bool available = m_trust.isTrusted();
    if (available != m_available) {
        // Stored before the signal, so a slot that calls isAvailable() reads the new answer.
        m_available = available;
        emit availableChanged(available);
    }
    return available;
}

DirectPasteMonitor::Watcher DirectPasteMonitor::watch()
{
    // The count is raised before poll() runs, since poll() schedules the next round only while it
    // is above zero.
    if (m_watchers++ == 0)
        poll();
    return Watcher(this);
}

void DirectPasteMonitor::unwatch()
{
    if (--m_watchers > 0 || !m_pendingPoll)
        return;
    m_scheduler.cancel(*m_pendingPoll);
    m_pendingPoll.reset();
}

void DirectPasteMonitor::poll()
{
    // This round's token is spent, so a slot that releases the last watcher during check() finds
    // nothing to cancel.
    m_pendingPoll.reset();
    (void)check();
    // A watcher released by a slot of the signal above stops the polling here.
    if (m_watchers > 0)
        m_pendingPoll = m_scheduler.after(
            pollInterval, [this] { poll(); }, this);
}
