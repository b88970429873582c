// The settings window of the real application on Xvfb with jwm, opened from the tray icon's menu
// and driven with the keyboard through XTest, as a user would.
#include "tests/app/AppProcess.h"

#include "core/KeyCombo.h"
#include "platform/x11/X11HotkeyGrabber.h"
#include "platform/x11/X11Session.h"
#include "tests/support/Xdotool.h"

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QString visibleWindow(const QString &title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QStringLiteral("^%1$").arg(title)})
        .section(QLatin1Char('\n'), 0, 0);
}

void key(const QString &keys)
{
    QStringList arguments {QStringLiteral("key")};
    arguments << keys.split(QLatin1Char(' '));
    xdotool(arguments);
}

// Whether another client holds the keyboard, as a recording recorder does: this test's own grab
// is then refused (and when it is not, it is let go at once).
bool keyboardHeldElsewhere()
{
    xcb_connection_t *c = X11Session::connection();
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(c,
        xcb_grab_keyboard(
            c, 0, xcb_window_t(X11Session::rootWindow()), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::free(reply);
    return held;
}

// Starts recording in the focused recorder and waits until it holds the keyboard.
bool startRecording()
{
    key(QStringLiteral("space"));
    return waitUntil(keyboardHeldElsewhere);
}

class SettingsWindowX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid() && sandbox.isValid());
        QSettings preferences(preferencesFile(), QSettings::IniFormat);
        preferences.setValue(QStringLiteral("hasCompletedOnboarding"), true);
        preferences.setValue(QStringLiteral("showWelcomeAtLaunch"), false);
        preferences.sync();
        QProcessEnvironment environment = sandbox.environment(&bus);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Qt's bridge to the screen readers' bus, also without a screen reader asking for it.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        app = std::make_unique<AppRun>(environment);
        ASSERT_TRUE(waitUntil(
            [&] { return app->output().contains(QStringLiteral("Quorvelle is running")) || !app->isRunning(); }));
        ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    }

    QString preferencesFile() const { return sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")); }
    int storedLauncherKeyCode() const
    {
        return QSettings(preferencesFile(), QSettings::IniFormat)
            .value(QStringLiteral("launcherHotkey/keyCode"), -1)
            .toInt();
    }

    // The tray icon's menu, the entry above "Quit Quorvelle".
    QString openSettings()
    {
        QString icon;
        EXPECT_TRUE(waitUntil([&] {
            icon = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                QStringLiteral("^quorvelle-app$")});
            return !icon.isEmpty();
        }));
        icon = icon.section(QLatin1Char('\n'), 0, 0);
        const auto windowsShown = [] {
            return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                               QStringLiteral("^quorvelle-app$")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .size();
        };
        QString window;
        for (int attempt = 0; attempt < 3 && window.isEmpty(); ++attempt) {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3")});
            // The menu is a window of its own beside the icon's.
            if (!waitUntil([&] { return windowsShown() >= 2; }, 10000))
                continue;
            key(QStringLiteral("Up Up Return"));
            waitUntil(
                [&] {
                    window = visibleWindow(QStringLiteral("Quorvelle Settings"));
                    return !window.isEmpty();
                },
                10000);
        }
        if (!window.isEmpty())
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        return window;
    }

    PrivateBus bus;
    AppSandbox sandbox;
    std::unique_ptr<AppRun> app;
};

// Every control a screen reader finds in the settings window, a line "role|name" each, then
// "pressed" once it pressed the control named `press`; the reader's errors follow.
QString screenReader(const PrivateBus &bus, const QString &press)
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    reader.setProcessEnvironment(environment);
    // The system Python: the screen-reader bindings come with it, not with any other Python first on PATH.
    reader.start(QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/settings-atspi.py"), press});
    // The application answers on its own event loop; this only waits for the reader to end.
    reader.waitForFinished(60000);
    return QString::fromUtf8(reader.readAllStandardOutput() + reader.readAllStandardError());
}

TEST_F(SettingsWindowX11, aRecordingTakesTheLauncherKeysAndTheNewShortcutOpensThePanel)
{
    ASSERT_FALSE(openSettings().isEmpty()) << qPrintable(app->output());
    // From the tabs: the Shortcuts tab, its first row's recorder, and start recording.
    key(QStringLiteral("Right"));
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(startRecording());

    // The launcher's own combination is recorded and opens nothing.
    key(QStringLiteral("alt+space"));
    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 49; })) << qPrintable(app->output());
    EXPECT_TRUE(visibleWindow(QStringLiteral("Quick Insert")).isEmpty());

    // A new one, then pressed again: it opens the panel.
    ASSERT_TRUE(startRecording());
    key(QStringLiteral("ctrl+alt+j"));
    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 38 && !keyboardHeldElsewhere(); }))
        << qPrintable(app->output());
    // The shortcut is grabbed again right after the recorder lets the keyboard go; a press that
    // came in between reached the window instead, so it is pressed again until the panel shows.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        key(QStringLiteral("ctrl+alt+j"));
        opened = waitUntil([&] { return !visibleWindow(QStringLiteral("Quick Insert")).isEmpty(); }, 15000);
    }
    EXPECT_TRUE(opened) << qPrintable(app->output());
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return visibleWindow(QStringLiteral("Quick Insert")).isEmpty(); }));
}

TEST_F(SettingsWindowX11, aCombinationAnotherClientHoldsIsRecordedKeptAndRefused)
{
    // This test process is the other client: it holds Ctrl+Alt+K before the user records it.
    X11HotkeyGrabber other;
    ASSERT_EQ(other.grab(99, 40, KeyCombo::commandMask | KeyCombo::optionMask), 0);

    ASSERT_FALSE(openSettings().isEmpty()) << qPrintable(app->output());
    key(QStringLiteral("Right"));
    key(QStringLiteral("Tab"));
    ASSERT_TRUE(startRecording());
    key(QStringLiteral("ctrl+alt+k"));

    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 40; })) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Could not register Ctrl+Alt+K")); }))
        << qPrintable(app->output());
    // The recorder shows what was recorded, and the notice stands in the window.
    const QString report = screenReader(bus, QString());
    EXPECT_TRUE(report.contains(QStringLiteral("push button|Shortcut Ctrl+Alt+K\n"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("label|The desktop refused this shortcut. Choose another.\n")))
        << qPrintable(report);
    EXPECT_EQ(QSettings(preferencesFile(), QSettings::IniFormat)
                  .value(QStringLiteral("launcherHotkey/carbonModifiers"))
                  .toInt(),
        int(KeyCombo::commandMask | KeyCombo::optionMask));
    other.ungrab(99);
}

TEST_F(SettingsWindowX11, aScreenReaderFindsEveryControlByNameAndPressesOne)
{
    ASSERT_FALSE(openSettings().isEmpty()) << qPrintable(app->output());
    const QString report = screenReader(bus, QStringLiteral("Show in taskbar"));
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &expected :
        {QStringLiteral("page tab|General"), QStringLiteral("page tab|Shortcuts"), QStringLiteral("page tab|Insertion"),
            QStringLiteral("page tab|Permissions"), QStringLiteral("page tab|Command Line"),
            QStringLiteral("check box|Show in taskbar"), QStringLiteral("check box|Show welcome at launch"),
            // Qt names a combo box by its current choice.
            QStringLiteral("combo box|Scratchpad"), QStringLiteral("push button|Shortcut Alt+Space"),
            QStringLiteral("push button|Restore defaults"), QStringLiteral("push button|Show setup guide…"),
            QStringLiteral("check box|Check for updates automatically"), QStringLiteral("push button|Check Now…"),
            QStringLiteral("push button|Show in File Manager")})
        EXPECT_TRUE(lines.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(report);
    for (const QString &line : lines)
        EXPECT_FALSE(line.endsWith(QLatin1Char('|'))) << "a control without a name:\n" << qPrintable(report);
    // The refusal notice shows only while a shortcut is refused.
    EXPECT_FALSE(report.contains(QStringLiteral("refused"))) << qPrintable(report);
    ASSERT_TRUE(lines.contains(QStringLiteral("pressed"))) << qPrintable(report);
    EXPECT_TRUE(waitUntil([&] {
        return QSettings(preferencesFile(), QSettings::IniFormat).value(QStringLiteral("showDockIcon")).toString()
            == QLatin1String("true");
    }));
}

} // namespace
