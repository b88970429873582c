#pragma once

#include "core/KeyCombo.h"
#include "kit/Expected.h"
#include "services/HotkeyAction.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class HotkeyGrabber;

// A shortcut the desktop would not give us, with the refusal's status.
struct HotkeyError
{
    // Our own status for a combination that the other action already holds: the desktop would
    // silently hand it to one of them.
    static constexpr qint32 heldByOtherAction = -1;

    qint32 status = 0;

    static HotkeyError registrationFailed(qint32 status) { return HotkeyError {status}; }
    QString message() const;
    friend bool operator==(const HotkeyError &, const HotkeyError &) = default;
};

// Owns the two global shortcuts and reports each press to `onTrigger` on the main thread.
class GlobalHotkeyManager
{
public:
    explicit GlobalHotkeyManager(HotkeyGrabber &grabber);
    // Releases every shortcut.
    ~GlobalHotkeyManager();
    GlobalHotkeyManager(const GlobalHotkeyManager &) = delete;
    GlobalHotkeyManager &operator=(const GlobalHotkeyManager &) = delete;

    // Replaces the action's shortcut; after a failure the action has none.
    Expected<void, HotkeyError> registerHotkey(const KeyCombo &combo, HotkeyAction action);
    void unregisterHotkey(HotkeyAction action);
    void unregisterAll();
    bool isRegistered(HotkeyAction action) const { return m_registered.contains(action); }
    // The combination the action holds now; the panel matches it while its own keyboard grab
    // keeps the passive grabs from firing.
    std::optional<KeyCombo> registeredCombo(HotkeyAction action) const
    {
        const auto it = m_registered.constFind(action);
        return it == m_registered.cend() ? std::nullopt : std::optional<KeyCombo>(*it);
    }

    // Maps a grab id to its action; unknown ids do nothing.
    void dispatch(quint32 id);
    void lose(quint32 id, qint32 status);

    std::function<void(HotkeyAction)> onTrigger;
    // A shortcut the desktop took back on its own (a grab made again after a keyboard change was
    // refused): the action no longer has one.
    std::function<void(HotkeyAction, HotkeyError)> onLost;

private:
    HotkeyGrabber &m_grabber;
    QHash<HotkeyAction, KeyCombo> m_registered;
};
