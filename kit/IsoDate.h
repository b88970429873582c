#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates as the files of this system write them: "yyyy-MM-ddTHH:mm:ssZ" in UTC, whole seconds.
namespace IsoDate {

// Written by hand (no locale, no fraction; the fraction is dropped, not rounded).
QString format(const QDateTime &moment);
// An internet date-time: "yyyy-MM-ddTHH:mm:ss" followed by "Z" or an offset "+hh:mm"/"-hh:mm".
// Anything else, including an impossible date, gives none. The result is in UTC.
std::optional<QDateTime> parse(QStringView text);

} // namespace IsoDate
