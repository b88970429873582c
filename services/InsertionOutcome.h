#pragma once

// What became of one insertion.
enum class InsertionOutcome {
    // The paste keystroke was posted (whether or not the caret moved back and the clipboard came back).
    pasted,
    // Copy-only: the text is on the clipboard.
    copied,
    // Paste asked, but direct paste was unavailable at the start: the text is on the clipboard.
    copiedNeedsAccess,
    // Abandoned after the panel hid: no keystroke reached the target.
    stopped,
};
