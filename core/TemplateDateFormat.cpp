/*
 * Writes an instant as ISO 8601 style text in the given zone, with digits and separators that
 * don't depend on the locale.
 */
#include "core/TemplateDateFormat.h"

namespace {

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString dateText(QDate day)
{
    return padded(day.year(), 4) + u'-' + padded(day.month(), 2) + u'-' + padded(day.day(), 2);
}

} // namespace

namespace TemplateDateFormat {

QString date(const QDateTime &instant, const QTimeZone &zone)
{
    return dateText(instant.toTimeZone(zone).date());
}

QString dateTime(const QDateTime &instant, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    const QTime time = local.time();
    QString text = dateText(local.date()) + u'T' + padded(time.hour(), 2) + u':' + padded(time.minute(), 2) + u':'
        + padded(time.second(), 2);
    const int offsetMinutes = local.offsetFromUtc() / 60;
    // Any zone whose offset is zero at this instant gets "Z", not only UTC itself.
    if (offsetMinutes == 0)
        return text + u'Z';
    // The sign is taken off first, so that division and remainder both stay non-negative: -210
    // minutes becomes 210, then "-03:30".
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return text + (offsetMinutes < 0 ? u'-' : u'+') + padded(magnitude / 60, 2) + u':' + padded(magnitude % 60, 2);
}

} // namespace TemplateDateFormat
