#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// ISO 8601 texts of an instant in a time zone, as templates and the Markdown export show them:
// the Gregorian calendar and ASCII digits, whatever the user's locale.
namespace TemplateDateFormat {

// "2026-03-05"
QString date(const QDateTime &instant, const QTimeZone &zone);
// "2026-03-05T14:07:09+01:00", or "...Z" where the zone's offset is zero; the fraction of the
// second is dropped.
QString dateTime(const QDateTime &instant, const QTimeZone &zone);

} // namespace TemplateDateFormat
