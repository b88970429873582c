// The tray icon on a real X server with jwm's tray.
#include "app/MenuBarLabel.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

TEST(MenuBarLabelOnX11, ShowsInTheTrayWithItsHelpText)
{
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    MenuBarLabel label(nullptr);
    ASSERT_TRUE(label.show());
    ASSERT_NE(label.trayIcon(), nullptr);
    EXPECT_TRUE(label.trayIcon()->isVisible());
    EXPECT_EQ(label.trayIcon()->toolTip(), label.helpText());
    // The tray embeds the icon: it gets a place on the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !label.trayIcon()->geometry().isEmpty(); }, 30000));

    label.setShortcuts(
        {40, KeyCombo::commandMask, QStringLiteral("K")}, {8, KeyCombo::optionMask, QStringLiteral("C")});
    EXPECT_EQ(label.trayIcon()->toolTip(), QStringLiteral("Quorvelle\nQuick Insert: Ctrl+K\nCapture selection: Alt+C"));

    QStringList asked;
    label.onQuit = [&] { asked << QStringLiteral("quit"); };
    label.onShowSettings = [&] { asked << QStringLiteral("settings"); };
    label.onShowPanel
        = [&](bool scratchpad) { asked << (scratchpad ? QStringLiteral("scratchpad") : QStringLiteral("launcher")); };
    ASSERT_NE(label.trayIcon()->contextMenu(), nullptr);
    QStringList titles;
    for (QAction *action : label.trayIcon()->contextMenu()->actions()) {
        // The stopped paste's entry shows only while there is one.
        if (action->isSeparator() || !action->isVisible())
            continue;
        titles << action->text();
        // The pages would open a browser; the rest reach the delegate's closures.
        if (action->text() == QLatin1String("Quick Insert") || action->text() == QLatin1String("Scratchpad")
            || action->text() == QLatin1String("Quit Quorvelle"))
            action->trigger();
    }
    // The tray window's actions: the panel, the library, then the "More" entries.
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Quick Insert"), QStringLiteral("Scratchpad"), QStringLiteral("Library"),
            QStringLiteral("Welcome to Quorvelle"), QStringLiteral("User Guide"), QStringLiteral("Privacy"),
            QStringLiteral("Check for Updates…"), QStringLiteral("Settings…"), QStringLiteral("Quit Quorvelle")}));
    EXPECT_EQ(asked, (QStringList {QStringLiteral("launcher"), QStringLiteral("scratchpad"), QStringLiteral("quit")}));
}
