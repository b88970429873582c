/*
 * Edits the two shortcuts in the settings and decides when the global hot keys are released and
 * taken back around a recording. Recorders report through `recordingChanged`, and the model asks
 * them to stop with `stopRecordingRequested`; they are expected to report back during that signal.
 * The set `m_recording` is the shared state: its first entry releases the hot keys, and its
 * becoming empty takes them back, except while one recording replaces another.
 */
#include "app/ShortcutsSettingsModel.h"

#include "core/AppSettings.h"

ShortcutsSettingsModel::ShortcutsSettingsModel(AppSettings &settings, Hotkeys hotkeys, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_hotkeys(std::move(hotkeys))
{
    connect(&m_settings, &AppSettings::launcherHotkeyChanged, this, &ShortcutsSettingsModel::changed);
    connect(&m_settings, &AppSettings::captureHotkeyChanged, this, &ShortcutsSettingsModel::changed);
}

ShortcutsSettingsModel::~ShortcutsSettingsModel()
{
    // A recording cut off by the window going away still gives the hot keys back.
    if (!m_recording.isEmpty() && m_hotkeys.registerAll) {
        // Cleared first, so anything that asks during `registerAll` already sees that no recording
        // is under way.
        m_recording.clear();
        m_hotkeys.registerAll();
    }
}

bool ShortcutsSettingsModel::isAtDefaults(const KeyCombo &launcher, const KeyCombo &capture)
{
    return launcher == AppSettings::defaultLauncherHotkey() && capture == AppSettings::defaultCaptureHotkey();
}

bool ShortcutsSettingsModel::isAtDefaults() const
{
    return isAtDefaults(m_settings.launcherHotkey(), m_settings.captureHotkey());
}

void ShortcutsSettingsModel::restoreDefaults()
{
    // Must come before the writes: ending a recording can register the hot keys with the old
    // combinations, and the call further down then registers the defaults over them.
    stopAllRecordings();
    m_settings.setLauncherHotkey(AppSettings::defaultLauncherHotkey());
    m_settings.setCaptureHotkey(AppSettings::defaultCaptureHotkey());
    if (m_hotkeys.registerAll)
        m_hotkeys.registerAll();
    // Sent even if neither setter reported a change, and after registering, so views read the
    // refusals of the new attempt.
    emit changed();
}

KeyCombo ShortcutsSettingsModel::combo(HotkeyAction action) const
{
    return action == HotkeyAction::toggleLauncher ? m_settings.launcherHotkey() : m_settings.captureHotkey();
}

void ShortcutsSettingsModel::setCombo(HotkeyAction action, const KeyCombo &combo)
{
    // Only stores the combination. Registering it is left to `recordingChanged`, which does so
    // when the last recording ends.
    if (action == HotkeyAction::toggleLauncher)
        m_settings.setLauncherHotkey(combo);
    else
        m_settings.setCaptureHotkey(combo);
}

std::optional<QString> ShortcutsSettingsModel::refusalText(HotkeyAction action) const
{
    if (!m_hotkeys.refusals)
        return std::nullopt;
    // The result is kept in a local because the iterator points into it and must not outlive it.
    const GlobalHotkeyManager::Refusals refusals = m_hotkeys.refusals();
    const auto it = refusals.constFind(action);
    if (it == refusals.cend())
        return std::nullopt;
    return it->message();
}

void ShortcutsSettingsModel::recordingChanged(HotkeyAction action, bool recording)
{
    if (recording) {
        // A repeated start report is ignored; otherwise the recorder would be listed among the
        // others and be asked to stop itself.
        if (m_recording.contains(action))
            return;
        // A copy, because a recorder that stops during the loop removes itself from `m_recording`.
        const QSet<HotkeyAction> others = m_recording;
        m_switching = true;
        for (HotkeyAction other : others)
            emit stopRecordingRequested(other);
        m_switching = false;
        // A recorder that did not stop when asked is no longer counted: its end must not be
        // waited for.
        m_recording.clear();
        m_recording.insert(action);
        // Example: the launcher starts with the set empty, so the hot keys are released. Capture
        // then starts with `others` holding the launcher; the launcher's stop empties the set but
        // `m_switching` holds back registering, and nothing is released twice. When capture ends,
        // the set is empty again and the hot keys are registered once.
        if (others.isEmpty() && m_hotkeys.unregisterAll)
            m_hotkeys.unregisterAll();
        return;
    }
    // A stop from a recorder no longer counted ends here, so a late or doubled report cannot
    // register the hot keys while another recorder is active.
    if (!m_recording.remove(action))
        return;
    if (m_recording.isEmpty() && !m_switching && m_hotkeys.registerAll)
        m_hotkeys.registerAll();
}

void ShortcutsSettingsModel::stopAllRecordings()
{
    // Recorders that answer shrink `m_recording` during the loop, hence the copy. The last answer
    // registers the hot keys through `recordingChanged`, leaving the set empty, so the block below
    // acts only when some recorder did not answer.
    const QSet<HotkeyAction> recording = m_recording;
    for (HotkeyAction action : recording)
        emit stopRecordingRequested(action);
    // Whatever a recorder did with the request, recording is over.
    if (!m_recording.isEmpty()) {
        m_recording.clear();
        if (m_hotkeys.registerAll)
            m_hotkeys.registerAll();
    }
}

void ShortcutsSettingsModel::refusalsChanged()
{
    // Nothing is cached: views that read again get the current refusals through `refusalText`.
    emit changed();
}

QString ShortcutsSettingsModel::title(HotkeyAction action)
{
    return action == HotkeyAction::toggleLauncher ? QStringLiteral("Quick Insert launcher")
                                                  : QStringLiteral("Capture selection");
}

QString ShortcutsSettingsModel::footer()
{
    return tr("If the desktop already uses a shortcut, it may take it without telling Quorvelle. Pick a different "
              "one if a shortcut does nothing.");
}

QString ShortcutsSettingsModel::restoreDefaultsTitle()
{
    return tr("Restore defaults");
}
