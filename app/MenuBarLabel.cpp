#include "app/MenuBarLabel.h"

#include "app/AppCoordinator.h"
#include "app/TrayPopup.h"
#include "app/TrayWindowModel.h"
#include "app/TrayWindowView.h"
#include "core/AppSettings.h"
#include "hud/HUDController.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"
#include "resources/HelpPages.h"
#include "resources/SymbolTable.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

QString statusItemHelpText(const KeyCombo &launcher, const KeyCombo &capture)
{
    return MenuBarLabel::tr("%1\nQuick Insert: %2\nCapture selection: %3")
        .arg(AppIdentity::appName, launcher.displayString(), capture.displayString());
}

namespace {

QString forMenu(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void openPage(HelpPages::Page page)
{
    if (!HelpPages::open(page))
        qCWarning(lcLaunch).noquote() << "Could not open the page" << HelpPages::fileName(page);
}

} // namespace

MenuBarLabel::MenuBarLabel(AppCoordinator *coordinator, DirectPasteMonitor *directPaste, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_directPaste(directPaste)
    , m_launcher(AppSettings::defaultLauncherHotkey())
    , m_capture(AppSettings::defaultCaptureHotkey())
{
    TrayWindowModel::Sources sources;
    sources.directPaste = directPaste;
    if (m_coordinator) {
        sources.updates = m_coordinator->updates();
        sources.requests = &m_coordinator->requests();
        sources.scratchpad = m_coordinator->scratchpad();
        sources.settings = m_coordinator->settings();
    }
    QPointer<AppCoordinator> weak(m_coordinator);
    TrayWindowModel::Actions actions;
    actions.hidePopup = [this] {
        if (m_popup && m_popup->isVisible())
            m_popup->hide();
    };
    actions.showPanel = [this](bool scratchpad) {
        if (onShowPanel)
            onShowPanel(scratchpad);
    };
    actions.openLibrary = [weak] {
        if (weak)
            weak->openLibrary();
    };
    actions.openWelcome = [weak] {
        if (weak)
            weak->openWelcome();
    };
    actions.openSettings = [weak] {
        if (weak)
            weak->showWindow(WindowRouter::settingsWindowId,
                QStringLiteral("No window opener is registered, so the settings cannot open"));
    };
    actions.retryInterruptedPaste = [weak] {
        if (weak)
            weak->retryInterruptedPaste();
    };
    actions.copyScratchpadDraft = [weak] {
        if (weak)
            weak->copyScratchpadDraft();
    };
    actions.saveScratchpadAsSnippet = [weak](std::optional<TextSelection> selection) {
        if (weak)
            weak->saveScratchpadAsSnippet(selection);
    };
    actions.showUserGuide = [] { openPage(HelpPages::Page::userGuide); };
    actions.showPrivacy = [] { openPage(HelpPages::Page::privacy); };
    actions.showDirectPasteHelp = [] { openPage(HelpPages::Page::directPaste); };
    actions.quit = [this] {
        if (onQuit)
            onQuit();
    };
    m_model = std::make_unique<TrayWindowModel>(sources, std::move(actions));
    m_menu = std::make_unique<QMenu>();
    buildMenu();
    connect(m_model.get(), &TrayWindowModel::changed, this, &MenuBarLabel::refreshMenu);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarLabel::refreshMenu);
    refreshMenu();

    m_trayPoll.setInterval(trayPollMilliseconds);
    connect(&m_trayPoll, &QTimer::timeout, this, &MenuBarLabel::lookForTray);
}

MenuBarLabel::~MenuBarLabel()
{
    // The popup's view watches the model: it goes first.
    m_popup.reset();
}

void MenuBarLabel::buildMenu()
{
    // The fallback for hosts that show only a menu: the same actions as the tray window.
    TrayWindowModel *model = m_model.get();
    m_menu->addAction(forMenu(tr("Quick Insert")), model, &TrayWindowModel::quickInsert);
    m_menu->addAction(forMenu(tr("Scratchpad")), model, &TrayWindowModel::scratchpad);
    m_menu->addAction(forMenu(tr("Library")), model, &TrayWindowModel::library);
    // The toast of a stopped paste sends the user here for its text.
    m_stoppedSection = m_menu->addSection(forMenu(tr("Paste stopped")));
    m_copyStopped = m_menu->addAction(forMenu(tr("Copy text")), model, &TrayWindowModel::copyStoppedText);
    m_menu->addSeparator();
    for (const TrayWindowModel::MoreEntry &entry : model->moreEntries()) {
        if (entry.separatorBefore)
            m_menu->addSeparator();
        QAction *action = m_menu->addAction(forMenu(entry.text));
        if (!entry.symbol.isEmpty())
            action->setIcon(SymbolTable::icon(entry.symbol));
        const TrayWindowModel::MoreItem item = entry.item;
        connect(action, &QAction::triggered, model, [model, item] { model->trigger(item); });
        m_moreActions.insert(int(item), action);
    }
}

void MenuBarLabel::refreshMenu()
{
    const bool stopped = m_model->rows().contains(TrayWindowModel::Row::stoppedPaste);
    m_stoppedSection->setVisible(stopped);
    m_copyStopped->setVisible(stopped);
    for (const TrayWindowModel::MoreEntry &entry : m_model->moreEntries()) {
        if (QAction *action = m_moreActions.value(int(entry.item)))
            action->setEnabled(entry.enabled);
    }
}

void MenuBarLabel::makeIcon()
{
    m_tray = std::make_unique<QSystemTrayIcon>(SymbolTable::icon(symbol));
    m_tray->setContextMenu(m_menu.get());
    m_tray->setToolTip(helpText());
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            activate();
    });
}

bool MenuBarLabel::show()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qCInfo(lcLaunch, "No system tray is available");
        if (m_coordinator)
            m_coordinator->openWelcome();
        // A panel restarted or a desktop still starting: the icon goes there once it appears.
        m_trayPoll.start();
        return false;
    }
    m_trayPoll.stop();
    if (!m_tray)
        makeIcon();
    m_tray->show();
    return true;
}

void MenuBarLabel::lookForTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    qCInfo(lcLaunch, "A system tray appeared");
    m_trayPoll.stop();
    // An icon made before the tray existed never docks: make it again.
    m_tray.reset();
    makeIcon();
    m_tray->show();
}

void MenuBarLabel::activate()
{
    if (!m_popup) {
        m_view = new TrayWindowView(*m_model, m_coordinator ? m_coordinator->scratchpad() : nullptr, m_directPaste);
        m_popup = std::make_unique<TrayPopup>(m_view);
        TrayWindowModel *model = m_model.get();
        m_popup->onVisibleChanged = [model](bool visible) { model->setVisible(visible); };
    }
    m_popup->toggle(m_tray ? m_tray->geometry() : QRect());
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
