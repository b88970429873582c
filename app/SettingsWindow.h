#pragma once

#include "app/CommandLineSettingsModel.h"
#include "app/SettingsWindowModel.h"
#include "app/ShortcutsSettingsModel.h"
#include "services/DirectPasteMonitor.h"
#include "services/HotkeyAction.h"

#include <QHash>
#include <QWidget>

#include <optional>

class AppSettings;
class HotkeyRecorderView;
class InsertionSettingsModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

// The settings window: five tabs over the settings models. It writes every change through at
// once and reports problems in the row concerned; each control shows its model's value again
// after the model changes and right after the user's own edit, so it never holds a value of its
// own. The direct-paste status is watched while the window shows.
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    struct Dependencies
    {
        SettingsWindowModel::Dependencies general;
        ShortcutsSettingsModel::Hotkeys hotkeys;
        CLIInstaller installer;
        CommandLineSettingsModel::CopyText copyText;
    };

    explicit SettingsWindow(Dependencies dependencies, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    enum class Tab { general, shortcuts, insertion, permissions, commandLine };
    void showTab(Tab tab);
    Tab currentTab() const;

    SettingsWindowModel &general() { return *m_general; }
    ShortcutsSettingsModel &shortcuts() { return *m_shortcuts; }
    InsertionSettingsModel &insertion() { return *m_insertion; }
    CommandLineSettingsModel &commandLine() { return *m_commandLine; }
    HotkeyRecorderView *recorder(HotkeyAction action) const { return m_recorders.value(action); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makeGeneralTab();
    QWidget *makeShortcutsTab();
    QWidget *makeInsertionTab();
    QWidget *makePermissionsTab();
    QWidget *makeCommandLineTab();
    void fitToCurrentTab();
    void syncGeneral();
    void syncShortcuts();
    void syncInsertion();
    void syncPermissions();
    void syncCommandLine();

    SettingsWindowModel *m_general;
    ShortcutsSettingsModel *m_shortcuts;
    InsertionSettingsModel *m_insertion;
    CommandLineSettingsModel *m_commandLine;
    std::optional<DirectPasteMonitor::Watcher> m_directPasteWatch;

    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_showInTaskbar = nullptr;
    QCheckBox *m_showWelcome = nullptr;
    QComboBox *m_captureDestination = nullptr;
    QCheckBox *m_checksAutomatically = nullptr;
    QPushButton *m_checkNow = nullptr;
    QLabel *m_updateFooter = nullptr;
    QHash<HotkeyAction, HotkeyRecorderView *> m_recorders;
    QHash<HotkeyAction, QWidget *> m_refusals;
    QHash<HotkeyAction, QLabel *> m_refusalTexts;
    QPushButton *m_restoreDefaults = nullptr;
    QCheckBox *m_preserveClipboard = nullptr;
    QWidget *m_delayRow = nullptr;
    QLabel *m_delayTitle = nullptr;
    QLabel *m_delayValue = nullptr;
    QToolButton *m_delayDown = nullptr;
    QToolButton *m_delayUp = nullptr;
    QLabel *m_directPasteStatus = nullptr;
    QLabel *m_cliStatus = nullptr;
    QPushButton *m_cliAction = nullptr;
    QLabel *m_cliMessage = nullptr;
};
