#pragma once

#include "hud/HUDMode.h"

#include <QtGlobal>

#include <optional>

// The kind of the prompt's focused fill-in field, as far as the key table cares.
enum class FocusedFieldKind { text, choice, multiline };

// The closed vocabulary of requests the panel sends to its owner, from keys and from buttons. The
// first four carry an integer (a signed step or a zero-based result index).
struct HUDCommand
{
    enum class Kind {
        moveSelection,
        insertResult,
        promptMoveFocus,
        promptCycleChoice,
        insertSelected,
        copySelected,
        loadSelectedIntoScratchpad,
        insertScratchpad,
        copyScratchpadDraft,
        insertScratchpadLiterally,
        saveScratchpadAsSnippet,
        newSnippet,
        toggleMode,
        dismiss,
        promptAdvance,
        submitPrompt,
        cancelPrompt,
    };

    Kind kind = Kind::dismiss;
    int value = 0;

    static HUDCommand moveSelection(int step) { return {Kind::moveSelection, step}; }
    static HUDCommand insertResult(int index) { return {Kind::insertResult, index}; }
    static HUDCommand promptMoveFocus(int step) { return {Kind::promptMoveFocus, step}; }
    static HUDCommand promptCycleChoice(int step) { return {Kind::promptCycleChoice, step}; }
    static HUDCommand of(Kind kind) { return {kind, 0}; }

    bool hasPayload() const { return kind <= Kind::promptCycleChoice; }
    // Commands that keep acting while their key is held down.
    bool repeats() const
    {
        return kind == Kind::moveSelection || kind == Kind::promptMoveFocus || kind == Kind::promptCycleChoice;
    }

    friend bool operator==(const HUDCommand &a, const HUDCommand &b)
    {
        return a.kind == b.kind && (!a.hasPayload() || a.value == b.value);
    }

    // The pure key table: the stored key code (never a raw X keycode or Qt::Key), the modifier flags
    // in the stored event-flag numbering (only shift, control, option and command count, and they
    // must match exactly), the mode and, in prompt mode, the focused field's kind.
    static std::optional<HUDCommand> fromKey(
        quint16 keyCode, quint64 modifierFlags, HUDMode mode, std::optional<FocusedFieldKind> focusedKind);
};

Q_DECLARE_METATYPE(HUDCommand)
