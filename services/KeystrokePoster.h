#pragma once

#include "platform/TerminalClasses.h"

#include <functional>

class KeystrokeSink;

// The three keystrokes the services post, as closures so that their logic runs without a
// display. Each answers whether every stroke was posted.
struct KeystrokePoster
{
    // Ctrl+C (Ctrl+Shift+C in a terminal). Never called for PasteStyle::primarySelection.
    std::function<bool(PasteStyle)> copy;
    // Ctrl+V, Ctrl+Shift+V in a terminal, Shift+Insert where only PRIMARY pastes.
    std::function<bool(PasteStyle)> paste;
    // One Left press per count; a count of 0 or less posts nothing.
    std::function<bool(int)> leftArrow;

    // The live poster over `sink`: the layout is looked up anew at every copy and paste, so a
    // layout switch takes effect at the next keystroke. `sink` must outlive the poster.
    static KeystrokePoster live(KeystrokeSink &sink);
    static bool postCopy(KeystrokeSink &sink, PasteStyle style);
    static bool postPaste(KeystrokeSink &sink, PasteStyle style);
    static bool postLeftArrow(KeystrokeSink &sink, int count);
};
