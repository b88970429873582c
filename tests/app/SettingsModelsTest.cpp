/*
 * Checks the models behind the settings tabs without building any widgets. Tests that need
 * settings work on an AppSettings over an INI file in their own temporary folder, so a value can
 * be changed through the model, through the settings or in the file, and read back from another
 * side. The fixtures for shortcuts and for the general tab add callbacks that record their calls,
 * which lets a test check the order in which hot keys are released and registered. Signal spies
 * count the change notices that a view would redraw on.
 */
#include "app/AppVersion.h"
#include "app/InactiveUpdateService.h"
#include "app/InsertionSettingsModel.h"
#include "app/SettingsWindowModel.h"
#include "app/ShortcutsSettingsModel.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both defaults are written out here instead of being taken from the application, so a changed
// default there makes these tests fail.
const KeyCombo launcherDefault {49, 0x800, QStringLiteral("Space")};
const KeyCombo captureDefault {8, 0x1800, QStringLiteral("C")};

// Settings over a real INI file, read back by a fresh reader as a new process would.
struct Preferences
{
    // The order of these members matters: file needs folder, store needs file, and settings keeps
    // to the store it is given. Destruction runs backwards, so the settings go before their store
    // and the folder is removed last.
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("Quorvelle.conf"));
    std::unique_ptr<QSettings> store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store.get());

    // An absent key gives an invalid QVariant, which toInt turns into 0. The numbers expected by
    // the tests are not 0, so a value that was never written fails the comparison.
    QVariant stored(const QString &key) const { return QSettings(file, QSettings::IniFormat).value(key); }
    // Writes behind the settings' back, then opens them again.
    void storeRaw(const QString &key, const QVariant &value)
    {
        // The old AppSettings is destroyed when the new one takes its place. Call this before
        // building a model on *settings, or the model is left with a reference to the destroyed
        // object.
        store->setValue(key, value);
        store->sync();
        settings = std::make_unique<AppSettings>(store.get());
    }
};

// The shortcuts model with hot keys that record what they were asked, and refusals the test sets.
struct Shortcuts : Preferences
{
    QStringList calls;
    GlobalHotkeyManager::Refusals refusals;
    // Declared last because it is built from *settings and its callbacks use calls and refusals.
    // The refusals are returned as they stand when the model asks, so a test can change them after
    // construction.
    ShortcutsSettingsModel model {*settings,
        {[this] { calls << QStringLiteral("register"); }, [this] { calls << QStringLiteral("unregister"); },
            [this] { return refusals; }}};
};

// Most rows change a single part of one combination, so a comparison that skipped that part would
// fail on its row. The swapped row holds two valid defaults in the wrong places, which shows that
// each one is compared with its own action.
TEST(ShortcutsSettingsModel, isAtDefaultsOnlyForAllSixPartsExactly)
{
    struct Case
    {
        const char *name;
        KeyCombo launcher;
        KeyCombo capture;
        bool atDefaults;
    };
    const Case cases[] = {
        {"both defaults", launcherDefault, captureDefault, true},
        {"label in lower case", {49, 0x800, QStringLiteral("space")}, captureDefault, false},
        {"option and shift", {49, 0x900, QStringLiteral("Space")}, captureDefault, false},
        {"another key code", {50, 0x800, QStringLiteral("Space")}, captureDefault, false},
        {"capture label", launcherDefault, {8, 0x1800, QStringLiteral("c")}, false},
        {"capture modifiers", launcherDefault, {8, 0x1000, QStringLiteral("C")}, false},
        {"the two swapped", captureDefault, launcherDefault, false},
    };
    // The row's name is printed on failure, since the compared values are just true and false.
    for (const Case &c : cases)
        EXPECT_EQ(ShortcutsSettingsModel::isAtDefaults(c.launcher, c.capture), c.atDefaults) << c.name;
}

TEST(ShortcutsSettingsModel, restoreDefaultsStoresBothAndRegistersAgain)
{
    Shortcuts tab;
    EXPECT_TRUE(tab.model.isAtDefaults());
    tab.model.setCombo(HotkeyAction::captureSelection, {40, 0x300, QStringLiteral("K")});
    EXPECT_FALSE(tab.model.isAtDefaults());
    // Setting the combination above may have recorded calls of its own; clearing them leaves those
    // of restoreDefaults to be checked.
    tab.calls.clear();
    QSignalSpy changed(&tab.model, &ShortcutsSettingsModel::changed);

    tab.model.restoreDefaults();

    EXPECT_TRUE(tab.model.isAtDefaults());
    // Two combinations are written back, but the hot keys are registered once for both.
    EXPECT_EQ(tab.calls, QStringList {QStringLiteral("register")});
    // At least one signal is asked for, not an exact number, because two settings are written and
    // each may announce itself.
    EXPECT_GE(changed.count(), 1);
    // Both written, the unchanged launcher as well.
    EXPECT_EQ(tab.stored(QStringLiteral("launcherHotkey/keyCode")).toInt(), 49);
    EXPECT_EQ(tab.stored(QStringLiteral("captureHotkey/keyCode")).toInt(), 8);
    EXPECT_EQ(tab.stored(QStringLiteral("captureHotkey/carbonModifiers")).toInt(), 0x1800);
}

TEST(ShortcutsSettingsModel, oneRecordingLetsTheHotKeysGoAndItsEndTakesThemBack)
{
    Shortcuts tab;
    tab.model.recordingChanged(HotkeyAction::toggleLauncher, true);
    EXPECT_EQ(tab.calls, QStringList {QStringLiteral("unregister")});
    // A combination set during a recording must not register yet. The list checked after the end
    // still holds one unregister and one register, with nothing between them.
    tab.model.setCombo(HotkeyAction::toggleLauncher, {40, 0x100, QStringLiteral("K")});
    tab.model.recordingChanged(HotkeyAction::toggleLauncher, false);
    EXPECT_EQ(tab.calls, (QStringList {QStringLiteral("unregister"), QStringLiteral("register")}));
    // A second report of the same end registers nothing more.
    tab.model.recordingChanged(HotkeyAction::toggleLauncher, false);
    EXPECT_EQ(tab.calls.size(), 2);
}

// Starting the second recorder re-enters the model: recordingChanged(captureSelection, true) emits
// the stop request, and the connected lambda calls recordingChanged(toggleLauncher, false) before
// the first call returns. The model must already know by then that another recording is taking
// over, or that end would register the hot keys under the new recorder.
TEST(ShortcutsSettingsModel, startingTheSecondRecorderStopsTheFirstWithoutRegisteringInBetween)
{
    Shortcuts tab;
    // The view: a recorder asked to stop reports its end at once, as HotkeyRecorderView does.
    QObject::connect(&tab.model, &ShortcutsSettingsModel::stopRecordingRequested, &tab.model,
        [&tab](HotkeyAction action) { tab.model.recordingChanged(action, false); });

    tab.model.recordingChanged(HotkeyAction::toggleLauncher, true);
    tab.model.recordingChanged(HotkeyAction::captureSelection, true);
    EXPECT_FALSE(tab.model.isRecording(HotkeyAction::toggleLauncher));
    EXPECT_TRUE(tab.model.isRecording(HotkeyAction::captureSelection));
    EXPECT_EQ(tab.calls, QStringList {QStringLiteral("unregister")});

    tab.model.recordingChanged(HotkeyAction::captureSelection, false);
    EXPECT_EQ(tab.calls, (QStringList {QStringLiteral("unregister"), QStringLiteral("register")}));
}

// Here a spy listens to the stop request and nobody reports the end back. The model therefore has
// to clear its own recording state and not wait for a view to answer.
TEST(ShortcutsSettingsModel, restoreDefaultsDuringARecordingEndsItFirst)
{
    Shortcuts tab;
    QSignalSpy stop(&tab.model, &ShortcutsSettingsModel::stopRecordingRequested);
    tab.model.setCombo(HotkeyAction::toggleLauncher, {40, 0x100, QStringLiteral("K")});
    tab.model.recordingChanged(HotkeyAction::captureSelection, true);

    tab.model.restoreDefaults();

    ASSERT_EQ(stop.count(), 1);
    EXPECT_EQ(stop.at(0).at(0).value<HotkeyAction>(), HotkeyAction::captureSelection);
    EXPECT_FALSE(tab.model.isAnyRecording());
    // The first and last calls are checked, not the whole list: the hot keys are let go at the
    // start and are registered when restoring has finished.
    EXPECT_EQ(tab.calls.last(), QStringLiteral("register"));
    EXPECT_EQ(tab.calls.first(), QStringLiteral("unregister"));
}

TEST(ShortcutsSettingsModel, aRefusalIsShownForItsOwnActionOnly)
{
    Shortcuts tab;
    EXPECT_FALSE(tab.model.refusalText(HotkeyAction::toggleLauncher));
    tab.refusals.insert(HotkeyAction::captureSelection, HotkeyError::registrationFailed(10));
    QSignalSpy changed(&tab.model, &ShortcutsSettingsModel::changed);
    // The model is not told when the map changes; this call is what makes it announce the new
    // refusals.
    tab.model.refusalsChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(tab.model.refusalText(HotkeyAction::toggleLauncher));
    EXPECT_EQ(tab.model.refusalText(HotkeyAction::captureSelection),
        QStringLiteral("The desktop refused this shortcut. Choose another."));
}

// Steps go to the next multiple of 50 and stay within 50 to 2000. From 175, between two steps, up
// gives 200 and down gives 150. Values outside the range come back to its nearest end in both
// directions: 10 gives 50 even when stepping down, and 5000 gives 2000 even when stepping up.
TEST(InsertionSettingsModel, stepsOnTheGridInsideTheRange)
{
    struct Case
    {
        int from;
        int up;
        int down;
    };
    const Case cases[]
        = {{150, 200, 100}, {50, 100, 50}, {2000, 2000, 1950}, {10, 50, 50}, {175, 200, 150}, {5000, 2000, 2000}};
    for (const Case &c : cases) {
        EXPECT_EQ(InsertionSettingsModel::steppedUp(c.from), c.up) << c.from;
        EXPECT_EQ(InsertionSettingsModel::steppedDown(c.from), c.down) << c.from;
    }
}

// The delay runs 150, 200, 150, 100, 50, and a further step down leaves it at 50.
TEST(InsertionSettingsModel, stopsAtBothEnds)
{
    Preferences prefs;
    InsertionSettingsModel model(*prefs.settings);
    EXPECT_EQ(model.delayText(), QStringLiteral("150 ms"));
    model.stepUp();
    EXPECT_EQ(model.delay(), 200);
    model.stepDown();
    model.stepDown();
    EXPECT_EQ(model.delay(), 100);
    model.stepDown();
    EXPECT_EQ(model.delay(), 50);
    EXPECT_FALSE(model.canStepDown());
    model.stepDown();
    EXPECT_EQ(model.delay(), 50);

    // Set on the settings and not through the model, so the next step shows that the model works
    // from the current stored value: 1950 + 50 = 2000.
    prefs.settings->setRestoreDelayMilliseconds(1950);
    model.stepUp();
    EXPECT_EQ(model.delay(), 2000);
    EXPECT_FALSE(model.canStepUp());
    model.stepUp();
    EXPECT_EQ(model.delay(), 2000);
    // No digit grouping, whatever the locale.
    EXPECT_EQ(model.delayText(), QStringLiteral("2000 ms"));
}

TEST(InsertionSettingsModel, theDelayRowIsOffWithItsValueKeptWhileTheClipboardIsNotPreserved)
{
    Preferences prefs;
    InsertionSettingsModel model(*prefs.settings);
    // Moves the delay off its default to 200, so that a reset to 150 while the row is off would be
    // noticed.
    model.stepUp();
    model.setPreservesClipboard(false);
    EXPECT_FALSE(model.isDelayEnabled());
    EXPECT_FALSE(model.canStepUp());
    EXPECT_FALSE(model.canStepDown());
    // The step itself must refuse, not just report that it is unavailable; the delay stays at 200.
    model.stepUp();
    EXPECT_EQ(model.delay(), 200);
    model.setPreservesClipboard(true);
    EXPECT_TRUE(model.isDelayEnabled());
    EXPECT_EQ(model.delay(), 200);
}

TEST(InsertionSettingsModel, aStoredDelayOutsideTheGridIsShownAndLeftAsItIs)
{
    // 10 lies below the range and 175 between two steps. Building the model must neither round nor
    // clamp them, neither in what it shows nor in the file.
    for (int storedDelay : {10, 175}) {
        Preferences prefs;
        prefs.storeRaw(QStringLiteral("restoreDelayMilliseconds"), storedDelay);
        InsertionSettingsModel model(*prefs.settings);
        EXPECT_EQ(model.delay(), storedDelay);
        EXPECT_EQ(model.delayText(), QStringLiteral("%1 ms").arg(storedDelay));
        EXPECT_EQ(prefs.stored(QStringLiteral("restoreDelayMilliseconds")).toInt(), storedDelay);
    }
}

// The model comes last because it takes pointers to the requests and the settings, and its
// callbacks reach the other members through this. The base class is built first, so settings.get()
// is already valid here.
struct General : Preferences
{
    WindowRequests requests;
    InactiveUpdateService updates;
    int libraryOpened = 0;
    QStringList revealed;
    SettingsWindowModel model {{settings.get(), [this] { return &updates; }, &requests, nullptr,
        [this] { ++libraryOpened; }, [this](const QString &path) { revealed << path; }, {},
        QStringLiteral("/data/Quorvelle.store"), QStringLiteral("orbin.dev")}};
};

// The second call finds onboarding already requested and so gives no second signal, but it still
// opens the library. That is why one signal stands beside two openings.
TEST(SettingsWindowModel, showSetupGuideRequestsOnboardingOnceAndOpensTheLibrary)
{
    General tab;
    QSignalSpy requested(&tab.requests, &WindowRequests::isOnboardingRequestedChanged);
    tab.model.showSetupGuide();
    tab.model.showSetupGuide();
    EXPECT_TRUE(tab.requests.isOnboardingRequested());
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(tab.libraryOpened, 2);
}

TEST(SettingsWindowModel, theInactiveUpdateServiceKeepsAutomaticChecksOffAndCannotCheck)
{
    General tab;
    QSignalSpy changed(&tab.model, &SettingsWindowModel::changed);
    tab.model.setChecksAutomatically(true);
    // The switch is told to show the service's value again, which stayed off.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(tab.model.checksAutomatically());
    EXPECT_FALSE(tab.model.canCheckForUpdates());
}

// The version and build are read from AppVersion so that a new release does not break the test.
// The host name in the sentence and the revealed path are the last two values given to General's
// model.
TEST(SettingsWindowModel, theFooterNamesTheRunningBuildAndTheLibraryFileIsRevealed)
{
    General tab;
    EXPECT_EQ(tab.model.updateFooter(),
        QStringLiteral("You have Quorvelle %1 (%2). A check downloads the list of versions from orbin.dev. It sends "
                       "Quorvelle's name and version, and none of your text.")
            .arg(AppVersion::buildInfo().value(AppVersion::versionKey).toString(),
                AppVersion::buildInfo().value(AppVersion::buildKey).toString()));
    tab.model.revealLibraryFile();
    EXPECT_EQ(tab.revealed, QStringList {QStringLiteral("/data/Quorvelle.store")});
}

// The changes go straight to the settings, and the model passes on one signal for each of the
// three. showDockIcon is the stored setting behind showsInTaskbar.
TEST(SettingsWindowModel, settingsChangedElsewhereAreSignalled)
{
    General tab;
    QSignalSpy changed(&tab.model, &SettingsWindowModel::changed);
    tab.settings->setShowWelcomeAtLaunch(false);
    tab.settings->setShowDockIcon(true);
    tab.settings->setCaptureDestination(CaptureDestination::inbox);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(tab.model.showsInTaskbar());
    EXPECT_EQ(tab.model.captureDestination(), CaptureDestination::inbox);
}

} // namespace
