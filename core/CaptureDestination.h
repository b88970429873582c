#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Where captured and handed-over text goes: appended to the scratchpad, or saved as a new snippet
// in the "Captured" folder. Stored as its raw value text.
enum class CaptureDestination {
    scratchpad,
    inbox,
};

// Every case, in declaration order.
constexpr std::array<CaptureDestination, 2> allCaptureDestinations {
    CaptureDestination::scratchpad, CaptureDestination::inbox};

// "scratchpad" or "inbox".
QString rawValue(CaptureDestination destination);
// The case whose raw value is exactly this text (case-sensitive), or none.
std::optional<CaptureDestination> captureDestinationFromRawValue(QStringView text);

inline size_t qHash(CaptureDestination destination, size_t seed = 0) noexcept
{
    return ::qHash(int(destination), seed);
}
