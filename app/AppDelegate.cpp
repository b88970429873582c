/*
 * Assembles the application's object graph and carries it from launch to quit. build() chooses the
 * preferences, opens the library, then wires the desktop, the clipboard borrowers and the services
 * into one coordinator; a failure on the way comes back as an exit status. finishLaunching()
 * belongs after a successful build(), because it shows the menu label and starts that coordinator.
 * The window factories registered during build() are stored by the router and do their work later,
 * when a window is wanted. Both quit paths commit open edits before saving and leave through
 * exitEventLoop, and a null m_coordinator marks a launch that has not got that far.
 */
#include "app/AppDelegate.h"

#include "app/AppCoordinator.h"
#include "app/AppVersion.h"
#include "app/FatalLaunchAlert.h"
#include "app/FeedUpdateService.h"
#include "app/InactiveUpdateService.h"
#include "app/LaunchLocation.h"
#include "app/MenuBarLabel.h"
#include "app/SettingsWindowFactory.h"
#include "app/TaskbarPolicy.h"
#include "app/WelcomeWindow.h"
#include "core/AppSettings.h"
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "hud/HUDRootView.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"
#include "kit/QuorvelleInbox.h"
#include "kit/TestRun.h"
#include "library/ClipboardReader.h"
#include "library/LibraryWindowView.h"
#include "library/SaveScratchpadSnippetSheet.h"
#include "library/SnippetEditorView.h"
#include "platform/x11/X11Desktop.h"
#include "resources/HelpPages.h"
#include "services/DirectPasteMonitor.h"
#include "services/GlobalHotkeyManager.h"
#include "services/KeystrokePoster.h"
#include "services/PasteboardBorrower.h"
#include "services/SelectionCaptureService.h"
#include "services/SnippetInsertionService.h"
#include "widgets/OnboardingModel.h"
#include "widgets/OnboardingView.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <csignal>
#include <cstdio>

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    // The default question runs a modal box and answers true for "Keep Open". Enter and Escape
    // both lead to that button, and a box closed without a clicked button counts as keeping open
    // too, so unsaved work is dropped only on an explicit click.
    askKeepOpen = [] {
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("Quorvelle"));
        box.setText(tr("Quorvelle could not save your changes"));
        box.setInformativeText(tr("Keep Quorvelle open to retry or copy the scratchpad draft."));
        QPushButton *keep = box.addButton(tr("Keep Open"), QMessageBox::RejectRole);
        box.addButton(tr("Quit Without Saving"), QMessageBox::DestructiveRole);
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        box.exec();
        return box.clickedButton() == keep || box.clickedButton() == nullptr;
    };
    exitEventLoop = [](int status) { QCoreApplication::exit(status); };
}

// The body runs before the members are destroyed, so the settings window goes while the
// coordinator, the settings and the direct-paste monitor it was given still exist. Deleting a null
// pointer does nothing, which covers a settings window that was never opened.
AppDelegate::~AppDelegate()
{
    // The settings window reports to the coordinator until it goes.
    if (m_coordinator)
        delete m_coordinator->router().window(WindowRouter::settingsWindowId);
}

QString AppDelegate::preferencesFile()
{
    // The generic location carries no organization or application name of its own, so the folder
    // is named here. With the usual Linux default this gives ~/.config, then the support folder,
    // then Quorvelle.conf.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + AppIdentity::supportFolderName + QStringLiteral("/Quorvelle.conf");
}

std::optional<int> AppDelegate::build()
{
    const bool isTestRun = TestRun::isRunningTests();

    // Preferences: a private folder of its own in a test run, starting empty and removed with
    // the delegate; the user's INI file otherwise, after the launch-location check.
    if (isTestRun) {
        m_isolatedDefaults = std::make_unique<QTemporaryDir>();
        if (!m_isolatedDefaults->isValid()) {
            std::fputs("Quorvelle could not create isolated preferences\n", stderr);
            return 1;
        }
        // The folder is declared before the QSettings in the class, so the QSettings is destroyed
        // first and writes its last changes while the folder is still there.
        m_appDefaults = std::make_unique<QSettings>(
            m_isolatedDefaults->filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    } else {
        // This check comes before the user's preferences are opened, so a refused launch leaves
        // that file alone as well. The alert's result becomes the exit status.
        if (LaunchLocation::check() != LaunchLocation::Verdict::ok) {
            qCCritical(lcLaunch, "Quorvelle runs from a temporary place or a read-only volume");
            return FatalLaunchAlert::present(FatalLaunchAlert::relocation(), std::nullopt);
        }
        m_appDefaults = std::make_unique<QSettings>(preferencesFile(), QSettings::IniFormat);
    }

    m_updates = makeUpdateService(isTestRun, AppVersion::updateFeedAddress(), m_appDefaults.get());
    // The cast gives null for the inactive service. finishLaunching() relies on that to start only
    // a service that checks a feed; ownership stays with m_updates.
    m_liveUpdates = qobject_cast<FeedUpdateService *>(m_updates.get());

    // The library. It is opened after the preferences, so that a launch from the wrong place
    // never touches it; a library that cannot be opened stops the launch and stays as it was.
    Expected<std::unique_ptr<ModelContainer>, StoreError> container = QuorvelleStore::makeContainer(isTestRun);
    if (!container)
        return libraryUnavailable(container.error().localizedDescription());

    m_settings = std::make_unique<AppSettings>(m_appDefaults.get());

    // The scratchpad works on the container's main context, the same one the library uses, so it
    // can be created only once the container is open. A failure here ends the launch just as a
    // failed open does.
    Expected<std::unique_ptr<ScratchpadController>, StoreError> scratchpad
        = ScratchpadController::create(container.value()->mainContext(), std::chrono::milliseconds(500));
    if (!scratchpad)
        return libraryUnavailable(scratchpad.error().localizedDescription());

    // The desktop's facilities; one clipboard borrower shared by capture and insertion.
    m_desktop = std::make_unique<X11Desktop>();
    m_borrower = std::make_unique<PasteboardBorrower>(m_desktop->clipboard);
    // Insertion alone receives this second borrower. Capture gets the shared clipboard borrower
    // and the desktop's selection facility instead.
    m_primaryBorrower = std::make_unique<PasteboardBorrower>(m_desktop->primary);
    m_directPaste = std::make_unique<DirectPasteMonitor>(m_desktop->trust);
    DirectPasteMonitor *directPaste = m_directPaste.get();
    // Capture, insertion and the coordinator all ask through this one check, so they share the
    // monitor's answer. The raw pointer stays valid because m_directPaste is declared before
    // m_coordinator and is therefore destroyed after it.
    const auto isTrusted = [directPaste] { return directPaste->check(); };
    const KeystrokePoster keystrokes = KeystrokePoster::live(m_desktop->keystrokes);

    SelectionCaptureService::Dependencies capture;
    capture.borrower = m_borrower.get();
    capture.keystrokes = keystrokes;
    capture.isTrusted = isTrusted;
    capture.windows = &m_desktop->windows;
    capture.selection = &m_desktop->selection;
    capture.input = &m_desktop->input;
    capture.scheduler = &Scheduler::live();

    SnippetInsertionService::Dependencies insertion;
    AppSettings *settings = m_settings.get();
    // A function rather than a copy of the values: the settings are read whenever the service
    // calls it, so a changed restore delay needs no rebuilt service.
    insertion.settings = [settings] {
        return InsertionSettings {settings->preserveClipboard(), settings->restoreDelayMilliseconds()};
    };
    insertion.borrower = m_borrower.get();
    insertion.primaryBorrower = m_primaryBorrower.get();
    insertion.keystrokes = keystrokes;
    insertion.isTrusted = isTrusted;
    insertion.windows = &m_desktop->windows;
    insertion.scheduler = &Scheduler::live();

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The private inbox is made only when a test run has not named one through the environment.
    // Being a member, the folder lasts as long as the delegate, not just until build() returns.
    if (isTestRun && environment.value(QuorvelleInbox::environmentKey).isEmpty())
        m_testInbox = std::make_unique<QTemporaryDir>();
    AppCoordinator::Dependencies dependencies;
    dependencies.inboxDirectory
        = makeInboxDirectory(isTestRun, environment, m_testInbox ? m_testInbox->path() : QString());
    dependencies.settings = m_settings.get();
    // Moving the unique_ptr changes the owner but not the container's address, so the main context
    // handed to the scratchpad above stays valid.
    dependencies.container = std::move(container.value());
    dependencies.updates = m_updates.get();
    dependencies.scratchpad = std::move(scratchpad.value());
    dependencies.hudModel = std::make_unique<HUDModel>();
    dependencies.hotkeys = std::make_unique<GlobalHotkeyManager>(m_desktop->hotkeys);
    dependencies.captureService = std::make_unique<SelectionCaptureService>(std::move(capture));
    dependencies.insertionService = std::make_unique<SnippetInsertionService>(std::move(insertion));
    dependencies.borrower = m_borrower.get();
    dependencies.windows = &m_desktop->windows;
    dependencies.isTrusted = isTrusted;
    dependencies.directPaste = m_directPaste.get();
    dependencies.screenCount = [] { return int(QGuiApplication::screens().size()); };
    dependencies.clickThrough = &m_desktop->clickThrough;
    // The panel calls this later, with the coordinator that owns both models. Commands go through
    // a QPointer, so one that arrives after the coordinator has gone is dropped instead of
    // reaching a dead object.
    dependencies.makePanelContent = [](AppCoordinator &coordinator) -> QWidget * {
        QPointer<AppCoordinator> weak(&coordinator);
        return new HUDRootView(*coordinator.hudModel(), *coordinator.scratchpad(), [weak](const HUDCommand &command) {
            if (weak)
                weak->perform(command);
        });
    };
    // From here isBuilt() is true and a termination signal takes the saving path. The
    // registrations below need the coordinator's router, so they cannot move above this line.
    m_coordinator = std::make_unique<AppCoordinator>(std::move(dependencies));
    registerWelcomeWindow(*m_coordinator);
    m_taskbar = std::make_unique<TaskbarPolicy>(*m_settings, m_desktop->taskbar);
    SettingsWindowFactory::registerWith(*m_coordinator, m_directPaste.get());
    PasteboardBorrower *borrower = m_borrower.get();
    m_coordinator->router().registerWindow(
        WindowRouter::libraryWindowId, [borrower](const WindowRouter::Services &services) -> QWidget * {
            // Without an open library there is nothing to show, and the router gets no window
            // back.
            if (!services.library)
                return nullptr;
            SnippetLibrary *library = services.library;
            // The template test loads the clipboard only when asked, through the shared borrower.
            const ClipboardReader readClipboard = [borrower](std::function<void(std::optional<QString>)> done) {
                // The callback is answered even without a borrower, so the editor is not left
                // waiting for a clipboard text.
                if (!borrower)
                    return done(std::nullopt);
                borrower->currentText(std::move(done));
            };
            auto *window = new LibraryWindowView(*library, services.requests, services.settings, nullptr,
                [library, readClipboard](Snippet *snippet, const QList<SnippetFolder *> &) -> QWidget * {
                    return new SnippetEditorView(snippet, *library, readClipboard);
                });
            WindowRequests *requests = services.requests;
            window->setScratchpadSheetFactory(
                [requests](QWidget *parent, const QString &, const QString &,
                    std::function<void(const QString &, const QString &)> save) -> QDialog * {
                    // The draft is fetched when the sheet is wanted, not when the window is made,
                    // and the strings passed in are ignored in its favour. With no pending draft
                    // no sheet is made. A draft implies that requests is not null, which the
                    // dereference below depends on.
                    const std::optional<ScratchpadSnippetDraft> draft
                        = requests ? requests->pendingScratchpadSnippet() : std::nullopt;
                    if (!draft)
                        return nullptr;
                    return new SaveScratchpadSnippetSheet(*draft, *requests, std::move(save), parent);
                });
            AppSettings *settings = services.settings;
            DirectPasteMonitor *directPaste = services.directPaste;
            window->setOnboardingSheetFactory([settings, directPaste](QWidget *parent) -> QDialog * {
                return new OnboardingView(
                    settings, directPaste, OnboardingModel::defaultSample(),
                    [] { HelpPages::open(HelpPages::Page::directPaste); }, parent);
            });
            return window;
        });
    // No status means the launch may go on to finishLaunching().
    return std::nullopt;
}

void AppDelegate::registerWelcomeWindow(AppCoordinator &coordinator)
{
    // The actions are kept by the welcome window, so each one checks this weak pointer at the
    // moment it is used and does nothing once the coordinator is gone.
    QPointer<AppCoordinator> weak(&coordinator);
    coordinator.router().registerWindow(WindowRouter::welcomeWindowId, [weak](const WindowRouter::Services &services) {
        WelcomeWindowModel::Actions actions;
        actions.hidePanel = [weak] {
            if (weak)
                weak->hud().hide();
        };
        actions.openLibrary = [weak] {
            if (weak)
                weak->openLibrary();
        };
        actions.openSettings = [weak] {
            if (weak)
                weak->showWindow(WindowRouter::settingsWindowId,
                    QStringLiteral("No window opener is registered, so the settings cannot open"));
        };
        return new WelcomeWindow(services.settings, services.requests, std::move(actions));
    });
}

std::unique_ptr<UpdateService> AppDelegate::makeUpdateService(
    bool isTestRun, const QUrl &feedAddress, QSettings *preferences)
{
    // A test run gets the inactive service even if the build names a feed, so tests make no update
    // requests.
    if (isTestRun || feedAddress.isEmpty())
        return std::make_unique<InactiveUpdateService>();
    FeedUpdateService::Dependencies dependencies;
    dependencies.feed = feedAddress;
    dependencies.currentVersion = AppVersion::current();
    dependencies.settings = preferences;
    return std::make_unique<FeedUpdateService>(std::move(dependencies));
}

QString AppDelegate::makeInboxDirectory(
    bool isTestRun, const QProcessEnvironment &environment, const QString &testInbox)
{
    // A non-empty variable wins in either kind of run, and a normal run without it still goes to
    // QuorvelleInbox. Only a test run with the variable unset or empty reaches testInbox.
    if (!isTestRun || !environment.value(QuorvelleInbox::environmentKey).isEmpty())
        return QuorvelleInbox::directory(environment);
    return testInbox;
}

int AppDelegate::libraryUnavailable(const QString &errorDescription)
{
    // A test run reports on stderr and returns 1 at once, since a modal alert would wait for
    // somebody to close it.
    if (TestRun::isRunningTests()) {
        std::fprintf(stderr, "Quorvelle could not open its data store: %s\n", qUtf8Printable(errorDescription));
        return 1;
    }
    qCCritical(lcLaunch, "Could not open the data store: %s", qUtf8Printable(errorDescription));
    const QString storeFile = QuorvelleStore::storeFile();
    return FatalLaunchAlert::present(FatalLaunchAlert::libraryUnavailable(errorDescription, storeFile), storeFile);
}

void AppDelegate::finishLaunching()
{
    // Leaving here in a test run means no menu label, no registered hot keys and no window at
    // launch. The coordinator check covers a build() that stopped early.
    if (TestRun::isRunningTests() || !m_coordinator)
        return;
    m_menuBarLabel = std::make_unique<MenuBarLabel>(m_coordinator.get(), m_directPaste.get());
    m_menuBarLabel->onQuit = [this] { requestQuit(); };
    m_menuBarLabel->onShowSettings
        = [this] { m_coordinator->showWindow(WindowRouter::settingsWindowId, QStringLiteral("No settings window")); };
    m_menuBarLabel->onShowPanel
        = [this](bool scratchpad) { m_coordinator->hud().show(scratchpad ? HUDMode::scratchpad : HUDMode::launcher); };
    m_menuBarLabel->setShortcuts(m_settings->launcherHotkey(), m_settings->captureHotkey());
    const auto refreshHelp
        = [this] { m_menuBarLabel->setShortcuts(m_settings->launcherHotkey(), m_settings->captureHotkey()); };
    // The label is the context object of both connections, so Qt drops them when it is destroyed
    // and refreshHelp cannot run on a missing label.
    connect(m_settings.get(), &AppSettings::launcherHotkeyChanged, m_menuBarLabel.get(), refreshHelp);
    connect(m_settings.get(), &AppSettings::captureHotkeyChanged, m_menuBarLabel.get(), refreshHelp);
    m_menuBarLabel->show();
    m_coordinator->start();
    if (m_liveUpdates)
        m_liveUpdates->start();
    // The window chosen for launch; until the windows exist, asking for one only logs.
    switch (launchPresentation()) {
    // The library window holds the factory for the onboarding sheet, so onboarding begins by
    // opening the library.
    case LaunchPresentation::onboarding:
        m_coordinator->openLibrary();
        break;
    case LaunchPresentation::welcome:
        m_coordinator->openWelcome();
        break;
    case LaunchPresentation::none:
        break;
    }
    qCInfo(lcLaunch, "Quorvelle is running");
}

// Answers none before build() has made the settings, so it can be asked at any time.
LaunchPresentation AppDelegate::launchPresentation() const
{
    if (!m_settings)
        return LaunchPresentation::none;
    return launchPresentationFor(
        TestRun::isRunningTests(), m_settings->hasCompletedOnboarding(), m_settings->showWelcomeAtLaunch());
}

void AppDelegate::commitOpenEdits()
{
    // Typed tags and a folder name being typed are in the editor until committed: they go into
    // the model before the final save.
    if (!m_coordinator)
        return;
    // The cast gives null when the router has no library window, and then there is nothing to
    // commit.
    if (auto *library
        = qobject_cast<LibraryWindowView *>(m_coordinator->router().window(WindowRouter::libraryWindowId)))
        library->commitPendingEdits();
}

// The edits are committed first because saveBeforeQuit() can save only what has reached the model.
// Without a coordinator there is nothing to save and the answer is true. If saving fails and
// askKeepOpen is unset, the quit goes ahead; if it is set and answers true, this returns false and
// the application stays open.
bool AppDelegate::terminateReply()
{
    commitOpenEdits();
    if (!m_coordinator || m_coordinator->saveBeforeQuit())
        return true;
    return !(askKeepOpen && askKeepOpen());
}

void AppDelegate::requestQuit()
{
    if (terminateReply())
        exitEventLoop(0);
}

// Nobody may be there to answer during a logout, so a failed save goes to the log and the exit
// status instead of a question. The commit still comes before the save, as in terminateReply().
void AppDelegate::quitForSignal(int signalNumber)
{
    if (!m_coordinator) {
        // The launch is still showing its alert: close it, which ends the launch.
        FatalLaunchAlert::dismissShowing();
        return;
    }
    qCInfo(lcLaunch, "Quitting on signal %d", signalNumber);
    commitOpenEdits();
    if (m_coordinator->saveBeforeQuit()) {
        exitEventLoop(0);
        return;
    }
    qCCritical(lcLaunch, "Quitting on signal %d without having saved", signalNumber);
    exitEventLoop(1);
}

// With windows showing it answers true and opens nothing. With none it opens the welcome window
// itself and answers false, so the caller has nothing left to raise. A test run answers false
// without opening anything.
bool AppDelegate::shouldHandleReopen(bool hasVisibleWindows)
{
    if (TestRun::isRunningTests())
        return false;
    if (hasVisibleWindows)
        return true;
    if (m_coordinator)
        m_coordinator->openWelcome();
    return false;
}

void AppDelegate::handleReopen()
{
    // Only the application's windows count: the tray icon's own embedded widget is a visible
    // top-level window too, and the popups and toasts are no windows to bring forward.
    const QList<QWidget *> visible = m_coordinator ? m_coordinator->router().visibleWindows() : QList<QWidget *>();
    qCInfo(lcLaunch, "Asked to reopen: %s",
        visible.isEmpty() ? "opening the welcome window" : "bringing the open windows forward");
    if (!shouldHandleReopen(!visible.isEmpty()))
        return;
    for (QWidget *window : std::as_const(visible)) {
        // Raising changes only the stacking order; activating also asks for the keyboard focus.
        // The windows are taken in list order, so the last one is asked for last.
        window->raise();
        window->activateWindow();
    }
}

void AppDelegate::handleServicesSelection(const QString &text)
{
    // Empty text is passed on as no value, so the coordinator sees a single form of "nothing
    // selected". Before the coordinator exists the request is dropped.
    if (m_coordinator)
        m_coordinator->captureServicesText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
}
