#include "services/GlobalHotkeyManager.h"

#include "tests/support/FakeHotkeyGrabber.h"

#include <gtest/gtest.h>

namespace {

const KeyCombo altSpace {49, KeyCombo::optionMask, QStringLiteral("Space")};
const KeyCombo superAltC {8, KeyCombo::controlMask | KeyCombo::optionMask, QStringLiteral("C")};

class GlobalHotkeyManagerTest : public ::testing::Test
{
protected:
    GlobalHotkeyManagerTest()
    {
        manager->onTrigger = [this](HotkeyAction action) { triggered.append(action); };
    }

    CallLog log;
    FakeHotkeyGrabber grabber {&log};
    std::unique_ptr<GlobalHotkeyManager> manager = std::make_unique<GlobalHotkeyManager>(grabber);
    QList<HotkeyAction> triggered;
};

TEST_F(GlobalHotkeyManagerTest, APressTriggersTheActionOfItsCombo)
{
    ASSERT_TRUE(manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher));
    ASSERT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::captureSelection));
    EXPECT_EQ(log.entries(), (QStringList {"grab 1 49 0x800", "grab 2 8 0x1800"}));
    grabber.press(49, 0x800);
    grabber.press(8, 0x1800);
    grabber.fire(3);
    EXPECT_EQ(triggered, (QList<HotkeyAction> {HotkeyAction::toggleLauncher, HotkeyAction::captureSelection}));
}

TEST_F(GlobalHotkeyManagerTest, ANewComboReplacesTheOldOne)
{
    ASSERT_TRUE(manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher));
    ASSERT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::toggleLauncher));
    EXPECT_EQ(log.entries(), (QStringList {"grab 1 49 0x800", "ungrab 1", "grab 1 8 0x1800"}));
    grabber.press(49, 0x800);
    EXPECT_TRUE(triggered.isEmpty());
}

TEST_F(GlobalHotkeyManagerTest, RefusalsLeaveTheActionWithoutAShortcut)
{
    grabber.heldElsewhere.insert({49, 0x800});
    const auto refused = manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HotkeyError::registrationFailed(HotkeyGrabber::alreadyHeldStatus));
    EXPECT_EQ(refused.error().message(), QStringLiteral("The desktop refused this shortcut. Choose another."));
    EXPECT_FALSE(manager->isRegistered(HotkeyAction::toggleLauncher));
    EXPECT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::captureSelection));

    // The combination the other action holds is refused rather than silently shared.
    const auto shared = manager->registerHotkey(superAltC, HotkeyAction::toggleLauncher);
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.error().status, HotkeyError::heldByOtherAction);
    EXPECT_TRUE(manager->isRegistered(HotkeyAction::captureSelection));
}

TEST_F(GlobalHotkeyManagerTest, UnregisteringAndReleasingUngrabEverything)
{
    manager->unregisterHotkey(HotkeyAction::toggleLauncher);
    EXPECT_TRUE(log.entries().isEmpty());
    ASSERT_TRUE(manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher));
    ASSERT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::captureSelection));
    manager.reset();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    grabber.fire(1);
    EXPECT_TRUE(triggered.isEmpty());
}

} // namespace
