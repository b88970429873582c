/*
 * Checks that the process counts as a test run and that names from outside are escaped for
 * logging.
 */
#include "kit/Logging.h"
#include "kit/TestRun.h"

#include <gtest/gtest.h>

TEST(TestRun, TheTestSupportMarksTheProcessBeforeAnyTestRuns)
{
    EXPECT_TRUE(TestRun::isRunningTests());
}

TEST(Logging, EscapesControlCharactersOfOutsideNames)
{
    // Newline, escape and the right-to-left override become visible code points of at least four
    // hex digits; accents and emoji pass unchanged.
    const struct
    {
        QString input;
        QString expected;
    } rows[] = {
        {QStringLiteral("note.json"), QStringLiteral("note.json")},
        {QStringLiteral("a\nb"), QStringLiteral("a\\u{000A}b")},
        {QStringLiteral("\x1b[31mred"), QStringLiteral("\\u{001B}[31mred")},
        {QStringLiteral("caf\u00e9 \U0001F44B"), QStringLiteral("caf\u00e9 \U0001F44B")},
        {QStringLiteral("rtl\u202Eevil"), QStringLiteral("rtl\\u{202E}evil")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Logging::escaped(row.input), row.expected) << qPrintable(row.input);
}
