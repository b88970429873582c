#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates as the files of this system write them: "yyyy-MM-ddTHH:mm:ssZ" in UTC, whole seconds.
namespace IsoDate {

// Written by hand (no locale, no fraction; the fraction is dropped, not rounded).
QString format(const QDateTime &moment);
// An internet date-time: "yyyy-MM-ddTHH:mm:ss", an optional fraction of a second (".", one or
// more digits; kept to the millisecond), then "Z" or an offset "+hh:mm"/"-hh:mm". Anything else,
// including an impossible date or a leap second, gives none. The result is in UTC.
std::optional<QDateTime> parse(QStringView text);

} // namespace IsoDate
