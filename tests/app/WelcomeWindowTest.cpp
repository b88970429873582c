/*
 * Builds the real welcome window over a temporary settings file and clicks its buttons. The clicks
 * are checked through a list of calls, the stored setting and the pending request, and a hot key
 * change is followed to the shown shortcuts.
 */
#include "app/WelcomeWindow.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// As a screen reader meets it: every control has a name and takes the keyboard.
TEST(WelcomeWindow, ControlsAreNamedReachableAndCallTheirCommands)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Quorvelle.conf"));
    QSettings preferences(file, QSettings::IniFormat);
    AppSettings settings(&preferences);
    WindowRequests requests;
    QStringList calls;
    // hideWelcome is not set here, so when the window disappears after a click, it has hidden
    // itself.
    WelcomeWindowModel::Actions actions;
    actions.hidePanel = [&] { calls << QStringLiteral("hide panel"); };
    actions.openLibrary = [&] { calls << QStringLiteral("library"); };
    actions.openSettings = [&] { calls << QStringLiteral("settings"); };
    WelcomeWindow window(&settings, &requests, std::move(actions));
    window.show();

    // The button text serves as the name when no accessible name is set, so a widget without one
    // must be a button for the cast to succeed.
    const auto name = [](QWidget *widget) {
        return widget->accessibleName().isEmpty() ? qobject_cast<QAbstractButton *>(widget)->text()
                                                  : widget->accessibleName();
    };
    EXPECT_EQ(name(window.openLibraryButton()), QStringLiteral("Open library"));
    EXPECT_EQ(name(window.newSnippetButton()), QStringLiteral("New snippet"));
    EXPECT_EQ(name(window.showAtLaunchBox()), QStringLiteral("Show welcome at launch"));
    EXPECT_EQ(name(window.settingsButton()), QStringLiteral("Settings"));
    // The casts give the list one element type. The policy is a set of flags, so StrongFocus
    // passes while ClickFocus alone fails.
    for (QWidget *control :
        {static_cast<QWidget *>(window.openLibraryButton()), static_cast<QWidget *>(window.newSnippetButton()),
            static_cast<QWidget *>(window.showAtLaunchBox()), static_cast<QWidget *>(window.settingsButton())})
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << name(control).toStdString();

    EXPECT_EQ(window.shownShortcuts(),
        (QStringList {QStringLiteral("Alt+Space"), QStringLiteral("Alt+Super+C"), QStringLiteral("Ctrl+E")}));
    settings.setLauncherHotkey({40, KeyCombo::commandMask, QStringLiteral("K")});
    EXPECT_EQ(window.shownShortcuts().first(), QStringLiteral("Ctrl+K"));

    // The box starts checked with fresh settings, so one click stores false.
    window.showAtLaunchBox()->click();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("showWelcomeAtLaunch")).toString(),
        QStringLiteral("false"));

    window.newSnippetButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(calls, (QStringList {QStringLiteral("hide panel"), QStringLiteral("library")}));
    EXPECT_TRUE(requests.pendingNewSnippet());
    // click() works although the window is now hidden, because it needs an enabled button, not a
    // visible one.
    window.settingsButton()->click();
    EXPECT_EQ(calls.last(), QStringLiteral("settings"));
}
