/*
 * Drives the application's top-level objects directly: requests, windows and toasts on
 * AppCoordinator, then start, quit and inbox choice on AppDelegate. Tests replace the closures
 * that would show a toast, save, ask the user or leave the event loop, and check what happened
 * through them. A delegate must be built before its coordinator is used, so those tests assert on
 * build() first. The last test also rewrites process-wide environment variables, which later tests
 * in the same process would see.
 */
#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/InactiveUpdateService.h"
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/ScratchpadNote.h"
#include "hud/HUDModel.h"
#include "kit/AppIdentity.h"
#include "services/DirectPasteMonitor.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The requests the coordinator hands out are the ones it writes, and the router hands the same
// object to every window.
TEST(AppCoordinator, TrackedValuesNotifyOnRealChangesAndDraftsOnEveryWrite)
{
    AppCoordinator coordinator({});
    WindowRequests &requests = coordinator.requests();
    EXPECT_EQ(coordinator.router().services().requests, &requests);
    QSignalSpy newSnippet(&requests, &WindowRequests::pendingNewSnippetChanged);
    QSignalSpy onboarding(&requests, &WindowRequests::isOnboardingRequestedChanged);
    QSignalSpy drafts(&requests, &WindowRequests::pendingScratchpadSnippetChanged);

    // Only the first write changes the value, so the two make one signal; writing false over the
    // initial false below makes none.
    requests.setPendingNewSnippet(true);
    requests.setPendingNewSnippet(true);
    requests.setOnboardingRequested(false);
    requests.setOnboardingRequested(true);
    const ScratchpadSnippetDraft draft {QUuid::createUuid(), QStringLiteral("body")};
    // Drafts are not compared: two equal writes and the reset to none give the 3 signals expected
    // below.
    requests.setPendingScratchpadSnippet(draft);
    requests.setPendingScratchpadSnippet(draft);
    requests.setPendingScratchpadSnippet(std::nullopt);

    EXPECT_EQ(newSnippet.count(), 1);
    EXPECT_EQ(onboarding.count(), 1);
    EXPECT_EQ(drafts.count(), 3);
    EXPECT_FALSE(requests.pendingScratchpadSnippet().has_value());
}

TEST(AppCoordinator, OpensWindowsThroughTheRouterWithoutActivatingUnderTests)
{
    AppCoordinator coordinator({});
    // Before a window can be made, opening only logs.
    coordinator.openLibrary();
    EXPECT_EQ(coordinator.router().window(QStringLiteral("library")), nullptr);

    // Each factory notes its id when it runs, so this counts constructions rather than openings.
    QStringList made;
    for (const QString &id : {QStringLiteral("library"), QStringLiteral("welcome")})
        coordinator.router().registerWindow(id, [&made, id](const WindowRouter::Services &) {
            made << id;
            return new QWidget;
        });
    coordinator.openLibrary();
    coordinator.openWelcome();
    coordinator.openLibrary();
    // Three openings, two entries: the second openLibrary() showed the window already made.
    EXPECT_EQ(made, (QStringList {QStringLiteral("library"), QStringLiteral("welcome")}));
    QWidget *library = coordinator.router().window(QStringLiteral("library"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    // Not activated under tests: the window did not take the focus.
    EXPECT_FALSE(library->isActiveWindow());
}

TEST(AppCoordinator, ToastsGoToTheInjectedSink)
{
    AppCoordinator coordinator({});
    QStringList shown;
    // Both arguments are joined with a bar, so one comparison checks the message and the symbol.
    coordinator.injectedToast
        = [&](const QString &message, const QString &symbol) { shown << message + u'|' + symbol; };
    coordinator.showToast(QStringLiteral("Added snippet"), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(shown, QStringList {QStringLiteral("Added snippet|checkmark.circle.fill")});
}

TEST(AppCoordinator, DrainSummaryCountsItemsInPlainWords)
{
    const QString ok = QStringLiteral("checkmark.circle.fill");
    const QString warn = QStringLiteral("exclamationmark.triangle.fill");
    struct Case
    {
        int imported, failed;
        std::optional<AppCoordinator::Toast> expected;
    };
    // The noun follows the count, so the rows cover none, one and several on either side: 1
    // imported and 2 failed gives "1 item" and still counts the failures. One failure is enough
    // for the warning symbol, and nothing at all gives no toast.
    const Case cases[] = {
        {0, 0, std::nullopt},
        {1, 0, AppCoordinator::Toast {QStringLiteral("Imported 1 item from the command line"), ok}},
        {2, 0, AppCoordinator::Toast {QStringLiteral("Imported 2 items from the command line"), ok}},
        {3, 1, AppCoordinator::Toast {QStringLiteral("Imported 3 items. 1 could not be imported."), warn}},
        {1, 2, AppCoordinator::Toast {QStringLiteral("Imported 1 item. 2 could not be imported."), warn}},
        {0, 1, AppCoordinator::Toast {QStringLiteral("1 pushed item could not be imported"), warn}},
        {0, 2, AppCoordinator::Toast {QStringLiteral("2 pushed items could not be imported"), warn}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppCoordinator::drainSummary(c.imported, c.failed), c.expected) << c.imported << "/" << c.failed;
}

// Turning automatic checks on is accepted but has no effect: the getter still answers false and no
// change is signalled.
TEST(InactiveUpdateService, NeverChecksAndNeverChanges)
{
    InactiveUpdateService updates;
    QSignalSpy changed(&updates, &UpdateService::changed);
    updates.setChecksAutomatically(true);
    updates.checkForUpdates();
    EXPECT_FALSE(updates.canCheckForUpdates());
    EXPECT_FALSE(updates.checksAutomatically());
    EXPECT_FALSE(updates.pendingUpdateVersion().has_value());
    EXPECT_EQ(changed.count(), 0);
}

TEST(AppDelegate, ATestRunBuildsWithIsolatedPreferencesAndPresentsNothing)
{
    AppDelegate delegate;
    // build() returns an error if there is one, so an empty result means success.
    ASSERT_FALSE(delegate.build().has_value());
    ASSERT_NE(delegate.coordinator(), nullptr);
    EXPECT_EQ(delegate.launchPresentation(), LaunchPresentation::none);
    // A separate, empty store, so this run's preferences are not the user's own.
    EXPECT_NE(delegate.appDefaults()->fileName(), AppDelegate::preferencesFile());
    EXPECT_TRUE(delegate.appDefaults()->allKeys().isEmpty());
    EXPECT_FALSE(delegate.coordinator()->updates()->canCheckForUpdates());
    // Reopening is not handled in a test run, with or without windows.
    EXPECT_FALSE(delegate.shouldHandleReopen(true));
    EXPECT_FALSE(delegate.shouldHandleReopen(false));
}

// Offscreen there is no X11 display: the desktop answers "no direct paste", and the panel hears it
// through the monitor the delegate builds over it.
TEST(AppDelegate, DirectPasteIsAskedThroughTheMonitorOverTheDesktop)
{
    AppDelegate delegate;
    ASSERT_FALSE(delegate.build().has_value());
    ASSERT_NE(delegate.directPaste(), nullptr);
    EXPECT_FALSE(delegate.directPaste()->isAvailable());
    // Set to true first, so that the false below can only come from hudWillShow() asking again.
    delegate.coordinator()->hudModel()->setPasteAvailable(true);
    (void)delegate.coordinator()->hudWillShow();
    EXPECT_FALSE(delegate.coordinator()->hudModel()->isPasteAvailable());
}

TEST(AppDelegate, ASignalQuitSavesWithoutAsking)
{
    AppDelegate delegate;
    ASSERT_FALSE(delegate.build().has_value());
    bool asked = false;
    delegate.askKeepOpen = [&] {
        asked = true;
        return true;
    };
    QList<int> exits;
    // Records the status instead of ending the event loop, so the test can go on after a quit.
    delegate.exitEventLoop = [&](int status) { exits << status; };
    // A draft typed within the autosave's delay is stored by the quit itself.
    ScratchpadController &scratchpad = *delegate.coordinator()->scratchpad();
    scratchpad.setText(QStringLiteral("typed just before the logout"));
    auto note = QuorvelleStore::scratchpadNote(delegate.coordinator()->container()->mainContext());
    ASSERT_TRUE(note.hasValue());
    // Proves the autosave has not run yet; otherwise the text found after the quit could have come
    // from it.
    EXPECT_NE(note.value()->text(), scratchpad.text());
    delegate.quitForSignal(15);
    EXPECT_EQ(note.value()->text(), QStringLiteral("typed just before the logout"));
    EXPECT_FALSE(delegate.coordinator()->container()->mainContext().hasChanges());
    // With nothing left to save, an ordinary quit asks nothing either and exits with 0.
    delegate.requestQuit();
    EXPECT_EQ(exits, (QList<int> {0, 0}));
    EXPECT_FALSE(asked);
}

} // namespace

namespace {

// The same failed save ends in three ways: kept open with no exit, status 0 when the user accepts
// the loss, and status 1 when a signal ends the run without a question.
TEST(AppDelegate, AFailedSaveAsksTheUserButASignalNeverAsks)
{
    AppDelegate delegate;
    ASSERT_FALSE(delegate.build().has_value());
    delegate.coordinator()->library()->saveMainContext = [] {
        return Expected<void, StoreError>(
            unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("disk full"))));
    };
    int asked = 0;
    bool keepOpen = true;
    // Captures `keepOpen` by reference: changing the variable later changes the user's answer.
    delegate.askKeepOpen = [&] {
        ++asked;
        return keepOpen;
    };
    QList<int> exits;
    delegate.exitEventLoop = [&](int status) { exits << status; };

    // "Keep Open": the application runs on with its unsaved state.
    delegate.requestQuit();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(exits.isEmpty());
    // "Quit Without Saving".
    keepOpen = false;
    delegate.requestQuit();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(exits, QList<int> {0});
    // A logout: no question, and the failure is not reported as success.
    delegate.quitForSignal(15);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(exits, (QList<int> {0, 1}));
}

} // namespace

namespace {

// Checks the choice twice, first on the function with made-up environments, then on built
// delegates that read the process's own. The variable wins whether or not this is a test run;
// without it a test run gets the private folder and a normal run the Inbox under the data folder.
TEST(AppDelegate, ChoosesTheInboxFromTheEnvironment)
{
    const QString privateInbox = QStringLiteral("/run/user/1000/private-inbox");
    QProcessEnvironment set;
    set.insert(QStringLiteral("QUORVELLE_INBOX"), QStringLiteral("/srv/pushes"));
    QProcessEnvironment empty;
    empty.insert(QStringLiteral("QUORVELLE_INBOX"), QString());
    empty.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/home/ada/.local/share"));
    // The data folder is read from the process too: give it the same home for this test.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/home/ada/.local/share");
    EXPECT_EQ(AppDelegate::makeInboxDirectory(true, set, privateInbox), QStringLiteral("/srv/pushes"));
    EXPECT_EQ(AppDelegate::makeInboxDirectory(false, set, privateInbox), QStringLiteral("/srv/pushes"));
    // A test run without the variable gets a private folder of its own.
    EXPECT_EQ(AppDelegate::makeInboxDirectory(true, empty, privateInbox), privateInbox);
    EXPECT_EQ(AppDelegate::makeInboxDirectory(false, empty, privateInbox),
        QStringLiteral("/home/ada/.local/share/Quorvelle/Inbox"));
    // Put back here so that the delegates built below do not run with the made-up home.
    qputenv("XDG_DATA_HOME", dataHome);

    // What the built application reads: the variable when it is set, else under a test run a
    // folder of its own that exists, never the user's.
    const QByteArray configured = qgetenv("QUORVELLE_INBOX");
    // The test environment has to set this variable itself; without it the test stops here, before
    // the variable is touched.
    ASSERT_FALSE(configured.isEmpty());
    {
        // Its own scope, so this delegate is gone before the variable is removed for the next one.
        AppDelegate delegate;
        ASSERT_FALSE(delegate.build().has_value());
        EXPECT_EQ(delegate.coordinator()->inboxDirectory(), QString::fromLocal8Bit(configured));
    }
    qunsetenv("QUORVELLE_INBOX");
    {
        AppDelegate delegate;
        ASSERT_FALSE(delegate.build().has_value());
        const QString inbox = delegate.coordinator()->inboxDirectory();
        EXPECT_FALSE(inbox.isEmpty());
        EXPECT_TRUE(QDir(inbox).exists()) << qPrintable(inbox);
        // The folder a normal run would use: a test run must not pick up what the user has pushed
        // there.
        EXPECT_NE(inbox, AppIdentity::applicationSupportDirectory() + QStringLiteral("/Inbox"));
    }
    qputenv("QUORVELLE_INBOX", configured);
}

} // namespace
