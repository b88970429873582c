#pragma once

#include "kit/Clock.h"

#include <QTimeZone>

#include <map>

// A scheduler with a clock of its own that only moves when a test says so: advance() runs every
// task that falls due, in order of due time (then of scheduling), each with the clock set to its
// due time.
class ManualScheduler final : public Scheduler, public Clock
{
public:
    explicit ManualScheduler(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30), Qt::UTC))
        : m_wallStart(std::move(start))
    {
    }

    Token after(std::chrono::milliseconds delay, std::function<void()> task, QObject *guard = nullptr) override
    {
        const Token token = ++m_lastToken;
        m_tasks.emplace(
            Key {m_now + delay.count(), token}, Pending {std::move(task), QPointer<QObject>(guard), guard != nullptr});
        return token;
    }

    void cancel(Token token) override
    {
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->first.token == token) {
                m_tasks.erase(it);
                return;
            }
        }
    }

    const Clock &clock() const override { return *this; }
    QDateTime now() const override { return m_wallStart.addMSecs(m_now); }
    qint64 monotonicMilliseconds() const override { return m_now; }

    void advance(std::chrono::milliseconds by)
    {
        const qint64 end = m_now + by.count();
        while (!m_tasks.empty() && m_tasks.begin()->first.due <= end) {
            auto node = m_tasks.extract(m_tasks.begin());
            m_now = node.key().due;
            if (!node.mapped().guarded || node.mapped().guard)
                node.mapped().task();
        }
        m_now = end;
    }

    std::size_t pendingCount() const { return m_tasks.size(); }

private:
    struct Key
    {
        qint64 due;
        Token token;
        bool operator<(const Key &other) const { return due != other.due ? due < other.due : token < other.token; }
    };
    struct Pending
    {
        std::function<void()> task;
        QPointer<QObject> guard;
        bool guarded;
    };
    QDateTime m_wallStart;
    qint64 m_now = 0;
    Token m_lastToken = 0;
    std::map<Key, Pending> m_tasks;
};
