#pragma once

#include "core/KeyCombo.h"

#include <QObject>

#include <functional>
#include <memory>

class AppCoordinator;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The help text of the tray icon: the application name, then the two shortcuts.
QString statusItemHelpText(const KeyCombo &launcher, const KeyCombo &capture);

// The application's icon in the system tray, with its help text. When the desktop has no tray
// at launch, the welcome window opens instead.
class MenuBarLabel : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarLabel(AppCoordinator *coordinator, QObject *parent = nullptr);
    ~MenuBarLabel() override;

    static inline const QString symbol = QStringLiteral("rectangle.on.rectangle.angled");

    // Shows the icon; false when there is no tray (the welcome window is asked for then).
    bool show();
    // Rebuilds the help text when a shortcut changed; written only when it differs.
    void setShortcuts(const KeyCombo &launcher, const KeyCombo &capture);
    QString helpText() const;

    // The entries of the icon's menu, until the tray window takes their place: the panel in one
    // of its two modes, the text of a stopped paste (shown only while there is one), the settings
    // window, and quit.
    std::function<void(bool scratchpad)> onShowPanel;
    std::function<void()> onShowSettings;
    std::function<void()> onQuit;

    QSystemTrayIcon *trayIcon() const { return m_tray.get(); }
    QMenu *menu() const { return m_menu.get(); }

private:
    void showStoppedPaste();

    AppCoordinator *m_coordinator;
    KeyCombo m_launcher;
    KeyCombo m_capture;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_pasteStoppedSection = nullptr;
    QAction *m_copyStoppedPaste = nullptr;
    std::unique_ptr<QSystemTrayIcon> m_tray;
};
