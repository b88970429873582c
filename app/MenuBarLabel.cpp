/*
 * Puts an icon with a menu and a help text in the system tray. The constructor builds the menu,
 * show() creates the icon on the first call that finds a tray, and setShortcuts() may come before
 * or after that, since the shortcuts are stored here. Menu entries act through the callbacks or
 * the coordinator.
 */
#include "app/MenuBarLabel.h"

#include "app/AppCoordinator.h"
#include "core/AppSettings.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"
#include "resources/SymbolTable.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

QString statusItemHelpText(const KeyCombo &launcher, const KeyCombo &capture)
{
    return MenuBarLabel::tr("%1\nQuick Insert: %2\nCapture selection: %3")
        .arg(AppIdentity::appName, launcher.displayString(), capture.displayString());
}

MenuBarLabel::MenuBarLabel(AppCoordinator *coordinator, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_launcher(AppSettings::defaultLauncherHotkey())
    , m_capture(AppSettings::defaultCaptureHotkey())
{
    // Until the tray window lands, the icon's menu carries its main entries.
    m_menu = std::make_unique<QMenu>();
    // The callback is looked up at the click, so it can be set after construction; while it is
    // unset the entry does nothing.
    m_menu->addAction(tr("Quick Insert"), this, [this] {
        if (onShowPanel)
            onShowPanel(false);
    });
    m_menu->addAction(tr("Scratchpad"), this, [this] {
        if (onShowPanel)
            onShowPanel(true);
    });
    // The toast of a stopped paste sends the user here for its text.
    m_pasteStoppedSection = m_menu->addSection(tr("Paste stopped"));
    m_copyStoppedPaste = m_menu->addAction(tr("Copy text"), this, [this] {
        if (m_coordinator)
            m_coordinator->retryInterruptedPaste();
    });
    m_menu->addSeparator();
    m_menu->addAction(tr("Settings…"), this, [this] {
        if (onShowSettings)
            onShowSettings();
    });
    m_menu->addAction(tr("Quit Quorvelle"), this, [this] {
        if (onQuit)
            onQuit();
    });
    // The signal reports later changes; a paste stopped before this point is picked up by the
    // direct call below.
    if (m_coordinator)
        connect(&m_coordinator->requests(), &WindowRequests::interruptedPasteChanged, this,
            &MenuBarLabel::showStoppedPaste);
    showStoppedPaste();
}

void MenuBarLabel::showStoppedPaste()
{
    const bool stopped = m_coordinator && m_coordinator->requests().interruptedPaste().has_value();
    m_pasteStoppedSection->setVisible(stopped);
    m_copyStoppedPaste->setVisible(stopped);
}

// Defined here, where QMenu and QSystemTrayIcon are complete types, which their unique_ptr needs
// to delete them.
MenuBarLabel::~MenuBarLabel() = default;

bool MenuBarLabel::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcLaunch, "No system tray is available");
        if (m_coordinator)
            m_coordinator->openWelcome();
        return false;
    }
    if (!m_tray) {
        m_tray = std::make_unique<QSystemTrayIcon>(SymbolTable::icon(symbol));
        // The icon does not take ownership of the menu, so m_menu has to outlive m_tray.
        m_tray->setContextMenu(m_menu.get());
        m_tray->setToolTip(helpText());
    }
    m_tray->show();
    return true;
}

void MenuBarLabel::setShortcuts(const KeyCombo &launcher, const KeyCombo &capture)
{
    m_launcher = launcher;
    m_capture = capture;
    // Before the icon exists the shortcuts are just kept; show() builds the help text from them.
    if (m_tray && m_tray->toolTip() != helpText())
        m_tray->setToolTip(helpText());
}

QString MenuBarLabel::helpText() const
{
    return statusItemHelpText(m_launcher, m_capture);
}
