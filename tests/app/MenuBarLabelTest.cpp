#include "app/AppCoordinator.h"
#include "app/MenuBarLabel.h"

#include <gtest/gtest.h>

TEST(MenuBarLabel, HelpTextNamesTheApplicationAndBothShortcuts)
{
    const KeyCombo launcher {49, KeyCombo::optionMask, QStringLiteral("Space")};
    const KeyCombo capture {8, KeyCombo::controlMask | KeyCombo::optionMask, QStringLiteral("C")};
    EXPECT_EQ(statusItemHelpText(launcher, capture),
        QStringLiteral("Quorvelle\nQuick Insert: Alt+Space\nCapture selection: Alt+Super+C"));
    const KeyCombo ctrlShiftK {40, KeyCombo::commandMask | KeyCombo::shiftMask, QStringLiteral("K")};
    EXPECT_EQ(statusItemHelpText(ctrlShiftK, capture),
        QStringLiteral("Quorvelle\nQuick Insert: Ctrl+Shift+K\nCapture selection: Alt+Super+C"));
    // The defaults before the settings are read are the settings' defaults.
    MenuBarLabel label(nullptr);
    EXPECT_EQ(label.helpText(), statusItemHelpText(launcher, capture));
}

TEST(MenuBarLabel, WithoutATrayTheWelcomeWindowIsAskedFor)
{
    // Offscreen there is no system tray.
    AppCoordinator coordinator({});
    QStringList opened;
    coordinator.openWindow = [&](const QString &id, bool) { opened << id; };
    MenuBarLabel label(&coordinator);
    EXPECT_FALSE(label.show());
    EXPECT_EQ(opened, QStringList {QStringLiteral("welcome")});
}
