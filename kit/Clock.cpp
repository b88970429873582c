/*
 * Supplies the two live implementations behind system() and live(), each a static object built on
 * first use. A scheduled task lives in its QTimer's connection, and the token table holds the
 * timer until it fires or is cancelled.
 */
#include "kit/Clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

namespace {

class SystemClock final : public Clock
{
public:
    SystemClock() { m_start.start(); }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 monotonicMilliseconds() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};

class TimerScheduler final : public Scheduler
{
public:
    Token after(std::chrono::milliseconds delay, std::function<void()> task, QObject *guard) override
    {
        const Token token = ++m_lastToken;
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QPointer<QObject> weakGuard(guard);
        const bool guarded = guard != nullptr;
        QObject::connect(
            timer, &QTimer::timeout, timer, [this, token, timer, weakGuard, guarded, task = std::move(task)] {
                // The entry goes before the task runs, so a task that cancels its own token finds
                // nothing. The timer is still emitting its signal, hence deleteLater rather than
                // delete.
                m_timers.remove(token);
                timer->deleteLater();
                // A null weakGuard alone is ambiguous; the flag tells a destroyed guard from none
                // given.
                if (guarded && !weakGuard)
                    return;
                task();
            });
        m_timers.insert(token, timer);
        timer->start(delay);
        return token;
    }

    void cancel(Token token) override
    {
        if (QTimer *timer = m_timers.take(token)) {
            timer->stop();
            timer->deleteLater();
        }
    }

    const Clock &clock() const override { return Clock::system(); }

private:
    Token m_lastToken = 0;
    QHash<Token, QTimer *> m_timers;
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

Scheduler &Scheduler::live()
{
    static TimerScheduler scheduler;
    return scheduler;
}
