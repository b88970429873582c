/*
 * Checks what a template becomes once field values and a context (clipboard, instant, time zone)
 * are put in: the text, and how far the caret must go back from its end. Exact rows fix the
 * defaults, dates and verbatim values, and separate tests cover character counting, digits under
 * another locale and random templates. Contexts come from contextAt, so neither the real clock nor
 * the machine's time zone enters a result. The fuzz test runs parser and expander on the same
 * text, so a loss in either shows up there.
 */
#include "core/TemplateExpansion.h"
#include "core/TemplateSegment.h"

#include "SampleSnippets.h"

#include "kit/Unicode.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The text carries no offset, so fromString reads it as local time. The zone is then replaced with
// the same clock reading kept, so "2026-03-05T14:07:09" means 14:07:09 UTC on a machine in any
// zone.
QDateTime utc(const char *text)
{
    QDateTime moment = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    // setTimeZone keeps the date and time and changes the instant. toTimeZone would keep the
    // instant and shift the hour by the machine's own offset.
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

// The instant is given in UTC whatever the zone is; the zone decides how that instant is written
// out. Without a clipboard argument the context has none, which is a different input from an empty
// clipboard.
ExpansionContext contextAt(
    const char *instant, QTimeZone zone = QTimeZone::utc(), std::optional<QString> clipboard = std::nullopt)
{
    return {std::move(clipboard), utc(instant), zone};
}

// Has no clipboard, so {{clipboard}} expands to nothing under this context.
const ExpansionContext plain = contextAt("2026-03-05T14:07:09");

} // namespace

TEST(TemplateExpansion, ExpandsTheDocumentedExamples)
{
    struct Row
    {
        QString text;
        // Keyed by field name. A missing key falls back to the placeholder's default, while a key
        // with an empty value replaces it.
        QHash<QString, QString> values;
        ExpansionContext context;
        ExpandedSnippet expected;
    };
    // Cuts the length of the placeholder, 13 characters, off the end without looking at them, so
    // this holds only while the sample body ends with {{clipboard}}.
    const QString reviewText = SampleSnippets::reviewBody.chopped(QStringLiteral("{{clipboard}}").size());
    // With no values given, the name takes its default Sam, the choice takes its first option and
    // the notes are empty, so the line breaks on both sides of the notes meet as four in a row.
    const QString meetingDefault
        = "Hi Sam,\n\nThanks for the planning session on 2026-03-05. My notes:\n\n\n\nTell me if I missed anything.";
    const QString meetingFilled
        = "Hi Ann,\n\nThanks for the check-in on 2026-03-05. My notes:\n\n\n\nTell me if I missed anything.";
    // Only the first cursor counts: "a{{cursor}}b{{cursor}}c" gives "abc" with rewind 2 for "bc",
    // and the second marker just vanishes. Zones are offsets in seconds: 23:30 UTC plus 3600 is
    // 00:30 on the next day, so the date becomes 2026-03-06, and 19800 is 5:30, which turns
    // 14:07:09.750 into 19:37:09 with the fraction cut, not rounded. A {{cursor}} that arrives
    // inside a value is plain text and leaves the rewind at 0.
    const Row rows[] = {
        {SampleSnippets::gitBody, {}, plain, {"git commit -m \"\"", 1}},
        {"a{{cursor}}b{{cursor}}c", {}, plain, {"abc", 2}},
        {"abc{{cursor}}", {}, plain, {"abc", 0}},
        {"{{cursor}}abc", {}, plain, {"abc", 3}},
        {SampleSnippets::reviewBody, {}, contextAt("2026-03-05T14:07:09", QTimeZone::utc(), "diff"),
            {reviewText + "diff", 0}},
        {SampleSnippets::reviewBody, {}, plain, {reviewText, 0}},
        {SampleSnippets::reviewBody, {}, contextAt("2026-03-05T14:07:09", QTimeZone::utc(), ""), {reviewText, 0}},
        {SampleSnippets::meetingBody, {}, plain, {meetingDefault, 0}},
        {SampleSnippets::meetingBody, {{"name", "Ann"}, {"meeting", "check-in"}, {"notes", ""}}, plain,
            {meetingFilled, 0}},
        {"{{date}}", {}, contextAt("2026-03-05T23:30:00"), {"2026-03-05", 0}},
        {"{{date}}", {}, contextAt("2026-03-05T23:30:00", QTimeZone(3600)), {"2026-03-06", 0}},
        {"{{datetime}}", {}, contextAt("2026-03-05T14:07:09.750", QTimeZone(19800)), {"2026-03-05T19:37:09+05:30", 0}},
        {"{{datetime}}", {}, contextAt("2026-03-05T14:07:09.750", QTimeZone(-28800)), {"2026-03-05T06:07:09-08:00", 0}},
        {"{{datetime}}", {}, contextAt("2026-03-05T13:07:09"), {"2026-03-05T13:07:09Z", 0}},
        {"{{datetime}}", {}, contextAt("2026-03-05T13:07:09", QTimeZone(3600)), {"2026-03-05T14:07:09+01:00", 0}},
        {"{{x=a}} {{x=b}}", {}, plain, {"a a", 0}},
        {"{{x=a}} {{x=b}}", {{"x", "c"}}, plain, {"c c", 0}},
        {"{{x|p|q}} {{x=b}} {{x:multiline}}", {}, plain, {"p p p", 0}}, // the first placeholder's default
        {"[{{x=a}}]", {{"x", ""}}, plain, {"[]", 0}}, // an empty value wins over the default
        {"[{{x=a}}]", {{"y", "unused"}}, plain, {"[a]", 0}},
        {"{{ name }} {{date=x}}", {{"name", "Ann"}}, plain, {"{{ name }} {{date=x}}", 0}},
        {"", {}, plain, {"", 0}},
        // Values and the clipboard go in verbatim: nothing inside them is expanded.
        {"{{v}}|{{clipboard}}", {{"v", " {{cursor}} "}}, contextAt("2026-03-05T13:07:09", QTimeZone::utc(), "{{date}}"),
            {" {{cursor}} |{{date}}", 0}},
    };
    for (const Row &row : rows) {
        const ExpandedSnippet result = ExpandedSnippet::expand(row.text, row.values, row.context);
        EXPECT_EQ(result.text, row.expected.text) << row.text.toStdString();
        EXPECT_EQ(result.caretRewind, row.expected.caretRewind) << row.text.toStdString();
    }
}

// The insertion presses the left-arrow key caretRewind times, and each press moves over one
// whole Character.
TEST(TemplateExpansion, CaretRewindCountsWholeCharacters)
{
    struct Row
    {
        const char *what;
        QString text;
        qint64 rewind;
    };
    const Row rows[] = {
        {"combining marks after the cursor", "a{{cursor}}e\u0301 n\u0303\u0308", 3},
        {"emoji sequences after the cursor",
            "{{cursor}}\U0001F1EF\U0001F1F5\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\u200D\U0001F467", 3},
        {"CJK after the cursor", "\u6771{{cursor}}\u4eac\u65c5\u884c", 3},
        {"a mark right after the cursor joins the character before it", "e{{cursor}}\u0301x", 1},
        {"CR LF is one character", "{{cursor}}\r\nx", 2},
        {"text before the cursor does not count", "\U0001F44D\U0001F3FD\u0301{{cursor}}x", 1},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ExpandedSnippet::expand(row.text, {}, plain).caretRewind, row.rewind) << row.what;

    // A value typed with a mark at its end after the cursor position counts as one character.
    EXPECT_EQ(
        ExpandedSnippet::expand(u"{{cursor}}{{v}}", {{"v", "a\u0301\U0001F1FA\U0001F1F8"}}, plain).caretRewind, 2);
}

TEST(TemplateExpansion, DatesUseAsciiDigitsWhateverTheLocale)
{
    const QLocale saved;
    // This default is process-wide and Egyptian Arabic writes numbers with its own digits, so a
    // date formatted through the default locale would not match the ASCII text below.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const ExpandedSnippet result
        = ExpandedSnippet::expand(u"{{date}} {{datetime}}", {}, contextAt("2026-03-05T14:07:09", QTimeZone(-12600)));
    // Restored before the check, so later tests get the earlier locale even when the check fails.
    QLocale::setDefault(saved);
    EXPECT_EQ(result.text, "2026-03-05 2026-03-05T10:37:09-03:30");
}

// Random templates made of the pieces that trouble a tokenizer: every parse gives the template
// back exactly, and a template with no valid placeholder expands to itself.
TEST(TemplateExpansion, FuzzedTemplatesRoundTripAndExpandWithoutLoss)
{
    const QString pieces[] = {
        "{",
        "}",
        "{{",
        "}}",
        "\n",
        "\r",
        "a",
        "Z9",
        "_",
        "-",
        "=",
        "|",
        ":",
        " ",
        "\t",
        "e\u0301",
        "\U0001F44D\U0001F3FD",
        "\u6771",
        "\u0130",
        QString(QChar(0xD800)),
        QString(QChar(0xDC00)),
        "multiline",
        ":multiline",
        "end",
        "else",
        "date",
        "cursor",
        "clipboard",
        "#if",
    };
    const qsizetype pieceCount = qsizetype(std::size(pieces));
    // The fixed seed gives the same templates on each run, so a failing one comes back.
    QRandomGenerator random(20260305);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The upper bound is exclusive: 1 to 39 pieces.
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(pieceCount)];

        const QList<TemplateSegment> segments = TemplateSegment::parse(text);
        QString joined;
        bool hasToken = false;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const TemplateSegment &s = segments[i];
            joined += s.text;
            if (s.type == TemplateSegment::Type::Text) {
                ASSERT_FALSE(s.text.isEmpty()) << text.toStdString();
                if (i > 0) {
                    // Neighbouring literals must have been merged. The joined text alone would not
                    // show a literal split in two.
                    ASSERT_NE(segments[i - 1].type, TemplateSegment::Type::Text) << text.toStdString();
                }
            } else {
                hasToken = true;
                ASSERT_TRUE(s.raw().startsWith("{{") && s.raw().endsWith("}}")) << text.toStdString();
                // Dropping two braces at each end, "{{x}}" to "x", and reading the inside again
                // must give the same token, so a segment's token and its source text cannot
                // disagree.
                ASSERT_EQ(TemplateToken::fromPlaceholder(QStringView(s.raw()).sliced(2, s.raw().size() - 4)),
                    std::optional(s.token));
            }
        }
        ASSERT_EQ(joined, text);

        const ExpandedSnippet expanded = ExpandedSnippet::expand(text, {}, plain);
        ASSERT_GE(expanded.caretRewind, 0);
        // The caret can go back at most to the start of the expanded text.
        ASSERT_LE(expanded.caretRewind, Unicode::graphemeCount(expanded.text));
        if (!hasToken) {
            // Compares the rewind too: without a placeholder there is no cursor, so it must be 0.
            ASSERT_EQ(expanded, (ExpandedSnippet {text, 0})) << text.toStdString();
        }
    }
}
