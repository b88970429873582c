#pragma once

#include "core/KeyCombo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class AppCoordinator;
class DirectPasteMonitor;
class QAction;
class QMenu;
class QSystemTrayIcon;
class TrayPopup;
class TrayWindowModel;
class TrayWindowView;

// The help text of the tray icon: the application name, then the two shortcuts.
QString statusItemHelpText(const KeyCombo &launcher, const KeyCombo &capture);

// The application's icon in the system tray, with its help text. A click opens the tray window
// in a popup at the icon; hosts that only show a menu get the same actions as the icon's menu.
// When the desktop has no tray at launch the welcome window opens instead, and the icon appears
// as soon as a tray does.
class MenuBarLabel : public QObject
{
    Q_OBJECT
public:
    // How often a missing tray is looked for again.
    static constexpr int trayPollMilliseconds = 2000;

    explicit MenuBarLabel(
        AppCoordinator *coordinator, DirectPasteMonitor *directPaste = nullptr, QObject *parent = nullptr);
    ~MenuBarLabel() override;

    static inline const QString symbol = QStringLiteral("rectangle.on.rectangle.angled");

    // Shows the icon; false when there is no tray yet (the welcome window is asked for then).
    bool show();
    // Rebuilds the help text when a shortcut changed; written only when it differs.
    void setShortcuts(const KeyCombo &launcher, const KeyCombo &capture);
    QString helpText() const;

    // What the tray window's entries do beyond the coordinator: the panel in one of its two
    // modes, and quit through the delegate's terminate path.
    std::function<void(bool scratchpad)> onShowPanel;
    std::function<void()> onShowSettings;
    std::function<void()> onQuit;

    QSystemTrayIcon *trayIcon() const { return m_tray.get(); }
    QMenu *menu() const { return m_menu.get(); }
    TrayWindowModel *trayModel() const { return m_model.get(); }
    TrayPopup *popup() const { return m_popup.get(); }
    TrayWindowView *trayView() const { return m_view; }
    // The tray was clicked (or its item activated).
    void activate();

private:
    void makeIcon();
    void buildMenu();
    void refreshMenu();
    void lookForTray();

    AppCoordinator *m_coordinator;
    DirectPasteMonitor *m_directPaste;
    KeyCombo m_launcher;
    KeyCombo m_capture;
    std::unique_ptr<TrayWindowModel> m_model;
    std::unique_ptr<TrayPopup> m_popup;
    TrayWindowView *m_view = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_stoppedSection = nullptr;
    QAction *m_copyStopped = nullptr;
    QHash<int, QAction *> m_moreActions;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    QTimer m_trayPoll;
};
