#pragma once

#include "platform/HotkeyGrabber.h"
#include "tests/support/CallLog.h"

#include <QMap>
#include <QPair>
#include <QSet>

// Grabs in memory, logged as "grab <id> <key> <mods>", "ungrab <id>" and "regrab <id>"; `press`
// plays a key press.
class FakeHotkeyGrabber final : public HotkeyGrabber
{
public:
    explicit FakeHotkeyGrabber(CallLog *log = nullptr)
        : m_log(log)
    {
    }

    qint32 grab(quint32 id, quint32 keyCode, quint32 modifiers) override
    {
        record(QStringLiteral("grab %1 %2 0x%3").arg(id).arg(keyCode).arg(modifiers, 0, 16));
        grabs.remove(id);
        if (heldElsewhere.contains({keyCode, modifiers}))
            return alreadyHeldStatus;
        grabs.insert(id, {keyCode, modifiers});
        return 0;
    }
    void ungrab(quint32 id) override
    {
        record(QStringLiteral("ungrab %1").arg(id));
        grabs.remove(id);
    }
    void setHandler(std::function<void(quint32)> handler) override { m_handler = std::move(handler); }
    void setLossHandler(std::function<void(quint32, qint32)> handler) override { m_lossHandler = std::move(handler); }

    // What a keyboard change makes the live grabber do: every grab is made again, and one that
    // is held elsewhere by now is lost and reported.
    void regrabAll()
    {
        const auto held = grabs;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            record(QStringLiteral("regrab %1").arg(it.key()));
            if (heldElsewhere.contains(it.value())) {
                grabs.remove(it.key());
                if (m_lossHandler)
                    m_lossHandler(it.key(), alreadyHeldStatus);
            }
        }
    }

    // A press of the combination: fires the id that holds it, if any.
    void press(quint32 keyCode, quint32 modifiers)
    {
        // The handler may change the grabs.
        const auto current = grabs;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            if (it.value() == qMakePair(keyCode, modifiers) && m_handler)
                m_handler(it.key());
        }
    }
    void fire(quint32 id)
    {
        if (m_handler)
            m_handler(id);
    }

    QMap<quint32, QPair<quint32, quint32>> grabs;
    QSet<QPair<quint32, quint32>> heldElsewhere;

private:
    void record(const QString &entry)
    {
        if (m_log)
            m_log->record(entry);
    }
    CallLog *m_log;
    std::function<void(quint32)> m_handler;
    std::function<void(quint32, qint32)> m_lossHandler;
};
