// The settings window of the real application on Xvfb with jwm, opened from the tray icon's menu
// and driven with the keyboard through XTest, as a user would.
#include "tests/app/AppProcess.h"

#include "core/KeyCombo.h"
#include "platform/x11/X11HotkeyGrabber.h"

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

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

    // The tray icon's menu, third entry.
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
            key(QStringLiteral("Down Down Down Return"));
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

TEST_F(SettingsWindowX11, aRecordingTakesTheLauncherKeysAndTheNewShortcutOpensThePanel)
{
    ASSERT_FALSE(openSettings().isEmpty()) << qPrintable(app->output());
    // From the tabs: the Shortcuts tab, its first row's recorder, and start recording.
    key(QStringLiteral("Right"));
    key(QStringLiteral("Tab"));
    key(QStringLiteral("space"));

    // The launcher's own combination is recorded and opens nothing.
    key(QStringLiteral("alt+space"));
    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 49; })) << qPrintable(app->output());
    EXPECT_TRUE(visibleWindow(QStringLiteral("Quick Insert")).isEmpty());

    // A new one, then pressed again: it opens the panel, the old one no longer does.
    key(QStringLiteral("space"));
    key(QStringLiteral("ctrl+alt+j"));
    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 38; })) << qPrintable(app->output());
    key(QStringLiteral("ctrl+alt+j"));
    EXPECT_TRUE(waitUntil([&] { return !visibleWindow(QStringLiteral("Quick Insert")).isEmpty(); }))
        << qPrintable(app->output());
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
    key(QStringLiteral("space"));
    key(QStringLiteral("ctrl+alt+k"));

    ASSERT_TRUE(waitUntil([&] { return storedLauncherKeyCode() == 40; })) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Could not register Ctrl+Alt+K")); }))
        << qPrintable(app->output());
    EXPECT_EQ(QSettings(preferencesFile(), QSettings::IniFormat)
                  .value(QStringLiteral("launcherHotkey/carbonModifiers"))
                  .toInt(),
        int(KeyCombo::commandMask | KeyCombo::optionMask));
    other.ungrab(99);
}

} // namespace
