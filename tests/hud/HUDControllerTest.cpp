/*
 * Drives the panel controller through a real line edit and a real model, with a recording
 * announcer, a settable mouse position and two made-up screens in place of the desktop. Key events
 * sent to the field come back as commands in a callback, which records them and carries out
 * selection moves and dismissal, so a test can watch the whole loop from key press to changed
 * selection or hidden panel. Hiding ends in a callback that is counted, because the hide path must
 * run once per showing whoever starts it. The last two tests need no fixture: they check the
 * placement arithmetic on plain rectangles.
 */
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/ScratchpadNote.h"
#include "hud/FloatingHUDPanel.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "kit/KeyModifiers.h"
#include "platform/KeyCodes.h"
#include "tests/hud/RecordingAnnouncer.h"
#include "tests/support/ManualScheduler.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Kind = HUDCommand::Kind;

// A key-down as the X server delivers it: the native scan code is the X keycode.
void pressKey(
    QWidget *target, quint32 keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    // value() throws when the key has no X keycode, so an unmapped key fails the test here and not
    // later as a missing command. The Qt key is sent as Key_unknown with empty text, which leaves
    // the scan code as the only thing that identifies the key.
    const quint32 xKeycode = KeyCodes::toXKeycode(keyCode).value();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, modifiers, xKeycode, 0, 0, QString(), autoRepeat);
    // sendEvent delivers before it returns, so the caller can check the outcome on its next line
    // without running an event loop.
    QApplication::sendEvent(target, &event);
}

SnippetSummary summary(const QString &title)
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.body = QStringLiteral("body");
    return s;
}

// The controller holds callbacks that read the mouse position and call perform, and it was given
// the model and the announcer. Those members are declared before it, so they are destroyed after
// it; keep that order when adding members.
class HUDControllerTest : public ::testing::Test
{
protected:
    HUDControllerTest()
    {
        field = new QLineEdit;
        // In each pair the second rectangle is the area the panel may use. On the first screen it
        // starts 25 pixels down and is 25 shorter; on the second, which begins at x = 1440, it
        // equals the full screen.
        controller = std::make_unique<HUDController>(
            model, field, [this](const HUDCommand &c) { perform(c); }, announcer, [this] { return mouse; },
            [] {
                return QList<ScreenGeometry> {{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)},
                    {QRect(1440, 0, 1600, 1000), QRect(1440, 0, 1600, 1000)}};
            });
        // A test that assigns its own onDidHide replaces this one, and didHide then stops
        // counting.
        controller->onDidHide = [this] {
            ++didHide;
            controller->hide(); // a nested hide must do nothing
        };
        model.setSnippets({summary("One"), summary("Two"), summary("Three")});
        model.refreshResults();
    }

    // Carries out just the two commands whose effects the tests look at. An insert or a mode
    // toggle is recorded and has no effect, so the panel stays open after it.
    void perform(const HUDCommand &command)
    {
        performed.append(command);
        if (command.kind == Kind::moveSelection)
            model.moveSelection(command.value);
        if (command.kind == Kind::dismiss)
            controller->hide();
    }

    // Keeps the library's order, so the test knows which snippet follows which.
    HUDModel model {[](const QString &, const QList<SnippetSummary> &all) { return all; }, {}};
    RecordingAnnouncer announcer;
    // Read through the lambda at each call, so a test may move the mouse after the controller is
    // built.
    QPoint mouse {100, 100};
    QLineEdit *field = nullptr;
    std::unique_ptr<HUDController> controller;
    QList<HUDCommand> performed;
    int didHide = 0;
};

TEST_F(HUDControllerTest, PanelIsAFramelessPopup)
{
    const Qt::WindowFlags flags = controller->panel().windowFlags();
    // The window type is a field of shared bits, not independent flags: Qt::Tool contains the bits
    // of Qt::Popup. Masking and comparing rules such types out, which testFlag would not.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Popup);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(controller->panel().size(), QSize(720, 440));
}

TEST_F(HUDControllerTest, ShowPresentsPlacesAndTitles)
{
    int willShow = 0;
    controller->onWillShow = [&]() -> std::optional<QRect> {
        ++willShow;
        return QRect(1500, 100, 400, 300);
    };
    // Leaves a query behind, so that the empty query checked below proves that show cleared it.
    model.setQuery("T");
    controller->show(HUDMode::scratchpad);
    EXPECT_EQ(willShow, 1);
    EXPECT_TRUE(controller->isVisible());
    EXPECT_EQ(controller->panel().windowTitle(), "Scratchpad");
    EXPECT_EQ(model.mode(), HUDMode::scratchpad);
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_EQ(model.presentationCount(), 1);
    // The anchor lies on the second screen although the mouse is on the first.
    EXPECT_EQ(controller->panel().pos(), HUDController::panelOrigin(QRect(1440, 0, 1600, 1000), QSize(720, 440)));

    // Showing a panel that is already visible needs no hide in between: it switches the mode and
    // title and counts as a second presentation.
    controller->show(HUDMode::prompt);
    EXPECT_EQ(controller->panel().windowTitle(), "Quick Insert");
    EXPECT_EQ(model.presentationCount(), 2);
    controller->hide();
}

TEST_F(HUDControllerTest, HidePathRunsOncePerShowing)
{
    // Nothing has been shown yet, so this hide must not reach the callback.
    controller->hide();
    EXPECT_EQ(didHide, 0);

    int restored = 0;
    controller->restoreFocus = [&] {
        ++restored;
        EXPECT_EQ(didHide, restored - 1); // focus goes back before onDidHide runs
    };
    controller->show(HUDMode::launcher);
    controller->hide();
    controller->hide();
    EXPECT_EQ(didHide, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(controller->panel().isVisible());

    // Qt closes a popup on a click outside it: the same path runs, once.
    controller->show(HUDMode::launcher);
    // close() bypasses the controller's own hide, so the controller has to notice that its panel
    // went away.
    controller->panel().close();
    EXPECT_EQ(didHide, 2);
    EXPECT_FALSE(controller->isVisible());
}

TEST_F(HUDControllerTest, HidingSavesTheScratchpadOnce)
{
    auto container = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(container);
    ManualScheduler scheduler;
    auto scratchpad = ScratchpadController::create((*container)->mainContext(), 500ms, scheduler);
    ASSERT_TRUE(scratchpad);
    // What the panel's owner installs: the draft is written when the panel goes away.
    controller->onDidHide = [&] { (void)(*scratchpad)->saveNow(); };
    // The note's text changes when the draft is written to it, so this spy counts saves that had
    // something new to write, not edits.
    QSignalSpy written(&(*scratchpad)->note(), &ScratchpadNote::textChanged);

    controller->show(HUDMode::scratchpad);
    (*scratchpad)->setText("typed just before the click outside");
    controller->panel().close();
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ((*scratchpad)->note().text(), "typed just before the click outside");
    // The autosave that the edit scheduled was cancelled by that save: nothing is written twice.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // One second is well past the 500 ms autosave delay, so a save left in the scheduler would run
    // here. The hide after it finds the panel already closed and must not save again.
    scheduler.advance(1s);
    controller->hide();
    EXPECT_EQ(written.count(), 1);
}

TEST_F(HUDControllerTest, KeysGoThroughTheKeyTableFirst)
{
    controller->show(HUDMode::launcher);
    // A plain letter has no entry in the key table, so it is left to the field and no command
    // results.
    pressKey(field, KeyCodes::a);
    EXPECT_TRUE(performed.isEmpty());

    pressKey(field, KeyCodes::down);
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed.at(0), HUDCommand::moveSelection(1));
    // The digit counts from one and the command from zero: Ctrl+2 gives insertResult(1), the
    // second result.
    pressKey(field, KeyCodes::digit2, Qt::ControlModifier);
    EXPECT_EQ(performed.at(1), HUDCommand::insertResult(1));
    // The full loop: Escape becomes dismiss, perform calls hide, and onDidHide counts it before
    // pressKey returns.
    pressKey(field, KeyCodes::escape);
    EXPECT_EQ(performed.at(2), HUDCommand::of(Kind::dismiss));
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(didHide, 1);
}

TEST_F(HUDControllerTest, KeysOfAMenuThePanelOpenedStayWithTheMenu)
{
    controller->show(HUDMode::launcher);
    QMenu menu(field);
    menu.addAction("Copy");
    // Both keys have launcher commands when the field receives them, so the empty list below is
    // due to the menu being the target.
    pressKey(&menu, KeyCodes::escape);
    pressKey(&menu, KeyCodes::down);
    EXPECT_TRUE(performed.isEmpty());
    EXPECT_TRUE(controller->isVisible());
    controller->hide();
}

TEST_F(HUDControllerTest, OnlySelectionMovesToAnotherSnippetAreAnnounced)
{
    controller->show(HUDMode::launcher);
    // The selection goes from 0 to 1, then to 2, then stays at 2, so three presses give two
    // announcements. Ctrl+E is not a selection move and adds none.
    pressKey(field, KeyCodes::down);
    pressKey(field, KeyCodes::down, Qt::NoModifier, true);
    pressKey(field, KeyCodes::down, Qt::NoModifier, true); // already at the last result
    pressKey(field, KeyCodes::e, Qt::ControlModifier);
    ASSERT_EQ(announcer.entries.size(), 2);
    EXPECT_EQ(announcer.entries.at(0), (RecordingAnnouncer::Entry {"Two, 2 of 3", 50}));
    EXPECT_EQ(announcer.entries.at(1), (RecordingAnnouncer::Entry {"Three, 3 of 3", 50}));
    controller->hide();
}

TEST_F(HUDControllerTest, RegisteredHotkeysAreRoutedWhileTheGrabIsHeld)
{
    QList<std::pair<quint16, quint64>> hotkeys;
    // The handler sees a key before the key table does. Returning true uses the key up; returning
    // false lets it go on, so Down reaches the handler and is then performed as well, giving two
    // hotkey calls but one command.
    controller->hotkeyHandler = [&](quint16 keyCode, quint64 flags) {
        hotkeys.append({keyCode, flags});
        // Qt's Alt modifier arrives here as optionFlag.
        if (keyCode == KeyCodes::space && flags == KeyModifiers::optionFlag) {
            controller->hide();
            return true;
        }
        return false;
    };
    controller->show(HUDMode::launcher);
    pressKey(field, KeyCodes::down);
    pressKey(field, KeyCodes::space, Qt::AltModifier);
    EXPECT_EQ(hotkeys.size(), 2);
    EXPECT_EQ(performed.size(), 1);
    EXPECT_FALSE(controller->isVisible());
}

TEST_F(HUDControllerTest, InputMethodCompositionGetsItsKeys)
{
    controller->show(HUDMode::launcher);
    // Non-empty preedit text means a composition is under way. Return and Escape then belong to
    // the input method, which uses them to accept or drop the candidate.
    QInputMethodEvent compose(QStringLiteral("ni"), {});
    QApplication::sendEvent(field, &compose);
    pressKey(field, KeyCodes::returnKey);
    pressKey(field, KeyCodes::escape);
    EXPECT_TRUE(performed.isEmpty());
    EXPECT_TRUE(controller->isVisible());

    // This event has a commit string and no preedit text, which ends the composition, so the next
    // Escape is a command again.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(field, &commit);
    pressKey(field, KeyCodes::escape);
    EXPECT_EQ(performed.size(), 1);
}

TEST(HUDPlacementTest, PanelOrigin)
{
    const QSize size(720, 440);
    // The panel is centred across and sits a tenth of the height above the middle: x = (1440 -
    // 720) / 2 = 360, y = (875 - 440) / 2 - 87.5 = 130.
    EXPECT_EQ(HUDController::panelOrigin(QRect(0, 0, 1440, 875), size), QPoint(360, 130));
    // The raised position would push the top past the visible frame: the top edge holds.
    EXPECT_EQ(HUDController::panelOrigin(QRect(0, 0, 800, 500), size), QPoint(40, 0));
    // Taller and wider than the visible frame: the bottom and the left edge win.
    EXPECT_EQ(HUDController::panelOrigin(QRect(10, 20, 600, 400), size), QPoint(10, -20));
    // The frame's own origin is added: 440 is (1600 - 720) / 2, and 170 is (975 - 440) / 2 - 97.5.
    EXPECT_EQ(HUDController::panelOrigin(QRect(1440, 25, 1600, 975), size), QPoint(1440 + 440, 25 + 170));
}

TEST(HUDPlacementTest, ScreenIndex)
{
    // The screens share the edge x = 1000, which belongs to the second one, as the last two rows
    // of the table check.
    const QList<QRect> sideBySide = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    const QPoint onFirst(10, 10), onSecond(1500, 10), nowhere(-100, -100);
    struct Row
    {
        const char *name;
        std::optional<QRect> anchor;
        QPoint mouse;
        std::optional<int> expected;
    };
    // The larger overlap with the anchor decides first: 900 to 1300 has 100 pixels on the first
    // screen and 300 on the second. On a tie, or with an anchor that is absent, empty or off the
    // screens, the mouse decides, and if it is on no screen the first one is taken.
    const Row rows[] = {
        {"no anchor, mouse on second", std::nullopt, onSecond, 1},
        {"no anchor, mouse nowhere", std::nullopt, nowhere, 0},
        {"anchor mostly on second, mouse on first", QRect(900, 0, 400, 100), onFirst, 1},
        {"equal overlap, mouse on second", QRect(900, 0, 200, 100), onSecond, 1},
        {"equal overlap, mouse nowhere", QRect(900, 0, 200, 100), nowhere, 0},
        {"anchor on no screen", QRect(5000, 5000, 10, 10), onSecond, 1},
        {"zero-width anchor", QRect(1500, 10, 0, 50), onFirst, 0},
        {"mouse on the maximum edge is outside", std::nullopt, QPoint(2000, 10), 0},
        {"mouse on the minimum edge is inside", std::nullopt, QPoint(1000, 0), 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HUDController::screenIndex(sideBySide, row.anchor, row.mouse), row.expected);
    }
    // Without screens there is no index to fall back to, so callers must handle an empty result.
    EXPECT_EQ(HUDController::screenIndex({}, std::nullopt, onFirst), std::nullopt);
}

} // namespace
