/*
 * Checks the way from a key press to a launcher command. The first half is a table run through
 * HUDCommand::fromKey, which decides from key code, modifier flags, mode and the kind of the
 * focused field. The second half builds Qt key events and checks how HUDKeyPress turns them into
 * those key codes and flags, and the AZERTY case follows a press through both steps. Flags go by
 * their stored names: Ctrl is commandFlag, Alt is optionFlag and Super is controlFlag.
 */
#include "hud/HUDCommand.h"
#include "hud/HUDKeyPress.h"
#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using Kind = HUDCommand::Kind;
using Field = std::optional<FocusedFieldKind>;

constexpr quint64 none = 0;
// The Ctrl key, as the row names below say; controlFlag stands for Super.
constexpr quint64 cmd = KeyCombo::commandFlag;
// Flags that must be ignored: caps lock, numeric pad, function.
constexpr quint64 capsLock = 0x10000, numericPad = 0x200000, function = 0x800000;

struct Row
{
    const char *name;
    HUDMode mode;
    // Wider than fromKey's key code, so the test narrows it to 16 bits in the call.
    quint32 key;
    quint64 flags;
    // Left empty when no field has the focus, which in a prompt is a case of its own.
    Field field;
    // An empty value means that the press is no command in that mode.
    std::optional<HUDCommand> expected;
};

// For commands that carry no number. It returns an optional so that it fits the same column as
// std::nullopt.
std::optional<HUDCommand> cmdOf(Kind kind)
{
    return HUDCommand::of(kind);
}

// Modifiers must match exactly once the ignored flags are removed: Ctrl+1 with caps lock still
// inserts a result, while Ctrl+Shift+1 does nothing. Digits become zero-based indexes, so Ctrl+1
// gives 0 and Ctrl+9 gives 8, and Ctrl+0 has no result. The same key can differ by mode: Escape
// dismisses the launcher and the scratchpad but cancels a prompt, and Ctrl+E, Ctrl+N and Ctrl+1
// mean nothing in a prompt.
const Row rows[] = {
    // Launcher
    {"return", HUDMode::launcher, KeyCodes::returnKey, none, {}, cmdOf(Kind::insertSelected)},
    {"enter", HUDMode::launcher, KeyCodes::keypadEnter, none, {}, cmdOf(Kind::insertSelected)},
    {"ctrl return", HUDMode::launcher, KeyCodes::returnKey, cmd, {}, cmdOf(Kind::copySelected)},
    {"ctrl enter", HUDMode::launcher, KeyCodes::keypadEnter, cmd, {}, cmdOf(Kind::copySelected)},
    {"shift return", HUDMode::launcher, KeyCodes::returnKey, KeyCombo::shiftFlag, {}, std::nullopt},
    {"alt return", HUDMode::launcher, KeyCodes::returnKey, KeyCombo::optionFlag, {}, std::nullopt},
    {"super return", HUDMode::launcher, KeyCodes::returnKey, KeyCombo::controlFlag, {}, std::nullopt},
    {"ctrl shift return", HUDMode::launcher, KeyCodes::returnKey, cmd | KeyCombo::shiftFlag, {}, std::nullopt},
    {"escape", HUDMode::launcher, KeyCodes::escape, none, {}, cmdOf(Kind::dismiss)},
    {"tab", HUDMode::launcher, KeyCodes::tab, none, {}, cmdOf(Kind::loadSelectedIntoScratchpad)},
    {"shift tab", HUDMode::launcher, KeyCodes::tab, KeyCombo::shiftFlag, {}, std::nullopt},
    {"down", HUDMode::launcher, KeyCodes::down, none, {}, HUDCommand::moveSelection(1)},
    {"up", HUDMode::launcher, KeyCodes::up, none, {}, HUDCommand::moveSelection(-1)},
    {"down with ignored flags", HUDMode::launcher, KeyCodes::down, capsLock | numericPad | function, {},
        HUDCommand::moveSelection(1)},
    {"left", HUDMode::launcher, KeyCodes::left, none, {}, std::nullopt},
    {"ctrl e", HUDMode::launcher, KeyCodes::e, cmd, {}, cmdOf(Kind::toggleMode)},
    {"ctrl n", HUDMode::launcher, KeyCodes::n, cmd, {}, cmdOf(Kind::newSnippet)},
    {"plain e", HUDMode::launcher, KeyCodes::e, none, {}, std::nullopt},
    {"space", HUDMode::launcher, KeyCodes::space, none, {}, std::nullopt},
    {"ctrl 1", HUDMode::launcher, KeyCodes::digit1, cmd, {}, HUDCommand::insertResult(0)},
    {"ctrl 5", HUDMode::launcher, KeyCodes::digit5, cmd, {}, HUDCommand::insertResult(4)},
    {"ctrl 6", HUDMode::launcher, KeyCodes::digit6, cmd, {}, HUDCommand::insertResult(5)},
    {"ctrl 7", HUDMode::launcher, KeyCodes::digit7, cmd, {}, HUDCommand::insertResult(6)},
    {"ctrl 8", HUDMode::launcher, KeyCodes::digit8, cmd, {}, HUDCommand::insertResult(7)},
    {"ctrl 9", HUDMode::launcher, KeyCodes::digit9, cmd, {}, HUDCommand::insertResult(8)},
    {"ctrl 1 with caps lock", HUDMode::launcher, KeyCodes::digit1, cmd | capsLock, {}, HUDCommand::insertResult(0)},
    {"ctrl 0", HUDMode::launcher, KeyCodes::digit0, cmd, {}, std::nullopt},
    {"ctrl shift 1", HUDMode::launcher, KeyCodes::digit1, cmd | KeyCombo::shiftFlag, {}, std::nullopt},
    {"plain 1", HUDMode::launcher, KeyCodes::digit1, none, {}, std::nullopt},
    // Scratchpad
    {"scratchpad ctrl return", HUDMode::scratchpad, KeyCodes::returnKey, cmd, {}, cmdOf(Kind::insertScratchpad)},
    {"scratchpad ctrl enter", HUDMode::scratchpad, KeyCodes::keypadEnter, cmd, {}, cmdOf(Kind::insertScratchpad)},
    {"scratchpad return", HUDMode::scratchpad, KeyCodes::returnKey, none, {}, std::nullopt},
    {"scratchpad tab", HUDMode::scratchpad, KeyCodes::tab, none, {}, std::nullopt},
    {"scratchpad down", HUDMode::scratchpad, KeyCodes::down, none, {}, std::nullopt},
    {"scratchpad escape", HUDMode::scratchpad, KeyCodes::escape, none, {}, cmdOf(Kind::dismiss)},
    {"scratchpad ctrl e", HUDMode::scratchpad, KeyCodes::e, cmd, {}, cmdOf(Kind::toggleMode)},
    {"scratchpad ctrl n", HUDMode::scratchpad, KeyCodes::n, cmd, {}, cmdOf(Kind::newSnippet)},
    {"scratchpad ctrl 1", HUDMode::scratchpad, KeyCodes::digit1, cmd, {}, std::nullopt},
    // Prompt
    {"prompt ctrl return", HUDMode::prompt, KeyCodes::returnKey, cmd, FocusedFieldKind::multiline,
        cmdOf(Kind::submitPrompt)},
    {"prompt ctrl enter, no field", HUDMode::prompt, KeyCodes::keypadEnter, cmd, {}, cmdOf(Kind::submitPrompt)},
    {"prompt return, text", HUDMode::prompt, KeyCodes::returnKey, none, FocusedFieldKind::text,
        cmdOf(Kind::promptAdvance)},
    {"prompt return, choice", HUDMode::prompt, KeyCodes::returnKey, none, FocusedFieldKind::choice,
        cmdOf(Kind::promptAdvance)},
    {"prompt return, no field", HUDMode::prompt, KeyCodes::returnKey, none, {}, cmdOf(Kind::promptAdvance)},
    {"prompt return, multiline", HUDMode::prompt, KeyCodes::returnKey, none, FocusedFieldKind::multiline, std::nullopt},
    {"prompt tab, multiline", HUDMode::prompt, KeyCodes::tab, none, FocusedFieldKind::multiline,
        HUDCommand::promptMoveFocus(1)},
    {"prompt shift tab", HUDMode::prompt, KeyCodes::tab, KeyCombo::shiftFlag, FocusedFieldKind::text,
        HUDCommand::promptMoveFocus(-1)},
    {"prompt escape", HUDMode::prompt, KeyCodes::escape, none, FocusedFieldKind::text, cmdOf(Kind::cancelPrompt)},
    {"prompt shift escape", HUDMode::prompt, KeyCodes::escape, KeyCombo::shiftFlag, {}, std::nullopt},
    {"prompt ctrl escape", HUDMode::prompt, KeyCodes::escape, cmd, {}, std::nullopt},
    {"prompt left, choice", HUDMode::prompt, KeyCodes::left, none, FocusedFieldKind::choice,
        HUDCommand::promptCycleChoice(-1)},
    {"prompt up, choice", HUDMode::prompt, KeyCodes::up, none, FocusedFieldKind::choice,
        HUDCommand::promptCycleChoice(-1)},
    {"prompt right, choice", HUDMode::prompt, KeyCodes::right, none, FocusedFieldKind::choice,
        HUDCommand::promptCycleChoice(1)},
    {"prompt down, choice", HUDMode::prompt, KeyCodes::down, none, FocusedFieldKind::choice,
        HUDCommand::promptCycleChoice(1)},
    {"prompt left, text", HUDMode::prompt, KeyCodes::left, none, FocusedFieldKind::text, std::nullopt},
    {"prompt down, no field", HUDMode::prompt, KeyCodes::down, none, {}, std::nullopt},
    {"prompt ctrl e", HUDMode::prompt, KeyCodes::e, cmd, {}, std::nullopt},
    {"prompt ctrl n", HUDMode::prompt, KeyCodes::n, cmd, {}, std::nullopt},
    {"prompt ctrl 1", HUDMode::prompt, KeyCodes::digit1, cmd, {}, std::nullopt},
};

// The prompt rows depend on the focused field. Return advances from a text field, a choice or no
// field, but gives no command in a multiline field, where Ctrl+Return still submits. Arrows act on
// a choice only: left and up step by -1, right and down by 1. Tab moves the focus from a multiline
// field too.
TEST(HUDCommandTest, KeyTable)
{
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = HUDCommand::fromKey(quint16(row.key), row.flags, row.mode, row.field);
        // Must come before the comparison: when only one side holds a command, reading the other
        // would dereference an empty optional.
        ASSERT_EQ(got.has_value(), row.expected.has_value());
        if (got) {
            EXPECT_EQ(int(got->kind), int(row.expected->kind));
            // Compared apart from the kind because equality of commands ignores the number for
            // kinds such as dismiss, so a stray number there would go unseen.
            EXPECT_EQ(got->value, row.expected->value);
        }
    }
}

TEST(HUDCommandTest, FocusedFieldKindCountsOnlyInPrompt)
{
    // In a prompt the same Return on a multiline field gives no command. The launcher must still
    // insert the selection when it is handed that field kind.
    EXPECT_EQ(HUDCommand::fromKey(KeyCodes::returnKey, 0, HUDMode::launcher, FocusedFieldKind::multiline),
        HUDCommand::of(Kind::insertSelected));
    // Left on a choice cycles it in a prompt; in the launcher it stays without a command.
    EXPECT_FALSE(HUDCommand::fromKey(KeyCodes::left, 0, HUDMode::launcher, FocusedFieldKind::choice));
}

TEST(HUDCommandTest, EqualityComparesPayloadOnlyForTheFirstFour)
{
    EXPECT_EQ(HUDCommand::moveSelection(1), HUDCommand::moveSelection(1));
    EXPECT_NE(HUDCommand::moveSelection(1), HUDCommand::moveSelection(-1));
    // Equal numbers do not make commands of different kinds equal.
    EXPECT_NE(HUDCommand::moveSelection(1), HUDCommand::promptMoveFocus(1));
    // Dismiss has no use for a number, so the 3 is left out of the comparison.
    EXPECT_EQ((HUDCommand {Kind::dismiss, 3}), HUDCommand::of(Kind::dismiss));
}

} // namespace

namespace {

// Puts the X keycode in the native scan code, the value that tells the key's position. The native
// virtual key and native modifiers are left at 0, so a result can come only from the scan code,
// the Qt key and the Qt modifiers.
QKeyEvent keyEvent(Qt::Key qtKey, quint32 xKeycode, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    return QKeyEvent(QEvent::KeyPress, qtKey, modifiers, xKeycode, 0, 0, QString(), autoRepeat);
}

TEST(HUDKeyPressTest, ReadsThePositionNotTheQtKey)
{
    // Goes from stored code to X keycode, the reverse of what fromEvent must do, so the check
    // below is a round trip. A key without an X keycode would make value() throw and fail the
    // test.
    const quint32 xDigit1 = KeyCodes::toXKeycode(KeyCodes::digit1).value();
    // On AZERTY the key at the digit-1 position arrives as Key_Ampersand.
    const HUDKeyPress azerty = HUDKeyPress::fromEvent(keyEvent(Qt::Key_Ampersand, xDigit1, Qt::ControlModifier));
    // Key_Ampersand would lead to no digit, so the code must come from the scan code. Ctrl+1
    // therefore works by position on layouts where that key types another character.
    EXPECT_EQ(azerty.keyCode, KeyCodes::digit1);
    EXPECT_EQ(azerty.modifierFlags, KeyCombo::commandFlag);
    EXPECT_EQ(
        HUDCommand::fromKey(azerty.keyCode, azerty.modifierFlags, HUDMode::launcher, {}), HUDCommand::insertResult(0));

    // X keycode 53 is the "x" key, not Escape.
    const HUDKeyPress x = HUDKeyPress::fromEvent(keyEvent(Qt::Key_X, 53, Qt::NoModifier));
    // The native number must be translated before it is compared with stored codes; taken as it
    // is, 53 would be mistaken for a stored code.
    EXPECT_NE(x.keyCode, KeyCodes::escape);
    EXPECT_FALSE(HUDCommand::fromKey(x.keyCode, x.modifierFlags, HUDMode::launcher, {}));
}

TEST(HUDKeyPressTest, ModifiersInStoredNumberingWithKeypadIgnored)
{
    // Holds the keycode of the keypad's Enter, which has its own stored code apart from the main
    // Return key.
    const quint32 xReturn = KeyCodes::toXKeycode(KeyCodes::keypadEnter).value();
    const HUDKeyPress press = HUDKeyPress::fromEvent(
        keyEvent(Qt::Key_Enter, xReturn, Qt::ControlModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier));
    EXPECT_EQ(press.keyCode, KeyCodes::keypadEnter);
    // Of the three modifiers sent only Ctrl leaves a flag. Since fromKey wants an exact match, a
    // leftover keypad flag could otherwise turn Ctrl+Enter into no command.
    EXPECT_EQ(press.modifierFlags, KeyCombo::commandFlag);
    // Covers the three modifiers that the events here do not use. Their flags are combined, so
    // none may be missing and no extra one may be set.
    EXPECT_EQ(KeyCombo::modifierFlagsFrom(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier),
        KeyCombo::shiftFlag | KeyCombo::optionFlag | KeyCombo::controlFlag);

    // X keycode 116 is the down arrow. The repeat mark must survive the reading, so that a held
    // key can be told from a fresh press.
    const HUDKeyPress repeat = HUDKeyPress::fromEvent(keyEvent(Qt::Key_Down, 116, Qt::KeypadModifier, true));
    EXPECT_TRUE(repeat.isAutoRepeat);
    EXPECT_EQ(repeat.keyCode, KeyCodes::down);
    // The keypad modifier alone leaves no flags, so this press counts as a plain down arrow.
    EXPECT_EQ(repeat.modifierFlags, 0u);

    // A key without a stored code matches nothing.
    EXPECT_EQ(
        HUDKeyPress::fromEvent(keyEvent(Qt::Key_unknown, 0, Qt::NoModifier)).keyCode, HUDKeyPress::unknownKeyCode);
}

} // namespace
