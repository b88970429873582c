#include "app/MenuBarLabel.h"

#include "app/AppCoordinator.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"
#include "resources/SymbolTable.h"

#include <QMenu>
#include <QSystemTrayIcon>

QString statusItemHelpText(const KeyCombo &launcher, const KeyCombo &capture)
{
    return AppIdentity::appName + QStringLiteral("\nQuick Insert: ") + launcher.displayString()
        + QStringLiteral("\nCapture selection: ") + capture.displayString();
}

MenuBarLabel::MenuBarLabel(AppCoordinator *coordinator, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_launcher {49, KeyCombo::optionMask, QStringLiteral("Space")}
    , m_capture {8, KeyCombo::controlMask | KeyCombo::optionMask, QStringLiteral("C")}
{
}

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
        // Until the tray window lands, the icon's menu carries its main entries.
        m_menu = std::make_unique<QMenu>();
        m_menu->addAction(QStringLiteral("Quick Insert"), this, [this] {
            if (onShowPanel)
                onShowPanel(false);
        });
        m_menu->addAction(QStringLiteral("Scratchpad"), this, [this] {
            if (onShowPanel)
                onShowPanel(true);
        });
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Quit Quorvelle"), this, [this] {
            if (onQuit)
                onQuit();
        });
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
    if (m_tray && m_tray->toolTip() != helpText())
        m_tray->setToolTip(helpText());
}

QString MenuBarLabel::helpText() const
{
    return statusItemHelpText(m_launcher, m_capture);
}
