/*
 * Grabs shortcuts under each action's number and routes the grabber's two callbacks by that
 * number: a press goes to onTrigger, a loss drops the shortcut and adds a refusal. m_registered
 * holds just the combinations whose grab succeeded, and both callbacks consult it before they act.
 * registerHotkey() only returns its error; registerAll() and lose() are what put errors among the
 * kept refusals.
 */
#include "services/GlobalHotkeyManager.h"

#include "kit/Logging.h"
#include "platform/HotkeyGrabber.h"

#include <QCoreApplication>

QString HotkeyError::message() const
{
    return QCoreApplication::translate("HotkeyError", "The desktop refused this shortcut. Choose another.");
}

GlobalHotkeyManager::GlobalHotkeyManager(HotkeyGrabber &grabber, QObject *parent)
    : QObject(parent)
    , m_grabber(grabber)
{
    m_grabber.setHandler([this](quint32 id) { dispatch(id); });
    m_grabber.setLossHandler([this](quint32 id, qint32 status) { lose(id, status); });
}

GlobalHotkeyManager::~GlobalHotkeyManager()
{
    unregisterAll();
    // The grabber is held by reference and may live on, so the closures that captured this object
    // must be taken out of it.
    m_grabber.setHandler({});
    m_grabber.setLossHandler({});
}

Expected<void, HotkeyError> GlobalHotkeyManager::registerHotkey(const KeyCombo &combo, HotkeyAction action)
{
    // The action's old shortcut goes first, so registering the same combination again does not
    // collide with itself below.
    unregisterHotkey(action);
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it) {
        // If toggleLauncher holds the same key and modifiers, captureSelection gets status -1 and
        // the grabber is not asked.
        if (it.value().keyCode == combo.keyCode && it.value().carbonModifiers == combo.carbonModifiers) {
            qCWarning(lcHotkeys) << "Shortcut" << combo.displayString() << "is already used by"
                                 << hotkeyActionName(it.key());
            return unexpected(HotkeyError::registrationFailed(HotkeyError::heldByOtherAction));
        }
    }
    const qint32 status = m_grabber.grab(quint32(action), combo.keyCode, combo.carbonModifiers);
    if (status != 0)
        return unexpected(HotkeyError::registrationFailed(status));
    m_registered.insert(action, combo);
    return {};
}

GlobalHotkeyManager::Refusals GlobalHotkeyManager::registerAll(const QList<std::pair<HotkeyAction, KeyCombo>> &combos)
{
    // Everything is released before the first grab, so two actions can swap combinations without
    // meeting each other's old one.
    unregisterAll();
    Refusals refusals;
    for (const auto &[action, combo] : combos) {
        const Expected<void, HotkeyError> registered = registerHotkey(combo, action);
        if (!registered) {
            refusals.insert(action, registered.error());
            qCWarning(lcHotkeys, "Could not register %s for %s", qUtf8Printable(combo.displayString()),
                qUtf8Printable(hotkeyActionName(action)));
        }
    }
    setRefusals(refusals);
    return refusals;
}

void GlobalHotkeyManager::unregisterHotkey(HotkeyAction action)
{
    // remove() is true only for a held shortcut, so ungrab() is called just for grabs that
    // succeeded.
    if (m_registered.remove(action))
        m_grabber.ungrab(quint32(action));
}

void GlobalHotkeyManager::unregisterAll()
{
    // keys() returns a copy, which lets the loop remove entries from the hash.
    for (HotkeyAction action : m_registered.keys())
        unregisterHotkey(action);
}

void GlobalHotkeyManager::dispatch(quint32 id)
{
    // The number is checked before the cast, so no HotkeyAction outside the two enumerators
    // arises.
    if (id != quint32(HotkeyAction::toggleLauncher) && id != quint32(HotkeyAction::captureSelection))
        return;
    const auto action = HotkeyAction(id);
    if (!m_registered.contains(action))
        return;
    if (onTrigger)
        onTrigger(action);
}

void GlobalHotkeyManager::lose(quint32 id, qint32 status)
{
    if (id != quint32(HotkeyAction::toggleLauncher) && id != quint32(HotkeyAction::captureSelection))
        return;
    const auto action = HotkeyAction(id);
    if (!m_registered.remove(action))
        return;
    qCWarning(lcHotkeys, "Lost the shortcut for %s: the desktop refused it when it was grabbed again (status %d)",
        qUtf8Printable(hotkeyActionName(action)), int(status));
    // Works on a copy, because setRefusals() compares the new set with the kept one to decide
    // whether to signal.
    Refusals refusals = m_refusals;
    refusals.insert(action, HotkeyError::registrationFailed(status));
    setRefusals(refusals);
}

void GlobalHotkeyManager::clearRefusals()
{
    setRefusals({});
}

void GlobalHotkeyManager::setRefusals(const Refusals &refusals)
{
    if (refusals == m_refusals)
        return;
    m_refusals = refusals;
    emit refusalsChanged();
}
