#pragma once

#include "kit/Clock.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class DesktopTrust;

// Whether direct paste and capture are possible, kept current for the views that show it: while
// at least one watcher is held the desktop is asked at once and then every second; with none it
// is asked only when somebody checks.
class DirectPasteMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ isAvailable NOTIFY availableChanged)
public:
    static constexpr std::chrono::milliseconds pollInterval {1000};

    // Keeps the monitor polling while it lives; a moved-from watcher or one that outlives its
    // monitor does nothing.
    class Watcher
    {
    public:
        Watcher() = default;
        Watcher(Watcher &&other) noexcept;
        Watcher &operator=(Watcher &&other) noexcept;
        ~Watcher();
        Watcher(const Watcher &) = delete;
        Watcher &operator=(const Watcher &) = delete;

    private:
        friend class DirectPasteMonitor;
        explicit Watcher(DirectPasteMonitor *monitor);
        void release();
        QPointer<DirectPasteMonitor> m_monitor;
    };

    explicit DirectPasteMonitor(
        DesktopTrust &trust, Scheduler &scheduler = Scheduler::live(), QObject *parent = nullptr);
    ~DirectPasteMonitor() override;

    // The last answer the desktop gave.
    bool isAvailable() const { return m_available; }
    // Asks the desktop now, for a paste or a capture about to start; a new answer is signalled.
    bool check();
    [[nodiscard]] Watcher watch();

signals:
    void availableChanged(bool available);

private:
    void unwatch();
    void poll();

    DesktopTrust &m_trust;
    Scheduler &m_scheduler;
    bool m_available = false;
    int m_watchers = 0;
    std::optional<Scheduler::Token> m_pendingPoll;
};
