/*
 * Turns a moment into UTC text and back with integer arithmetic alone. Formatting floors the epoch
 * milliseconds to seconds, splits them into a day number and a second of the day, and converts the
 * day number to a civil date. Parsing checks the fixed-width fields first, then takes the reverse
 * path and subtracts the zone offset. Because parsing reads exactly four year digits, a formatted
 * date reads back only for the years 0 to 9999.
 */
#include "kit/IsoDate.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil-date
// algorithms); both avoid the locale and time-zone machinery of QDateTime.
qint64 daysFromCivil(qint64 year, unsigned month, unsigned day)
{
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = unsigned(year - era * 400);
    // March becomes month 0 and February month 11; the -3 works through unsigned wrap-around.
    // April 1 gives (153 * 1 + 2) / 5 = 31, the length of March.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and the epoch,
    // so 1970-01-01 gives 0.
    return era * 146097 + qint64(dayOfEra) - 719468;
}

void civilFromDays(qint64 days, qint64 &year, unsigned &month, unsigned &day)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    // The corrections take out the leap days before dividing by 365. For the era's last day,
    // 146096 - 100 + 4 - 1 = 145999, which stays in year 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = qint64(yearOfEra) + era * 400 + (month <= 2);
}

bool isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(qint64 year, unsigned month)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    // Division in C++ truncates towards zero, so -1 / 1000 is 0; the remainder and the differing
    // signs turn that into -1.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Reads `count` ASCII digits at `position`; -1 when any is not a digit.
int digits(QStringView text, qsizetype position, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[position + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString IsoDate::format(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    // Flooring drops the fraction also before 1970, where truncation would round up.
    const qint64 seconds = floorDivide(moment.toMSecsSinceEpoch(), 1000);
    const qint64 days = floorDivide(seconds, 86400);
    const qint64 secondOfDay = seconds - days * 86400;
    qint64 year;
    unsigned month;
    unsigned day;
    civilFromDays(days, year, month, day);
    return QString::asprintf("%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(year), month, day,
        int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60));
}

std::optional<QDateTime> IsoDate::parse(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ss, then an optional fraction, then Z or ±hh:mm.
    if (text.size() < 20)
        return std::nullopt;
    const auto at = [&](qsizetype i) { return text[i].unicode(); };
    // The 20 characters required above keep all these indexes, and position 19 below, inside the
    // text.
    if (at(4) != u'-' || at(7) != u'-' || at(10) != u'T' || at(13) != u':' || at(16) != u':')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    // A field with a non-digit arrives as -1 and fails its lower bound. The month is tested before
    // daysInMonth() uses it as an index.
    if (year < 0 || month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, unsigned(month)) || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    qsizetype position = 19;
    int milliseconds = 0;
    if (at(position) == u'.') {
        // Internet date-times may carry a fraction; it is kept to the millisecond, truncated.
        ++position;
        const qsizetype fractionStart = position;
        while (position < text.size() && at(position) >= u'0' && at(position) <= u'9') {
            // Digits after the third are consumed but not counted, so ".1239" gives 123.
            if (position - fractionStart < 3)
                milliseconds = milliseconds * 10 + (at(position) - u'0');
            ++position;
        }
        const qsizetype fractionDigits = position - fractionStart;
        if (fractionDigits == 0)
            return std::nullopt;
        // Scales a short fraction up to milliseconds: ".5" goes from 5 to 50 to 500.
        for (qsizetype i = fractionDigits; i < 3; ++i)
            milliseconds *= 10;
    }

    int offsetSeconds = 0;
    // When the text ends after the fraction, rest is 0 and neither branch below reads past the
    // end.
    const qsizetype rest = text.size() - position;
    if (rest == 1 && at(position) == u'Z') {
        offsetSeconds = 0;
    } else if (rest == 6 && (at(position) == u'+' || at(position) == u'-') && at(position + 3) == u':') {
        const int offsetHours = digits(text, position + 1, 2);
        const int offsetMinutes = digits(text, position + 4, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (at(position) == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }

    const qint64 days = daysFromCivil(year, unsigned(month), unsigned(day));
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00:00+02:00
    // becomes 10:00:00Z.
    const qint64 seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + milliseconds, Qt::UTC);
}
