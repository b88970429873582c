#pragma once

#include <QString>

// Why a capture failed.
enum class CaptureError {
    // Capture is impossible here (no X11 session with XTEST), at the start or at a later check.
    accessibilityNotGranted,
    nothingSelected,
    // The front application changed, the user pressed a key or button during the copy, or a newer
    // borrow of the clipboard took over.
    sourceChanged,
    captureInProgress,
};

// The notice shown for the error; empty for captureInProgress, which the running capture reports.
QString captureErrorMessage(CaptureError error);
