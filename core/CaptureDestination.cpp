#include "core/CaptureDestination.h"

QString rawValue(CaptureDestination destination)
{
    switch (destination) {
    case CaptureDestination::scratchpad:
        return QStringLiteral("scratchpad");
    case CaptureDestination::inbox:
        return QStringLiteral("inbox");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<CaptureDestination> captureDestinationFromRawValue(QStringView text)
{
    for (const CaptureDestination destination : allCaptureDestinations) {
        if (text == rawValue(destination))
            return destination;
    }
    return std::nullopt;
}
