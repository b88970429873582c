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

// The outcome's name in log lines.
constexpr const char *insertionOutcomeName(InsertionOutcome outcome)
{
    switch (outcome) {
    case InsertionOutcome::pasted:
        return "pasted";
    case InsertionOutcome::copied:
        return "copied";
    case InsertionOutcome::copiedNeedsAccess:
        return "copiedNeedsAccess";
    case InsertionOutcome::stopped:
        return "stopped";
    }
    return "unknown";
}
