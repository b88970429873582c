// The two global shortcuts and the capture they start, over recording fakes of the desktop.
#include "app/AppCoordinator.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "hud/HUDController.h"
#include "services/PasteboardBorrower.h"
#include "tests/support/FakeClipboardPort.h"
#include "tests/support/FakeFrontWindowProvider.h"
#include "tests/support/FakeHotkeyGrabber.h"
#include "tests/support/FakeInputActivity.h"
#include "tests/support/FakeKeystrokeSink.h"
#include "tests/support/FakeSelectionSource.h"
#include "tests/support/ManualScheduler.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class HotkeysAndCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        settings->setCaptureDestination(CaptureDestination::inbox);
        auto container = QuorvelleStore::makeContainer(true);
        ASSERT_TRUE(container.hasValue());

        FrontWindow front;
        front.window = 0x400001;
        front.focus = 0x400002;
        front.pid = 4242;
        front.name = QStringLiteral("Text Editor");
        front.desktopId = QStringLiteral("org.example.Editor");
        windows.front = front;
        selection.owner = 4242;

        borrower = std::make_unique<PasteboardBorrower>(clipboard);
        SelectionCaptureService::Dependencies capture;
        capture.borrower = borrower.get();
        capture.keystrokes = KeystrokePoster::live(keys);
        capture.isTrusted = [this] { return trusted; };
        capture.windows = &windows;
        capture.selection = &selection;
        capture.input = &input;
        capture.scheduler = &scheduler;

        AppCoordinator::Dependencies dependencies;
        dependencies.container = std::move(container.value());
        dependencies.settings = settings.get();
        dependencies.hotkeys = std::make_unique<GlobalHotkeyManager>(grabber);
        dependencies.captureService = std::make_unique<SelectionCaptureService>(std::move(capture));
        dependencies.windows = &windows;
        coordinator = std::make_unique<AppCoordinator>(std::move(dependencies));
        coordinator->injectedToast = [this](const QString &message, const QString &symbol) {
            toasts << message + QStringLiteral(" | ") + symbol;
        };
    }

    QStringList capturedBodies()
    {
        QStringList bodies;
        const auto folder = QuorvelleStore::inboxFolder(coordinator->container()->mainContext());
        if (folder.hasValue() && folder.value())
            for (const Snippet *snippet : folder.value()->snippets())
                bodies << snippet->body();
        return bodies;
    }

    QTemporaryDir folder;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    ManualScheduler scheduler;
    FakeHotkeyGrabber grabber;
    FakeClipboardPort clipboard;
    FakeKeystrokeSink keys;
    FakeFrontWindowProvider windows;
    FakeSelectionSource selection;
    FakeInputActivity input;
    bool trusted = true;
    std::unique_ptr<PasteboardBorrower> borrower;
    std::unique_ptr<AppCoordinator> coordinator;
    QStringList toasts;
};

TEST_F(HotkeysAndCapture, BothShortcutsAreGrabbedAndARefusalIsKeptPerAction)
{
    QSignalSpy errorsChanged(coordinator.get(), &AppCoordinator::hotkeyErrorsChanged);
    coordinator->start();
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
    EXPECT_FALSE(grabber.grabs.contains(2));
    EXPECT_EQ(errorsChanged.count(), 1);

    // While a shortcut is recorded both are released.
    coordinator->unregisterHotkeys();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    EXPECT_EQ(coordinator->hotkeyErrors(), refused);

    // Without global shortcuts nothing is grabbed and nothing is refused.
    coordinator->start(false);
    EXPECT_TRUE(grabber.grabs.isEmpty());
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
}

// A shortcut changed in the settings (the settings window writes it there) is grabbed at once,
// through the same registration pass; before start nothing is grabbed.
TEST_F(HotkeysAndCapture, ShortcutsFollowTheSettings)
{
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
    coordinator->hud().hide();
    // The old combination no longer fires.
    grabber.press(ctrlShiftK.keyCode, ctrlShiftK.carbonModifiers);
    EXPECT_FALSE(coordinator->hud().isVisible());

    // A capture shortcut the desktop holds is refused for that action alone.
    grabber.heldElsewhere.insert({superF5.keyCode, superF5.carbonModifiers});
    settings->setCaptureHotkey(superF5);
    EXPECT_EQ(coordinator->hotkeyErrors().keys(), QList<HotkeyAction> {HotkeyAction::captureSelection});
    EXPECT_EQ(errorsChanged.count(), 1);
    EXPECT_TRUE(grabber.grabs.contains(1));
    EXPECT_FALSE(grabber.grabs.contains(2));
    settings->setCaptureHotkey(AppSettings::defaultCaptureHotkey());
    EXPECT_TRUE(coordinator->hotkeyErrors().isEmpty());
    EXPECT_EQ(grabber.grabs.value(2), qMakePair(quint32(8), quint32(KeyCombo::controlMask | KeyCombo::optionMask)));
    EXPECT_EQ(errorsChanged.count(), 2);
}

TEST_F(HotkeysAndCapture, TheCaptureShortcutStoresTheSelectionWithItsSource)
{
    coordinator->start();
    selection.selected = QStringLiteral("selected words");
    grabber.press(8, KeyCombo::controlMask | KeyCombo::optionMask);
    scheduler.advance(5000ms);
    EXPECT_EQ(capturedBodies().filter(QStringLiteral("selected words")).size(), 1);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Saved to Captured folder | checkmark.circle.fill")});
    const auto folder = QuorvelleStore::inboxFolder(coordinator->container()->mainContext());
    bool sourceKept = false;
    for (const Snippet *snippet : folder.value()->snippets())
        if (snippet->body() == QLatin1String("selected words"))
            sourceKept = snippet->sourceAppName() == QStringLiteral("Text Editor")
                && snippet->sourceBundleID() == QStringLiteral("org.example.Editor");
    EXPECT_TRUE(sourceKept);
}

TEST_F(HotkeysAndCapture, CaptureFailuresBecomeTheirToasts)
{
    coordinator->showCaptureError(CaptureError::captureInProgress);
    EXPECT_TRUE(toasts.isEmpty());
    trusted = false;
    coordinator->captureSelection();
    scheduler.advance(5000ms);
    coordinator->showCaptureError(CaptureError::nothingSelected);
    coordinator->showCaptureError(CaptureError::sourceChanged);
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Capture needs an X11 session | exclamationmark.shield.fill"),
            QStringLiteral("Nothing selected | exclamationmark.triangle.fill"),
            QStringLiteral("Capture stopped. Select text and try again. | exclamationmark.triangle.fill")}));
    EXPECT_TRUE(capturedBodies().isEmpty());
}

TEST_F(HotkeysAndCapture, ServicesTextNamesTheProgramInFrontAndBlankTextIsRefused)
{
    coordinator->captureServicesText(QStringLiteral(" \n\t"));
    coordinator->captureServicesText(std::nullopt);
    coordinator->captureServicesText(QStringLiteral("handed over"));
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Nothing selected | exclamationmark.triangle.fill"),
            QStringLiteral("Nothing selected | exclamationmark.triangle.fill"),
            QStringLiteral("Saved to Captured folder | checkmark.circle.fill")}));
    EXPECT_EQ(capturedBodies(), QStringList {QStringLiteral("handed over")});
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

} // namespace
