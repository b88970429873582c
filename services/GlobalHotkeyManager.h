#pragma once

#include "core/KeyCombo.h"
#include "kit/Expected.h"
#include "services/HotkeyAction.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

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

// Owns the two global shortcuts, reports each press to `onTrigger` on the main thread and keeps
// the refusals that the settings show.
class GlobalHotkeyManager : public QObject
{
    Q_OBJECT
public:
    using Refusals = QHash<HotkeyAction, HotkeyError>;

    explicit GlobalHotkeyManager(HotkeyGrabber &grabber, QObject *parent = nullptr);
    // Releases every shortcut.
    ~GlobalHotkeyManager() override;

    // Replaces the action's shortcut; after a failure the action has none.
    Expected<void, HotkeyError> registerHotkey(const KeyCombo &combo, HotkeyAction action);
    // One registration pass: releases every shortcut, then registers each combination in order;
    // a refusal does not keep the next one from being tried. Its refusals replace the kept ones.
    Refusals registerAll(const QList<std::pair<HotkeyAction, KeyCombo>> &combos);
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
    // A shortcut the desktop took back on its own (a grab made again after a keyboard change was
    // refused): the action no longer has one, and the refusal joins the kept ones.
    void lose(quint32 id, qint32 status);

    // The shortcuts refused in the last registration pass and those taken back since. Releasing
    // shortcuts leaves them as they are.
    const Refusals &refusals() const { return m_refusals; }
    // For a run that registers no shortcuts at all.
    void clearRefusals();

    std::function<void(HotkeyAction)> onTrigger;

signals:
    // Only when the refusals differ from the kept ones.
    void refusalsChanged();

private:
    void setRefusals(const Refusals &refusals);

    HotkeyGrabber &m_grabber;
    QHash<HotkeyAction, KeyCombo> m_registered;
    Refusals m_refusals;
};
