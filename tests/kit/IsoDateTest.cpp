/*
 * Pins the text form of dates in both directions: formatting to UTC with whole seconds, and strict
 * parsing that yields a UTC moment or nothing. Tables cover each direction and the refusals, and a
 * last test feeds formatted text back to the parser.
 */
#include "kit/IsoDate.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

} // namespace

TEST(IsoDate, FormatsInUtcWithWholeSeconds)
{
    struct Row
    {
        QDateTime moment;
        QString expected;
    };
    // Half past midnight on 6 March at one hour east is 23:30 on the 5th in UTC. The 1969 row lies
    // 500 ms before the epoch: cutting -0.5 s towards zero would give 1970, so the fraction has to
    // be dropped from the clock time.
    const Row rows[] = {
        {utc(2026, 3, 1, 8, 15, 30), QStringLiteral("2026-03-01T08:15:30Z")},
        {utc(2026, 3, 5, 13, 7, 9, 999), QStringLiteral("2026-03-05T13:07:09Z")}, // dropped, not rounded
        {QDateTime(QDate(2026, 3, 6), QTime(0, 30), QTimeZone(3600)), QStringLiteral("2026-03-05T23:30:00Z")},
        {utc(1970, 1, 1, 0, 0, 0), QStringLiteral("1970-01-01T00:00:00Z")},
        {utc(1969, 12, 31, 23, 59, 59, 500), QStringLiteral("1969-12-31T23:59:59Z")},
        {utc(2024, 2, 29, 23, 59, 59), QStringLiteral("2024-02-29T23:59:59Z")},
        {utc(2000, 12, 31, 12, 0, 0), QStringLiteral("2000-12-31T12:00:00Z")},
        {utc(1, 1, 1, 0, 0, 0), QStringLiteral("0001-01-01T00:00:00Z")},
        {utc(9999, 12, 31, 23, 59, 59), QStringLiteral("9999-12-31T23:59:59Z")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        EXPECT_EQ(IsoDate::format(row.moment), row.expected);
    }
    // An invalid date gives empty text.
    EXPECT_EQ(IsoDate::format(QDateTime()), QString());
}

TEST(IsoDate, ParsesInternetDateTimes)
{
    struct Row
    {
        QString text;
        QDateTime expected;
    };
    // The offset is subtracted: 00:15:30 minus 23:59 lands at 00:16:30 on the day before. Digits
    // beyond milliseconds are cut, so .123456789 becomes 123 ms.
    const Row rows[] = {
        {QStringLiteral("2026-03-01T08:15:30Z"), utc(2026, 3, 1, 8, 15, 30)},
        {QStringLiteral("2026-03-01T09:15:30+01:00"), utc(2026, 3, 1, 8, 15, 30)},
        {QStringLiteral("2026-03-01T02:45:30-05:30"), utc(2026, 3, 1, 8, 15, 30)},
        {QStringLiteral("2026-03-01T00:15:30+23:59"), utc(2026, 2, 28, 0, 16, 30)},
        {QStringLiteral("2026-03-01T08:15:30-00:00"), utc(2026, 3, 1, 8, 15, 30)},
        {QStringLiteral("2026-03-01T08:15:30.5Z"), utc(2026, 3, 1, 8, 15, 30, 500)},
        {QStringLiteral("2026-03-01T08:15:30.123456789+00:00"), utc(2026, 3, 1, 8, 15, 30, 123)},
        {QStringLiteral("2024-02-29T00:00:00Z"), utc(2024, 2, 29, 0, 0, 0)},
        {QStringLiteral("2000-02-29T00:00:00Z"), utc(2000, 2, 29, 0, 0, 0)},
        {QStringLiteral("1969-07-20T20:17:40Z"), utc(1969, 7, 20, 20, 17, 40)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const auto parsed = IsoDate::parse(row.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, row.expected);
        // Comparing two QDateTime values compares moments, whatever their zone, so the UTC form
        // needs its own check.
        EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
    }
}

TEST(IsoDate, RefusesEverythingElse)
{
    // Shape and calendar are both strict. 1900 is no leap year because it divides by 100 but not
    // by 400, while 2000 is accepted above. Hour 24 and second 60 are refused, and so are
    // lower-case letters, outer spaces and digits that are not ASCII.
    const QString rows[] = {
        QString(),
        QStringLiteral("1 March 2026"),
        QStringLiteral("2026-03-01"),
        QStringLiteral("2026-03-01T08:15:30"),
        QStringLiteral("2026-03-01 08:15:30Z"),
        QStringLiteral("2026-03-01t08:15:30z"),
        QStringLiteral("2026-03-01T08:15Z"),
        QStringLiteral("2026-3-01T08:15:30Z"),
        QStringLiteral("26-03-01T08:15:30Z"),
        QStringLiteral("+2026-03-01T08:15:30Z"),
        QStringLiteral("2026-02-30T08:15:30Z"),
        QStringLiteral("2025-02-29T08:15:30Z"),
        QStringLiteral("1900-02-29T08:15:30Z"),
        QStringLiteral("2026-04-31T08:15:30Z"),
        QStringLiteral("2026-13-01T08:15:30Z"),
        QStringLiteral("2026-00-01T08:15:30Z"),
        QStringLiteral("2026-03-00T08:15:30Z"),
        QStringLiteral("2026-03-01T24:00:00Z"),
        QStringLiteral("2026-03-01T08:60:30Z"),
        QStringLiteral("2026-03-01T08:15:60Z"),
        QStringLiteral("2026-03-01T08:15:30.Z"),
        QStringLiteral("2026-03-01T08:15:30,5Z"),
        QStringLiteral("2026-03-01T08:15:30+0100"),
        QStringLiteral("2026-03-01T08:15:30+01"),
        QStringLiteral("2026-03-01T08:15:30+24:00"),
        QStringLiteral("2026-03-01T08:15:30+01:60"),
        QStringLiteral("2026-03-01T08:15:30Z "),
        QStringLiteral(" 2026-03-01T08:15:30Z"),
        QStringLiteral("2026-03-01T08:15:30ZZ"),
        QStringLiteral("２０２６-03-01T08:15:30Z"), // full-width digits
        QStringLiteral("2026-03-01T08:15:30\u00A0Z"),
    };
    for (const QString &text : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(IsoDate::parse(text).has_value());
    }
}

TEST(IsoDate, WhatIsWrittenParsesBack)
{
    // These moments have whole seconds; a fraction would be lost in formatting and the comparison
    // would fail.
    const QDateTime moments[] = {utc(2026, 12, 31, 23, 59, 59), utc(1999, 1, 1, 0, 0, 1), utc(2400, 2, 29, 12, 0, 0)};
    for (const QDateTime &moment : moments)
        EXPECT_EQ(IsoDate::parse(IsoDate::format(moment)), moment);
}
