#pragma once

#include "core/KeyCombo.h"
#include "services/GlobalHotkeyManager.h"
#include "services/HotkeyAction.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class AppSettings;

// What the Shortcuts settings tab shows and does: the two shortcuts, their refusals, "Restore
// defaults" and the recording cycle. While any recorder records the global hot keys are let go,
// so that the pressed keys reach the recorder; they are taken again only once no recorder
// records any more.
class ShortcutsSettingsModel : public QObject
{
    Q_OBJECT
public:
    struct Hotkeys
    {
        // Takes both shortcuts again from the settings.
        std::function<void()> registerAll;
        // Lets both go until the next `registerAll`.
        std::function<void()> unregisterAll;
        // The shortcuts the desktop refused.
        std::function<GlobalHotkeyManager::Refusals()> refusals;
    };

    ShortcutsSettingsModel(AppSettings &settings, Hotkeys hotkeys, QObject *parent = nullptr);
    ~ShortcutsSettingsModel() override;

    static constexpr std::array<HotkeyAction, 2> actions {HotkeyAction::toggleLauncher, HotkeyAction::captureSelection};

    // All six parts equal to the defaults, labels as exact texts.
    static bool isAtDefaults(const KeyCombo &launcher, const KeyCombo &capture);
    bool isAtDefaults() const;
    // Writes both defaults (each stored, changed or not), then registers both again. A recording
    // under way ends first.
    void restoreDefaults();

    KeyCombo combo(HotkeyAction action) const;
    // A recorded combination, stored at once.
    void setCombo(HotkeyAction action, const KeyCombo &combo);
    // The notice under the action's row while the desktop refuses its shortcut.
    std::optional<QString> refusalText(HotkeyAction action) const;

    // A recorder's report. Starting one asks the other to stop first (`stopRecordingRequested`),
    // without taking the hot keys back in between.
    void recordingChanged(HotkeyAction action, bool recording);
    bool isRecording(HotkeyAction action) const { return m_recording.contains(action); }
    bool isAnyRecording() const { return !m_recording.isEmpty(); }
    // Ends every recording; the window calls it when it closes.
    void stopAllRecordings();

    // For the coordinator's signal that the refusals changed.
    void refusalsChanged();

    // Row titles, shown verbatim.
    static QString title(HotkeyAction action);
    static QString footer();
    static QString restoreDefaultsTitle();

signals:
    void changed();
    // The recorder of that action is to stop now.
    void stopRecordingRequested(HotkeyAction action);

private:
    AppSettings &m_settings;
    Hotkeys m_hotkeys;
    QSet<HotkeyAction> m_recording;
    // Set while a new recording stops the other: that stop must not register.
    bool m_switching = false;
};
