// The two global shortcuts and the capture they start, over recording fakes of the desktop.
#include "app/AppCoordinator.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "hud/HUDController.h"
#include "tests/support/AppHarness.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// SetUp puts an editor window in front and makes its process the owner of the selection, so a test
// that only sets the selected text gets a plain successful capture. The coordinator is built but
// not started: no shortcut is grabbed until a test calls start, which lets tests change settings
// or fakes beforehand.
class HotkeysAndCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // An INI file in the temporary folder keeps the tests away from the user's own
        // preferences, and each test begins with an empty one.
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        // capturedBodies reads the inbox folder, so captures have to be sent there to be seen.
        settings->setCaptureDestination(CaptureDestination::inbox);
        FrontWindow front;
        front.window = 0x400001;
        front.focus = 0x400002;
        front.pid = 4242;
        front.name = QStringLiteral("Text Editor");
        front.desktopId = QStringLiteral("org.example.Editor");
        windows.front = front;
        // The same process id as the front window: the selected text counts as the editor's own. A
        // test that sets another owner makes the capture fall back to a copy keystroke.
        selection.owner = 4242;

        AppHarness::Parts parts;
        parts.settings = settings.get();
        parts.hotkeys = true;
        parts.capture = true;
        parts.windows = true;
        parts.toastSymbols = true;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // coordinator without checking it for null.
        ASSERT_NE(harness.build(std::move(parts)), nullptr);
    }

    // Gives the texts stored in the inbox. The list is also empty when the folder cannot be
    // fetched or does not exist yet, so an empty result means only that no captured text was
    // found.
    QStringList capturedBodies()
    {
        QStringList bodies;
        // This local hides the fixture's temporary directory of the same name.
        const auto folder = QuorvelleStore::inboxFolder(coordinator->container()->mainContext());
        if (folder.hasValue() && folder.value())
            for (const Snippet *snippet : folder.value()->snippets())
                bodies << snippet->body();
        return bodies;
    }

    // Members are destroyed in reverse order, and the order here relies on it: the harness goes
    // before the settings it was given by raw pointer, those go before the QSettings they write
    // through, and the directory is removed last.
    QTemporaryDir folder;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    AppHarness harness;
    // Short names for the harness's own parts. They must stay declared after the harness, since
    // they bind to its members. The coordinator is a reference to the owning pointer, so it sees
    // the object that build puts there later.
    ManualScheduler &scheduler = harness.scheduler;
    FakeHotkeyGrabber &grabber = harness.grabber;
    FakeClipboardPort &clipboard = harness.clipboard;
    FakeKeystrokeSink &keys = harness.keys;
    FakeFrontWindowProvider &windows = harness.windows;
    FakeSelectionSource &selection = harness.selection;
    FakeInputActivity &input = harness.input;
    bool &trusted = harness.trusted;
    std::unique_ptr<AppCoordinator> &coordinator = harness.coordinator;
    // Each recorded toast reads as the message, a bar and the symbol name.
    QStringList &toasts = harness.toasts;
};

TEST_F(HotkeysAndCapture, BothShortcutsAreGrabbedAndARefusalIsKeptPerAction)
{
    // The spy is in place before start, so the zero below also covers the first registration pass:
    // a pass that leaves the refusals unchanged emits nothing.
    QSignalSpy errorsChanged(coordinator.get(), &AppCoordinator::hotkeyErrorsChanged);
    coordinator->start();
    // Grabs are kept under a number for each action, 1 for the launcher and 2 for the capture. The
    // value is the key code paired with the modifier mask, here key 49 with option.
    EXPECT_EQ(grabber.grabs.value(1), qMakePair(quint32(49), quint32(KeyCombo::optionMask)));
    EXPECT_EQ(grabber.grabs.value(2), qMakePair(quint32(8), quint32(KeyCombo::controlMask | KeyCombo::optionMask)));
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
    EXPECT_EQ(errorsChanged.count(), 0);

    // The same pass again changes nothing observers see.
    coordinator->registerHotkeys();
    EXPECT_EQ(errorsChanged.count(), 0);

    // The desktop holds the capture combination: only that action is refused.
    grabber.heldElsewhere.insert({8, KeyCombo::controlMask | KeyCombo::optionMask});
    const auto refused = coordinator->registerHotkeys();
    EXPECT_EQ(refused.keys(), QList<HotkeyAction> {HotkeyAction::captureSelection});
    EXPECT_EQ(coordinator->hotkeyErrors(), refused);
    EXPECT_TRUE(grabber.grabs.contains(1));
    // The grab made by the earlier pass is gone too, so a refused action does not keep its old
    // registration.
    EXPECT_FALSE(grabber.grabs.contains(2));
    EXPECT_EQ(errorsChanged.count(), 1);

    // While a shortcut is recorded both are released.
    coordinator->unregisterHotkeys();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    // Releasing the grabs leaves the recorded refusals alone; only a new pass or start replaces
    // them.
    EXPECT_EQ(coordinator->hotkeyErrors(), refused);

    // Without global shortcuts nothing is grabbed and nothing is refused.
    coordinator->start(false);
    // The capture combination is still held elsewhere at this point, so the empty refusals come
    // from not trying to grab, not from the combination having become free.
    EXPECT_TRUE(grabber.grabs.isEmpty());
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
}

// A shortcut changed in the settings (the settings window writes it there) is grabbed at once,
// through the same registration pass; before start nothing is grabbed.
TEST_F(HotkeysAndCapture, ShortcutsFollowTheSettings)
{
    // As the names of these two show, commandMask stands for Ctrl and controlMask for Super.
    const KeyCombo ctrlShiftK {40, KeyCombo::commandMask | KeyCombo::shiftMask, QStringLiteral("K")};
    const KeyCombo superF5 {96, KeyCombo::controlMask, QStringLiteral("F5")};
    settings->setLauncherHotkey(ctrlShiftK);
    EXPECT_TRUE(grabber.grabs.isEmpty());

    coordinator->start();
    EXPECT_EQ(grabber.grabs.value(1), qMakePair(ctrlShiftK.keyCode, ctrlShiftK.carbonModifiers));
    QSignalSpy errorsChanged(coordinator.get(), &AppCoordinator::hotkeyErrorsChanged);

    settings->setLauncherHotkey(AppSettings::defaultLauncherHotkey());
    EXPECT_EQ(grabber.grabs.value(1), qMakePair(quint32(49), quint32(KeyCombo::optionMask)));
    grabber.press(49, KeyCombo::optionMask);
    EXPECT_TRUE(coordinator->hud().isVisible());
    // The shortcut toggles, so the panel must be closed before the next check. If it were still
    // open, an old combination that wrongly fired would hide it and the check would pass.
    coordinator->hud().hide();
    // The old combination no longer fires.
    grabber.press(ctrlShiftK.keyCode, ctrlShiftK.carbonModifiers);
    EXPECT_FALSE(coordinator->hud().isVisible());

    // A capture shortcut the desktop holds is refused for that action alone.
    grabber.heldElsewhere.insert({superF5.keyCode, superF5.carbonModifiers});
    settings->setCaptureHotkey(superF5);
    EXPECT_EQ(coordinator->hotkeyErrors().keys(), QList<HotkeyAction> {HotkeyAction::captureSelection});
    // The launcher changes above were granted and left the refusals empty, so this refusal gives
    // the first signal.
    EXPECT_EQ(errorsChanged.count(), 1);
    EXPECT_TRUE(grabber.grabs.contains(1));
    EXPECT_FALSE(grabber.grabs.contains(2));
    // The refused combination stays held elsewhere; the refusal clears because the default one is
    // free. That change gives the second signal.
    settings->setCaptureHotkey(AppSettings::defaultCaptureHotkey());
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
    EXPECT_EQ(grabber.grabs.value(2), qMakePair(quint32(8), quint32(KeyCombo::controlMask | KeyCombo::optionMask)));
    EXPECT_EQ(errorsChanged.count(), 2);
}

TEST_F(HotkeysAndCapture, aShortcutRecordedWhileTheHotKeysAreHeldIsTakenOnlyWhenTheyResume)
{
    const KeyCombo ctrlJ {38, KeyCombo::commandMask, QStringLiteral("J")};
    coordinator->start();
    // Suspending differs from a plain release in that later settings changes are not grabbed until
    // the hotkeys resume.
    coordinator->suspendHotkeys();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    // The recorder stores the new combination before its recording ends.
    settings->setLauncherHotkey(ctrlJ);
    EXPECT_TRUE(grabber.grabs.isEmpty());
    coordinator->resumeHotkeys();
    EXPECT_EQ(grabber.grabs.value(1), qMakePair(ctrlJ.keyCode, ctrlJ.carbonModifiers));
    EXPECT_TRUE(grabber.grabs.contains(2));
    // Followed again at once afterwards.
    settings->setLauncherHotkey(AppSettings::defaultLauncherHotkey());
    EXPECT_EQ(grabber.grabs.value(1), qMakePair(quint32(49), quint32(KeyCombo::optionMask)));
}

TEST_F(HotkeysAndCapture, TheCaptureShortcutStoresTheSelectionWithItsSource)
{
    coordinator->start();
    selection.selected = QStringLiteral("selected words");
    grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
    // Time in the scheduler moves only when a test advances it. Five seconds is enough for a
    // capture to run through its waits and report.
    scheduler.advance(5000ms);
    EXPECT_EQ(capturedBodies().filter(QStringLiteral("selected words")).size(), 1);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Saved to Captured folder | checkmark.circle.fill")});
    const auto folder = QuorvelleStore::inboxFolder(coordinator->container()->mainContext());
    // Starts false so that a missing snippet fails the check as well as one with the wrong source.
    bool sourceKept = false;
    for (const Snippet *snippet : folder.value()->snippets())
        if (snippet->body() == QLatin1String("selected words"))
            sourceKept = snippet->sourceAppName() == QStringLiteral("Text Editor")
                && snippet->sourceBundleID() == QStringLiteral("org.example.Editor");
    EXPECT_TRUE(sourceKept);
}

TEST_F(HotkeysAndCapture, CaptureFailuresBecomeTheirToasts)
{
    coordinator->start();
    // A copy of the editor window, because the last case replaces the one in front and every round
    // must begin with the editor.
    const FrontWindow editor = *windows.front;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString toast;
    };
    // Each arrangement runs inside the loop, after the shared state has been reset, and changes
    // only what its case needs.
    const Case cases[] = {
        {"no X11 session", [&] { trusted = false; },
            QStringLiteral("Capture needs an X11 session | exclamationmark.shield.fill")},
        // Nothing on PRIMARY, and the copy chord changes nothing.
        {"nothing selected", [] {}, QStringLiteral("Nothing selected | exclamationmark.triangle.fill")},
        {"another window came to the front during the copy",
            [&] {
                // Runs when the capture posts a keystroke. On the copy chord the clipboard does
                // change, but process 5151 is in front by then instead of 4242, so the text cannot
                // be credited to the editor and the capture stops.
                keys.onPost = [&](const QString &stroke) {
                    if (stroke != QLatin1String("Ctrl+c"))
                        return;
                    clipboard.userCopiesText(QStringLiteral("copied by the other window"));
                    windows.front = FakeFrontWindowProvider::window(0x500001, 5151);
                };
            },
            QStringLiteral("Capture stopped. Select text and try again. | exclamationmark.triangle.fill")},
    };
    for (const Case &c : cases) {
        // All cases share one fixture, so whatever an earlier one changed is put back first.
        // Without this the refusal of the first case would carry over into the others.
        trusted = true;
        windows.front = editor;
        keys.onPost = nullptr;
        toasts.clear();
        c.arrange();
        grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
        scheduler.advance(5000ms);
        // Comparing the whole list also proves that there was exactly one toast.
        EXPECT_EQ(toasts, QStringList {c.toast}) << c.name;
    }

    // A second press while the first capture waits for the copy says nothing; the first reports.
    windows.front = editor;
    keys.onPost = nullptr;
    toasts.clear();
    grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
    // No time passes between the two presses, so the first capture is still waiting when the
    // second arrives.
    grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u'\n'));
    scheduler.advance(5000ms);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Nothing selected | exclamationmark.triangle.fill")});
    // Nothing was stored in any of the rounds above, including the one where text did reach the
    // clipboard.
    EXPECT_TRUE(capturedBodies().isEmpty());
}

TEST_F(HotkeysAndCapture, ServicesTextNamesTheProgramInFrontAndBlankTextIsRefused)
{
    // This path needs neither start nor the scheduler: the toasts are compared right after the
    // calls. Whitespace alone and no text at all get the same answer.
    coordinator->captureServicesText(QStringLiteral(" \n\t"));
    coordinator->captureServicesText(std::nullopt);
    coordinator->captureServicesText(QStringLiteral("handed over"));
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Nothing selected | exclamationmark.triangle.fill"),
            QStringLiteral("Nothing selected | exclamationmark.triangle.fill"),
            QStringLiteral("Saved to Captured folder | checkmark.circle.fill")}));
    EXPECT_EQ(capturedBodies(), QStringList {QStringLiteral("handed over")});
    const Snippet *stored
        = QuorvelleStore::inboxFolder(coordinator->container()->mainContext()).value()->snippets().first();
    // The call passes text only; the name and identifier come from the editor window that SetUp
    // put in front.
    EXPECT_EQ(stored->sourceAppName(), QStringLiteral("Text Editor"));
    EXPECT_EQ(stored->sourceBundleID(), QStringLiteral("org.example.Editor"));
}

TEST_F(HotkeysAndCapture, WhileThePanelHoldsTheKeyboardItHandsTheShortcutsOver)
{
    coordinator->start();
    HUDController &panel = coordinator->hud();
    coordinator->handleHotkey(HotkeyAction::toggleLauncher);
    ASSERT_TRUE(panel.isVisible());
    ASSERT_TRUE(panel.hotkeyHandler);
    // Another key is the panel's own.
    EXPECT_FALSE(panel.hotkeyHandler(49, KeyCombo::commandFlag));
    EXPECT_TRUE(panel.isVisible());
    // The launcher shortcut hides it again.
    EXPECT_TRUE(panel.hotkeyHandler(49, KeyCombo::optionFlag));
    EXPECT_FALSE(panel.isVisible());
    // The capture shortcut starts a capture.
    selection.selected = QStringLiteral("from inside the panel");
    EXPECT_TRUE(panel.hotkeyHandler(8, KeyCombo::controlFlag | KeyCombo::optionFlag));
    scheduler.advance(5000ms);
    EXPECT_TRUE(capturedBodies().contains(QStringLiteral("from inside the panel")));
}

TEST_F(HotkeysAndCapture, ACaptureWithThePanelOpenNeverTakesThePanelsOwnText)
{
    coordinator->start();
    HUDController &panel = coordinator->hud();
    coordinator->handleHotkey(HotkeyAction::toggleLauncher);
    ASSERT_TRUE(panel.isVisible());
    // The query selected in the panel's field: the panel's process owns PRIMARY, and a copy
    // keystroke would reach that field through the panel's grab.
    selection.owner = QCoreApplication::applicationPid();
    selection.selected = QStringLiteral("the panel's query");
    // Were a copy keystroke sent after all, the query would land on the clipboard and could be
    // stored, so the checks below would notice it.
    keys.onPost = [this](const QString &) { clipboard.userCopiesText(QStringLiteral("the panel's query")); };

    // No application was recorded when the panel showed (a test run records none): nothing to
    // capture from.
    ASSERT_FALSE(coordinator->insertionTarget());
    EXPECT_TRUE(panel.hotkeyHandler(8, KeyCombo::controlFlag | KeyCombo::optionFlag));
    scheduler.advance(5000ms);
    EXPECT_TRUE(keys.strokes.isEmpty()) << qPrintable(keys.strokes.join(u','));
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Nothing selected | exclamationmark.triangle.fill")});
    EXPECT_TRUE(capturedBodies().isEmpty());
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(HotkeysAndCapture, OurOwnWindowInFrontIsNeverASource)
{
    coordinator->start();
    // One of our windows is active and its field owns PRIMARY.
    FrontWindow ours = FakeFrontWindowProvider::window(0x600001, QCoreApplication::applicationPid(), "Quorvelle");
    windows.front = ours;
    selection.owner = ours.pid;
    selection.selected = QStringLiteral("our own words");
    keys.onPost = [this](const QString &) { clipboard.userCopiesText(QStringLiteral("our own words")); };
    grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
    scheduler.advance(5000ms);
    EXPECT_TRUE(keys.strokes.isEmpty()) << qPrintable(keys.strokes.join(u','));
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Nothing selected | exclamationmark.triangle.fill")});
    EXPECT_TRUE(capturedBodies().isEmpty());
}

// The grabber makes its grabs again after every keyboard change, as the server reports one after
// the capture's own copy keystroke; by then another program may hold a combination.
TEST_F(HotkeysAndCapture, AShortcutLostWhenGrabbedAgainJoinsTheRefusalsAndTheLog)
{
    coordinator->start();
    ASSERT_TRUE(coordinator->hotkeyErrors().isEmpty());
    QSignalSpy errorsChanged(coordinator.get(), &AppCoordinator::hotkeyErrorsChanged);
    QStringList warnings;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything. It
    // reaches the local list through this static pointer.
    static QStringList *s_warnings = nullptr;
    s_warnings = &warnings;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
              // Only warnings of the hotkeys category are collected; other messages are dropped
              // while this handler is installed.
              if (s_warnings && type == QtWarningMsg && qstrcmp(context.category, "dev.orbin.Quorvelle.hotkeys") == 0)
                  *s_warnings << message;
          });

    const QPair<quint32, quint32> capture {8, KeyCombo::controlMask | KeyCombo::optionMask};
    selection.owner = 1; // not the front application: the capture copies
    // The combination is lost in the middle of the capture that it started: the copy keystroke
    // makes the grabber renew its grabs, and by then the desktop refuses this one.
    keys.onPost = [&](const QString &) {
        grabber.heldElsewhere.insert(capture);
        grabber.regrabAll();
    };
    grabber.press(capture.first, capture.second);
    scheduler.advance(5000ms);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the
    // handler would go on using a list that no longer exists.
    qInstallMessageHandler(previous);
    s_warnings = nullptr;

    // Without a posted keystroke the grabs were never renewed, and the checks below would say
    // nothing about a loss.
    ASSERT_FALSE(keys.strokes.isEmpty());
    EXPECT_EQ(coordinator->hotkeyErrors().keys(), QList<HotkeyAction> {HotkeyAction::captureSelection});
    EXPECT_EQ(
        coordinator->hotkeyErrors().value(HotkeyAction::captureSelection).status, HotkeyGrabber::alreadyHeldStatus);
    EXPECT_EQ(errorsChanged.count(), 1);
    EXPECT_EQ(warnings.filter(QStringLiteral("captureSelection")).size(), 1) << qPrintable(warnings.join(u'\n'));
    // The lost shortcut does nothing any more; the other one still works.
    keys.onPost = nullptr;
    // Emptied so that the check below sees only strokes caused by the lost shortcut.
    keys.strokes.clear();
    // Fired by the action's number, not by a combination as with press.
    grabber.fire(2);
    scheduler.advance(5000ms);
    EXPECT_TRUE(keys.strokes.isEmpty());
    EXPECT_TRUE(grabber.grabs.contains(1));

    // A later registration pass that gets it back clears the refusal.
    grabber.heldElsewhere.clear();
    coordinator->registerHotkeys();
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
    EXPECT_EQ(errorsChanged.count(), 2);
}

} // namespace
