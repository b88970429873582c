#pragma once

#include "app/LaunchPresentation.h"

#include <QObject>
#include <QProcessEnvironment>

#include <functional>
#include <memory>
#include <optional>

class AppCoordinator;
class AppSettings;
class DirectPasteMonitor;
class FeedUpdateService;
class PasteboardBorrower;
struct X11Desktop;
class MenuBarLabel;
class QSettings;
class QTemporaryDir;
class QUrl;
class TaskbarPolicy;
class UpdateService;

// Builds the whole object graph of the running application, runs the two launch checks, decides
// what is presented when launching finishes, answers reopen and Services requests and carries
// the quit path (the user's quit asks when saving fails; a termination signal never asks).
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Builds everything. Answers the exit status when the launch has to stop (after its alert).
    std::optional<int> build();
    bool isBuilt() const { return m_coordinator != nullptr; }

    // Starts what a running application does (nothing in a test run).
    void finishLaunching();
    LaunchPresentation launchPresentation() const;

    // The user's quit: saves, and asks whether to keep running when that fails. True: quit now.
    bool terminateReply();
    using AskKeepOpen = std::function<bool()>;
    // Replaceable for tests: true keeps the application open.
    AskKeepOpen askKeepOpen;
    // Saves, then leaves the event loop; used by the quit entries.
    void requestQuit();
    // A termination signal (logout, kill): saves without asking; a failed save is logged at
    // fault level and ends the process with status 1.
    void quitForSignal(int signalNumber);
    // What quitForSignal hands to the event loop; replaceable for tests.
    std::function<void(int status)> exitEventLoop;

    // A second launch (or a click on the application in a launcher) while running. Answers
    // whether the platform's own handling should go on (true only when windows are showing).
    bool shouldHandleReopen(bool hasVisibleWindows);
    void handleReopen();
    void handleServicesSelection(const QString &text);

    AppCoordinator *coordinator() const { return m_coordinator.get(); }
    MenuBarLabel *menuBarLabel() const { return m_menuBarLabel.get(); }
    QSettings *appDefaults() const { return m_appDefaults.get(); }

    AppSettings *settings() const { return m_settings.get(); }
    // Whether direct paste is possible, for the windows that show it.
    DirectPasteMonitor *directPaste() const { return m_directPaste.get(); }

    // The user's preferences file.
    static QString preferencesFile();
    // QUORVELLE_INBOX or the inbox in the support folder; in a test run without the variable, a
    // private folder of its own (`testInbox`).
    static QString makeInboxDirectory(bool isTestRun, const QProcessEnvironment &environment, const QString &testInbox);
    // The feed service when the build names a feed (never in a test run), else the inactive one.
    static std::unique_ptr<UpdateService> makeUpdateService(
        bool isTestRun, const QUrl &feedAddress, QSettings *preferences);

    // The welcome window, opened through the coordinator's router.
    static void registerWelcomeWindow(AppCoordinator &coordinator);

private:
    void commitOpenEdits();
    int libraryUnavailable(const QString &errorDescription);

    std::unique_ptr<QTemporaryDir> m_isolatedDefaults;
    std::unique_ptr<QSettings> m_appDefaults;
    std::unique_ptr<QTemporaryDir> m_testInbox;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<UpdateService> m_updates;
    // m_updates when it checks a feed; started when launching finishes.
    FeedUpdateService *m_liveUpdates = nullptr;
    // The desktop, its direct-paste monitor and the clipboard borrowers outlive the coordinator,
    // whose services use them.
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<DirectPasteMonitor> m_directPaste;
    std::unique_ptr<PasteboardBorrower> m_borrower;
    std::unique_ptr<PasteboardBorrower> m_primaryBorrower;
    std::unique_ptr<AppCoordinator> m_coordinator;
    std::unique_ptr<MenuBarLabel> m_menuBarLabel;
    std::unique_ptr<TaskbarPolicy> m_taskbar;
};
