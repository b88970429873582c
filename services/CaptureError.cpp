/*
 * Maps each reason for a failed capture to a translatable notice, or to an empty string where none
 * is shown.
 */
#include "services/CaptureError.h"

#include <QCoreApplication>

QString captureErrorMessage(CaptureError error)
{
    // Without a default label a compiler can warn when a new enumerator has no case.
    switch (error) {
    case CaptureError::accessibilityNotGranted:
        return QCoreApplication::translate("CaptureError", "Capture needs an X11 session");
    case CaptureError::nothingSelected:
        return QCoreApplication::translate("CaptureError", "Nothing selected");
    case CaptureError::sourceChanged:
        return QCoreApplication::translate("CaptureError", "Capture stopped. Select text and try again.");
    case CaptureError::captureInProgress:
        break;
    }
    return {};
}
