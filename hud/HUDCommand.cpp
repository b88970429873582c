/*
 * Looks one key-down up in a table per panel mode and answers at most one command, without keeping
 * any state. The focused field's kind is read by the prompt rows only. Modifiers are cut to the
 * four that count and then compared as a whole, so a row matches one exact combination. An empty
 * answer means that the key is no command here, and the caller decides what becomes of it.
 */
#include "hud/HUDCommand.h"

#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

namespace {

constexpr quint64 countedFlags
    = KeyCombo::shiftFlag | KeyCombo::controlFlag | KeyCombo::optionFlag | KeyCombo::commandFlag;

// Gives digit1 the index 0 and digit9 the index 8; a key outside the array gives none.
std::optional<int> digitIndex(quint16 keyCode)
{
    // The main-row digits are not contiguous in the positional key set.
    static constexpr quint32 digits[] = {KeyCodes::digit1, KeyCodes::digit2, KeyCodes::digit3, KeyCodes::digit4,
        KeyCodes::digit5, KeyCodes::digit6, KeyCodes::digit7, KeyCodes::digit8, KeyCodes::digit9};
    for (int i = 0; i < 9; ++i) {
        if (digits[i] == keyCode)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<HUDCommand> HUDCommand::fromKey(
    quint16 keyCode, quint64 modifierFlags, HUDMode mode, std::optional<FocusedFieldKind> focusedKind)
{
    // Bits outside the mask cannot make a row miss, but a second counted one can: Shift with
    // Command equals neither flag alone, so E then matches nothing.
    const quint64 flags = modifierFlags & countedFlags;
    const bool none = flags == 0;
    const bool command = flags == KeyCombo::commandFlag;
    const bool shift = flags == KeyCombo::shiftFlag;
    const bool isReturn = keyCode == KeyCodes::returnKey || keyCode == KeyCodes::keypadEnter;

    switch (mode) {
    case HUDMode::launcher:
        if (isReturn && none)
            return of(Kind::insertSelected);
        if (isReturn && command)
            return of(Kind::copySelected);
        if (keyCode == KeyCodes::escape && none)
            return of(Kind::dismiss);
        if (keyCode == KeyCodes::tab && none)
            return of(Kind::loadSelectedIntoScratchpad);
        if (keyCode == KeyCodes::down && none)
            return moveSelection(1);
        if (keyCode == KeyCodes::up && none)
            return moveSelection(-1);
        if (keyCode == KeyCodes::e && command)
            return of(Kind::toggleMode);
        if (keyCode == KeyCodes::n && command)
            return of(Kind::newSnippet);
        // The table does not know the result count: Command+9 gives index 8 even with three
        // results listed.
        if (command) {
            if (const auto index = digitIndex(keyCode))
                return insertResult(*index);
        }
        return std::nullopt;
    case HUDMode::scratchpad:
        if (isReturn && command)
            return of(Kind::insertScratchpad);
        if (keyCode == KeyCodes::escape && none)
            return of(Kind::dismiss);
        if (keyCode == KeyCodes::e && command)
            return of(Kind::toggleMode);
        if (keyCode == KeyCodes::n && command)
            return of(Kind::newSnippet);
        return std::nullopt;
    case HUDMode::prompt:
        if (isReturn && command)
            return of(Kind::submitPrompt);
        if (isReturn && none) {
            // Left unmatched so that the field can take Return as text; Command+Return above still
            // submits from it.
            if (focusedKind == FocusedFieldKind::multiline)
                return std::nullopt;
            return of(Kind::promptAdvance);
        }
        if (keyCode == KeyCodes::tab && none)
            return promptMoveFocus(1);
        if (keyCode == KeyCodes::tab && shift)
            return promptMoveFocus(-1);
        if (keyCode == KeyCodes::escape && none)
            return of(Kind::cancelPrompt);
        // Arrows are taken only from a choice field; for other kinds they stay unmatched and can
        // move the text cursor.
        if (focusedKind == FocusedFieldKind::choice && none) {
            if (keyCode == KeyCodes::left || keyCode == KeyCodes::up)
                return promptCycleChoice(-1);
            if (keyCode == KeyCodes::right || keyCode == KeyCodes::down)
                return promptCycleChoice(1);
        }
        return std::nullopt;
    }
    return std::nullopt;
}
