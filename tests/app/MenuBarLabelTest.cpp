/*
 * Checks the tray icon's label without a real tray: its help text, what happens when it cannot be
 * shown, and its menu entry for a paste that was stopped. The first two tests need little more
 * than a label, built on no coordinator or on a bare one whose router records the windows it
 * opens. The last one builds a coordinator from the harness, whose clipboard, scheduler and toasts
 * can be read directly. There a stopped paste set on the coordinator's requests travels to the
 * menu and the tray model, and triggering the entry sends its text to the clipboard and clears the
 * request.
 */
#include "app/AppCoordinator.h"
#include "app/MenuBarLabel.h"
#include "app/TrayWindowModel.h"
#include "tests/support/AppHarness.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

TEST(MenuBarLabel, HelpTextNamesTheApplicationAndBothShortcuts)
{
    const KeyCombo launcher {49, KeyCombo::optionMask, QStringLiteral("Space")};
    // The masks print under other names than their own: optionMask as Alt, controlMask as Super
    // and commandMask as Ctrl. The order in the text is fixed by the formatter, since the masks
    // are joined with a bitwise or: this combination reads Alt+Super+C although controlMask is
    // written first.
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
    // Both windows are registered so that a wrongly opened library would be recorded too and fail
    // the exact comparison below.
    for (const QString &id : {WindowRouter::libraryWindowId, WindowRouter::welcomeWindowId})
        coordinator.router().registerWindow(id, [&opened, id](const WindowRouter::Services &) {
            opened << id;
            return new QWidget;
        });
    MenuBarLabel label(&coordinator);
    EXPECT_FALSE(label.show());
    EXPECT_EQ(opened, QStringList {QStringLiteral("welcome")});
}

// The toast of a stopped paste says to copy the text from Quorvelle: the icon's menu offers it
// while there is one.
TEST(MenuBarLabel, TheMenuCopiesTheTextOfAStoppedPaste)
{
    AppHarness harness;
    AppHarness::Parts parts;
    parts.withoutStore = true;
    parts.insertion = true;
    parts.insertionSettings = InsertionSettings {true, 150};
    ASSERT_NE(harness.build(std::move(parts)), nullptr);
    AppCoordinator &coordinator = *harness.coordinator;
    ManualScheduler &scheduler = harness.scheduler;
    FakeClipboardPort &clipboard = harness.clipboard;
    const QStringList &toasts = harness.toasts;

    MenuBarLabel label(&coordinator);
    // Looks the entry up again at each call and gives null when the menu has none; the check below
    // rules that out before the later calls use the result directly.
    const auto entry = [&]() -> QAction * {
        for (QAction *action : label.menu()->actions())
            if (action->text() == QLatin1String("Copy text"))
                return action;
        return nullptr;
    };
    ASSERT_NE(entry(), nullptr);
    EXPECT_FALSE(entry()->isVisible());
    // The tray window shows the same banner.
    EXPECT_FALSE(label.trayModel()->rows().contains(TrayWindowModel::Row::stoppedPaste));

    coordinator.requests().setInterruptedPaste(ExpandedSnippet {QStringLiteral("stopped text"), 0});
    EXPECT_TRUE(entry()->isVisible());
    EXPECT_TRUE(label.trayModel()->rows().contains(TrayWindowModel::Row::stoppedPaste));
    entry()->trigger();
    // The harness's scheduler moves when told to, so work delayed by up to five seconds runs here
    // without a real wait.
    scheduler.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(clipboard.text(), QStringLiteral("stopped text"));
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Copied to Clipboard")});
    // Copying uses the stopped paste up: the request is empty afterwards, which hides the entry
    // again.
    EXPECT_FALSE(coordinator.requests().interruptedPaste().has_value());
    EXPECT_FALSE(entry()->isVisible());
}
