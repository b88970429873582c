#include "services/CaptureError.h"

QString captureErrorMessage(CaptureError error)
{
    switch (error) {
    case CaptureError::accessibilityNotGranted:
        return QStringLiteral("Capture needs an X11 session");
    case CaptureError::nothingSelected:
        return QStringLiteral("Nothing selected");
    case CaptureError::sourceChanged:
        return QStringLiteral("Capture stopped. Select text and try again.");
    case CaptureError::captureInProgress:
        break;
    }
    return {};
}
