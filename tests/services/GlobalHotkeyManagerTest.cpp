/*
 * Drives a hotkey manager against a fake grabber that logs each grab and ungrab, so no real
 * keyboard or desktop takes part. Registering an action makes the manager ask the grabber for a
 * key code and modifier mask; a simulated press or a fired id comes back through onTrigger and
 * lands in a list. Refusals come from the grabber's set of combinations held elsewhere, and the
 * manager keeps them per action and signals when that set changes. The checks read both the log
 * and the manager's own state.
 */
#include "services/GlobalHotkeyManager.h"

#include "tests/support/FakeHotkeyGrabber.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The masks show up in the log as numbers: optionMask alone is 0x800, and together with
// controlMask it is 0x1800.
const KeyCombo altSpace {49, KeyCombo::optionMask, QStringLiteral("Space")};
const KeyCombo superAltC {8, KeyCombo::controlMask | KeyCombo::optionMask, QStringLiteral("C")};

class GlobalHotkeyManagerTest : public ::testing::Test
{
protected:
    GlobalHotkeyManagerTest()
    {
        manager->onTrigger = [this](HotkeyAction action) { triggered.append(action); };
    }

    // The order of these members matters: the grabber writes to the log and the manager holds on
    // to the grabber, while members are destroyed in reverse. The manager releases its grabs when
    // it goes, so the grabber has to be alive then.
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
    // Only ids 1 and 2 were handed out, so id 3 maps to no action and adds nothing to the list.
    grabber.fire(3);
    EXPECT_EQ(triggered, (QList<HotkeyAction> {HotkeyAction::toggleLauncher, HotkeyAction::captureSelection}));
}

TEST_F(GlobalHotkeyManagerTest, ANewComboReplacesTheOldOne)
{
    ASSERT_TRUE(manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher));
    ASSERT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::toggleLauncher));
    // The old grab goes before the new one is made, and the new one gets id 1 again: the id
    // belongs to the action, not to the combo or to the order of registration.
    EXPECT_EQ(log.entries(), (QStringList {"grab 1 49 0x800", "ungrab 1", "grab 1 8 0x1800"}));
    grabber.press(49, 0x800);
    EXPECT_TRUE(triggered.isEmpty());
}

TEST_F(GlobalHotkeyManagerTest, RefusalsLeaveTheActionWithoutAShortcut)
{
    // The fake refuses by exact key code and mask, so key 8 with 0x1800 can still be grabbed
    // below.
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
    // The refusal leaves the earlier holder as it was; only the action that asked second goes
    // without.
    EXPECT_TRUE(manager->isRegistered(HotkeyAction::captureSelection));
}

TEST_F(GlobalHotkeyManagerTest, KeepsThePassRefusalsAndTheLostShortcutsAndNotifiesOnlyOfAChange)
{
    using Refusals = GlobalHotkeyManager::Refusals;
    const QList<std::pair<HotkeyAction, KeyCombo>> both {
        {HotkeyAction::toggleLauncher, altSpace},
        {HotkeyAction::captureSelection, superAltC},
    };
    const HotkeyError held = HotkeyError::registrationFailed(HotkeyGrabber::alreadyHeldStatus);
    QSignalSpy changed(manager.get(), &GlobalHotkeyManager::refusalsChanged);

    EXPECT_TRUE(manager->registerAll(both).isEmpty());
    EXPECT_EQ(changed.count(), 0);

    // A refused launcher does not keep the capture shortcut from being registered.
    grabber.heldElsewhere.insert({49, 0x800});
    const Refusals launcherRefused {{HotkeyAction::toggleLauncher, held}};
    EXPECT_EQ(manager->registerAll(both), launcherRefused);
    // The capture shortcut keeps id 2 although it is the only grab left, as ids follow the action.
    EXPECT_EQ(grabber.grabs.keys(), QList<quint32> {2});
    EXPECT_EQ(manager->refusals(), launcherRefused);
    EXPECT_EQ(changed.count(), 1);
    // The second pass fails in the same way, so the stored refusals are equal to the new ones and
    // the count stays at 1.
    EXPECT_EQ(manager->registerAll(both), launcherRefused);
    EXPECT_EQ(changed.count(), 1);

    // Releasing the shortcuts, as while one is recorded, keeps what was refused.
    manager->unregisterAll();
    EXPECT_EQ(manager->refusals(), launcherRefused);

    // The refusal moves from one action to the other in one pass: one notice.
    grabber.heldElsewhere = {{8, 0x1800}};
    const Refusals captureRefused {{HotkeyAction::captureSelection, held}};
    EXPECT_EQ(manager->registerAll(both), captureRefused);
    EXPECT_EQ(changed.count(), 2);

    // A grab the desktop takes back on a keyboard change joins them; the shortcut is gone.
    grabber.heldElsewhere.insert({49, 0x800});
    // The last pass refused only the capture shortcut, so the launcher holds key 49 here under id
    // 1. Grabbing it again now meets the entry just added, and the manager loses that id.
    grabber.regrabAll();
    EXPECT_EQ(
        manager->refusals(), (Refusals {{HotkeyAction::toggleLauncher, held}, {HotkeyAction::captureSelection, held}}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(manager->isRegistered(HotkeyAction::toggleLauncher));
    // The id that used to mean the launcher must no longer reach onTrigger after the loss.
    grabber.fire(1);
    EXPECT_TRUE(triggered.isEmpty());
    // An id that holds nothing any more loses nothing.
    manager->lose(1, HotkeyGrabber::alreadyHeldStatus);
    manager->lose(7, HotkeyGrabber::alreadyHeldStatus);
    EXPECT_EQ(changed.count(), 3);

    // A pass that gets both back clears them; a run without shortcuts keeps none.
    grabber.heldElsewhere.clear();
    EXPECT_TRUE(manager->registerAll(both).isEmpty());
    EXPECT_TRUE(manager->refusals().isEmpty());
    EXPECT_EQ(changed.count(), 4);
    // The refusals are already empty, so clearing them is no change and sends no signal.
    manager->clearRefusals();
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(GlobalHotkeyManagerTest, UnregisteringAndReleasingUngrabEverything)
{
    // Nothing is registered yet, so this must not reach the grabber: the log stays empty.
    manager->unregisterHotkey(HotkeyAction::toggleLauncher);
    EXPECT_TRUE(log.entries().isEmpty());
    ASSERT_TRUE(manager->registerHotkey(altSpace, HotkeyAction::toggleLauncher));
    ASSERT_TRUE(manager->registerHotkey(superAltC, HotkeyAction::captureSelection));
    // Destroying the manager must release both grabs by itself, and a late event for id 1 must
    // then find no handler to call.
    manager.reset();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    grabber.fire(1);
    EXPECT_TRUE(triggered.isEmpty());
}

} // namespace
