#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

// Time and delays behind small interfaces, so that logic that waits (autosave, the paste path,
// capture polling, toasts) runs in tests without sleeping: tests use ManualScheduler from the
// test support, which advances a clock of its own.
class Clock
{
public:
    virtual ~Clock() = default;
    // Wall-clock time, for the dates that are stored.
    virtual QDateTime now() const = 0;
    // A monotonic count of milliseconds, for measuring waits.
    virtual qint64 monotonicMilliseconds() const = 0;

    // The process's live clock.
    static Clock &system();
};

class Scheduler
{
public:
    using Token = quint64;
    virtual ~Scheduler() = default;
    // Runs `task` on the main thread's event loop after `delay`, unless cancelled first. When
    // `guard` is given and has been destroyed by then, the task is dropped.
    virtual Token after(std::chrono::milliseconds delay, std::function<void()> task, QObject *guard = nullptr) = 0;
    // Cancelling a token that already ran or was cancelled does nothing.
    virtual void cancel(Token token) = 0;
    virtual const Clock &clock() const = 0;

    // The process's live scheduler: precise single-shot timers on the calling thread's loop.
    static Scheduler &live();
};
