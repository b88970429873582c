/*
 * Drives the whole settings window through its widgets. The tests find controls by their visible
 * text, click them, and then look at the settings, the INI file and the recorded callbacks; they
 * also change the settings directly and check that the widgets follow. The Window fixture owns
 * everything the window depends on and shows it at once, so a test needs just to pick a tab. Some
 * tests repeat a rule that the models have too, to show that the widgets are wired to it.
 */
#include "app/InactiveUpdateService.h"
#include "app/InsertionSettingsModel.h"
#include "app/SettingsWindow.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"
#include "widgets/HotkeyRecorderView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the first widget of type T whose text matches exactly, or null, so callers assert on the
// pointer before using it. The search goes through all descendants, including pages that are not
// in front. The text is compared at the time of the call: a label found as "150 ms" has to be kept
// by pointer, since it cannot be found by that text after a step.
template <typename T> T *control(QWidget &window, const QString &text)
{
    const QList<T *> all = window.findChildren<T *>();
    for (T *widget : all) {
        if (widget->text() == text)
            return widget;
    }
    return nullptr;
}

// The window over real settings in an INI file, the inactive update service and recording hot keys.
struct Window
{
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("Quorvelle.conf"));
    std::unique_ptr<QSettings> store;
    std::unique_ptr<AppSettings> settings;
    WindowRequests requests;
    InactiveUpdateService updates;
    GlobalHotkeyManager::Refusals refusals;
    QStringList calls;
    int libraryOpened = 0;
    // Declared last so that it is destroyed first, while the settings, the requests and the lists
    // that its callbacks write to still exist.
    std::unique_ptr<SettingsWindow> window;

    explicit Window(const QVariantHash &stored = {})
    {
        store = std::make_unique<QSettings>(file, QSettings::IniFormat);
        // Stored values are written and synced before AppSettings is made, so the window meets
        // them as settings left by an earlier run.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store->setValue(it.key(), it.value());
        store->sync();
        settings = std::make_unique<AppSettings>(store.get());
        // The callbacks capture this, so the fixture has to stay where it was built. No file is
        // created at the no-tool path, which is what puts the command line tab in its state
        // without a tool.
        SettingsWindow::Dependencies dependencies {
            {settings.get(), [this] { return &updates; }, &requests, nullptr, [this] { ++libraryOpened; }, {}, {},
                QStringLiteral("/data/Quorvelle.store"), QStringLiteral("orbin.dev")},
            {[this] { calls << QStringLiteral("register"); }, [this] { calls << QStringLiteral("unregister"); },
                [this] { return refusals; }},
            CLIInstaller(folder.filePath(QStringLiteral("no-tool")), folder.filePath(QStringLiteral("bin/quorvelle")),
                [](const QString &) { return false; }),
            [](const QString &) {}};
        window = std::make_unique<SettingsWindow>(std::move(dependencies));
        // isVisible is false for any child of a hidden window, so the checks on the notices need
        // the window shown.
        window->show();
    }
    QVariant stored(const QString &key) const { return QSettings(file, QSettings::IniFormat).value(key); }
    QWidget &w() { return *window; }
};

TEST(SettingsWindow, withTheInactiveUpdateServiceAutomaticChecksSpringBackAndCheckNowIsOff)
{
    Window app;
    QCheckBox *automatic = control<QCheckBox>(app.w(), QStringLiteral("Check for updates automatically"));
    QPushButton *checkNow = control<QPushButton>(app.w(), QStringLiteral("Check Now…"));
    ASSERT_TRUE(automatic && checkNow);
    EXPECT_FALSE(checkNow->isEnabled());
    // Qt flips the box before the window hears of the click. It ends up unchecked because the
    // service's value, which stayed off, is shown again.
    automatic->click();
    EXPECT_FALSE(automatic->isChecked());
}

TEST(SettingsWindow, checkBoxesWriteThroughAndFollowChangesMadeElsewhere)
{
    Window app;
    QCheckBox *taskbar = control<QCheckBox>(app.w(), QStringLiteral("Show in taskbar"));
    QCheckBox *welcome = control<QCheckBox>(app.w(), QStringLiteral("Show welcome at launch"));
    ASSERT_TRUE(taskbar && welcome);
    EXPECT_FALSE(taskbar->isChecked());
    taskbar->click();
    EXPECT_TRUE(app.settings->showDockIcon());
    // An INI file keeps a boolean as text, so the stored value is compared as the string "true".
    EXPECT_EQ(app.stored(QStringLiteral("showDockIcon")).toString(), QStringLiteral("true"));
    app.settings->setShowWelcomeAtLaunch(false);
    EXPECT_FALSE(welcome->isChecked());
}

TEST(SettingsWindow, theDelayStepperStopsAtItsEndsAndIsOffWithItsValueKept)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::insertion);
    // Looking the label up by "150 ms" also checks the delay the window starts with.
    QLabel *value = control<QLabel>(app.w(), QStringLiteral("150 ms"));
    // The label is the minus sign U+2212, not a hyphen; a lookup with a hyphen would find nothing.
    QToolButton *down = control<QToolButton>(app.w(), QStringLiteral("−"));
    QToolButton *up = control<QToolButton>(app.w(), QStringLiteral("+"));
    QCheckBox *preserve = control<QCheckBox>(app.w(), QStringLiteral("Preserve clipboard"));
    ASSERT_TRUE(value && down && up && preserve);
    // The clicks take the delay from 150 to 200, back through 150 to 100, and then to 50, where
    // the down button goes off.
    up->click();
    EXPECT_EQ(value->text(), QStringLiteral("200 ms"));
    down->click();
    down->click();
    EXPECT_EQ(app.settings->restoreDelayMilliseconds(), 100);
    down->click();
    EXPECT_FALSE(down->isEnabled());
    EXPECT_EQ(value->text(), QStringLiteral("50 ms"));

    // Turning the clipboard option off disables the row but must leave 50 both on the label and in
    // the settings, ready for when it is turned on again.
    preserve->click();
    EXPECT_FALSE(app.settings->preserveClipboard());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(value->isEnabled());
    EXPECT_EQ(value->text(), QStringLiteral("50 ms"));
    preserve->click();
    EXPECT_TRUE(up->isEnabled());
    EXPECT_EQ(app.settings->restoreDelayMilliseconds(), 50);

    // Set behind the widgets' back: the click must start from 1950 and reach 2000, not step on
    // from the 50 shown before.
    app.settings->setRestoreDelayMilliseconds(1950);
    up->click();
    EXPECT_EQ(value->text(), QStringLiteral("2000 ms"));
    EXPECT_FALSE(up->isEnabled());
}

TEST(SettingsWindow, aStoredDelayOutsideTheGridIsShownUntouched)
{
    for (int delay : {10, 175}) {
        // A new window for each value, with the delay in the file before the window reads it. The
        // label must show it unrounded, and showing it must not write it back.
        Window app({{QStringLiteral("restoreDelayMilliseconds"), delay}});
        app.window->showTab(SettingsWindow::Tab::insertion);
        EXPECT_TRUE(control<QLabel>(app.w(), QStringLiteral("%1 ms").arg(delay))) << delay;
        EXPECT_EQ(app.stored(QStringLiteral("restoreDelayMilliseconds")).toInt(), delay);
    }
}

TEST(SettingsWindow, theRefusalNoticeShowsUnderItsOwnRowOnly)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::shortcuts);
    // The notices are found by object name because their text does not tell which action they
    // belong to.
    QWidget *launcherNotice = app.window->findChild<QWidget *>(QStringLiteral("toggleLauncherRefusal"));
    QWidget *captureNotice = app.window->findChild<QWidget *>(QStringLiteral("captureSelectionRefusal"));
    ASSERT_TRUE(launcherNotice && captureNotice);
    EXPECT_FALSE(launcherNotice->isVisible());
    EXPECT_FALSE(captureNotice->isVisible());

    app.refusals.insert(HotkeyAction::captureSelection, HotkeyError::registrationFailed(10));
    // Changing the map does not reach the window by itself; this call makes the model ask for the
    // refusals again. The same holds after the map is cleared below.
    app.window->shortcuts().refusalsChanged();
    EXPECT_FALSE(launcherNotice->isVisible());
    EXPECT_TRUE(captureNotice->isVisible());
    EXPECT_TRUE(control<QLabel>(app.w(), QStringLiteral("The desktop refused this shortcut. Choose another.")));

    app.refusals.clear();
    app.window->shortcuts().refusalsChanged();
    EXPECT_FALSE(captureNotice->isVisible());
}

TEST(SettingsWindow, restoreDefaultsIsOffAtTheDefaultsAndPuttingThemBackRegisters)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::shortcuts);
    QPushButton *restore = control<QPushButton>(app.w(), QStringLiteral("Restore defaults"));
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->isEnabled());
    // Changed through the settings, so nothing is registered at this point. The single register
    // found below comes from the restore button.
    app.settings->setLauncherHotkey({40, 0x100, QStringLiteral("K")});
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_EQ(app.window->recorder(HotkeyAction::toggleLauncher)->text(), QStringLiteral("Ctrl+K"));
    restore->click();
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_EQ(app.calls, QStringList {QStringLiteral("register")});
    EXPECT_EQ(app.window->recorder(HotkeyAction::toggleLauncher)->text(), QStringLiteral("Alt+Space"));
}

// The first click releases the hot keys, and the second moves the recording over without another
// call. Leaving the tab ends the recording that is left, and that gives the one register.
TEST(SettingsWindow, aSecondRecorderStopsTheFirstAndLeavingTheTabEndsRecording)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::shortcuts);
    HotkeyRecorderView *launcher = app.window->recorder(HotkeyAction::toggleLauncher);
    HotkeyRecorderView *capture = app.window->recorder(HotkeyAction::captureSelection);
    launcher->click();
    capture->click();
    EXPECT_FALSE(launcher->isRecording());
    EXPECT_TRUE(capture->isRecording());
    EXPECT_EQ(app.calls, QStringList {QStringLiteral("unregister")});

    app.window->showTab(SettingsWindow::Tab::general);
    EXPECT_FALSE(capture->isRecording());
    EXPECT_EQ(app.calls, (QStringList {QStringLiteral("unregister"), QStringLiteral("register")}));
}

TEST(SettingsWindow, closingTheWindowDuringARecordingRegistersAgain)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::shortcuts);
    app.window->recorder(HotkeyAction::captureSelection)->click();
    // Closing hides the window without destroying it, so the recording has to end here and not in
    // the destructor.
    app.window->close();
    EXPECT_EQ(app.calls, (QStringList {QStringLiteral("unregister"), QStringLiteral("register")}));
    // Destroying the window afterwards must not report the same end again, so the count stays at
    // 2. The list belongs to the fixture and can still be read.
    app.window.reset();
    EXPECT_EQ(app.calls.size(), 2);
}

TEST(SettingsWindow, showSetupGuideRequestsOnboardingOnceAndAsksForTheLibrary)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::permissions);
    QSignalSpy requested(&app.requests, &WindowRequests::isOnboardingRequestedChanged);
    QPushButton *setup = control<QPushButton>(app.w(), QStringLiteral("Show setup guide…"));
    ASSERT_TRUE(setup);
    // The second click finds onboarding already requested, so the signal count stays at 1 while
    // the library is asked for twice.
    setup->click();
    setup->click();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(app.requests.isOnboardingRequested());
    EXPECT_EQ(app.libraryOpened, 2);
}

TEST(SettingsWindow, theCommandLineTabShowsItsModel)
{
    Window app;
    app.window->showTab(SettingsWindow::Tab::commandLine);
    EXPECT_TRUE(control<QLabel>(app.w(), QStringLiteral("This copy of Quorvelle has no command-line tool")));
    QPushButton *action = control<QPushButton>(app.w(), QStringLiteral("Copy Install Command"));
    ASSERT_TRUE(action);
    // The button keeps its label but is off, as the fixture has no tool that a command could
    // install.
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(control<QLabel>(app.w(), QStringLiteral("git diff --staged | quorvelle --scratchpad")));
}

} // namespace
