/*
 * Feeds argument lists to CLIOptions::parse and compares either the complete options or the exact
 * usage error, then checks how a tag list is split. Accepted lines are compared as whole objects,
 * so an option that is set by mistake fails the test as well. Expected values start from a default
 * CLIOptions, which stands for a snippet read from standard input.
 */
#include "kit/CLIOptions.h"

#include <gtest/gtest.h>

namespace {

// Splits at spaces and drops empty parts, so it cannot express an empty argument or one with a
// space inside. Rows that need those build their list by hand.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

const QString oneWay = QStringLiteral("Give the text one way: as arguments, with --file, or on standard input.");
const QString scratchpadOnly = QStringLiteral(
    "--title, --trigger, --folder, and --tags describe a snippet. They do not apply with --scratchpad.");

// Everything else stays at its default: once help is asked for, the other options on the line
// leave no trace in the result.
CLIOptions help()
{
    CLIOptions options;
    options.showHelp = true;
    return options;
}

CLIOptions withText(const QString &text)
{
    CLIOptions options;
    options.source = CLIOptions::TextSource::arguments(text);
    return options;
}

} // namespace

TEST(CLIOptions, ParsesTheCommandLine)
{
    using Source = CLIOptions::TextSource;
    // The source is left alone because a lone "-" means standard input, which is also the default.
    // The row repeats -s to show that giving the flag twice does no harm.
    CLIOptions scratchpadFromDash;
    scratchpadFromDash.destination = InboxPayload::Destination::scratchpad;
    CLIOptions full = withText(QStringLiteral("kubectl get pods"));
    full.title = QStringLiteral("All pods");
    full.trigger = QStringLiteral("/kpods");
    full.folder = QStringLiteral("Ops");
    full.tags = {QStringLiteral("k8s"), QStringLiteral("ops")};
    CLIOptions fromFile;
    fromFile.source = Source::file(QStringLiteral("b"));
    // A list of just a comma holds no tag, so it does not count as a snippet option and may stand
    // beside -s.
    CLIOptions noTags;
    noTags.destination = InboxPayload::Destination::scratchpad;
    // A repeated --tags replaces the earlier list and does not add to it, so only "y" is left. The
    // repeated --file behaves in the same way.
    CLIOptions lastTags = withText(QStringLiteral("t"));
    lastTags.tags = {QStringLiteral("y")};

    struct Row
    {
        QStringList arguments;
        CLIOptions expected;
    };
    // A single empty argument is a text that happens to be empty, unlike no argument at all, which
    // reads standard input. Help wins over a missing value and over an unknown option, but after
    // "--" it is plain text. Only the first "--" is a separator; a later one belongs to the text.
    const Row rows[] = {
        {{}, CLIOptions {}},
        {words("-"), CLIOptions {}},
        {words("a b c"), withText(QStringLiteral("a b c"))},
        {{QString()}, withText(QString())},
        {words("-- -h"), withText(QStringLiteral("-h"))},
        {words("--title -h"), help()},
        {words("-s -x --help"), help()},
        {words("-- a -s"), withText(QStringLiteral("a -s"))},
        {words("-- a -- b"), withText(QStringLiteral("a -- b"))},
        {words("--file a --file b"), fromFile},
        {words("-s - -s"), scratchpadFromDash},
        {words("-s --tags ,"), noTags},
        {words("--tags x t --tags y"), lastTags},
        {{QStringLiteral("kubectl"), QStringLiteral("get"), QStringLiteral("pods"), QStringLiteral("-t"),
             QStringLiteral("All pods"), QStringLiteral("--trigger"), QStringLiteral("/kpods"), QStringLiteral("-f"),
             QStringLiteral("Ops"), QStringLiteral("--tags"), QStringLiteral("k8s,ops")},
            full},
    };
    for (const Row &row : rows) {
        auto parsed = CLIOptions::parse(row.arguments);
        // The error is read only when the check fails, because the streamed part of an assertion
        // is not evaluated otherwise.
        ASSERT_TRUE(parsed.hasValue()) << row.arguments.join(u' ').toStdString() << ": "
                                       << parsed.error().message().toStdString();
        EXPECT_TRUE(*parsed == row.expected) << row.arguments.join(u' ').toStdString();
    }

    // An empty argument is a value like any other, so --title takes it and "hi" remains as the
    // text.
    auto emptyTitle = CLIOptions::parse({QStringLiteral("--title"), QString(), QStringLiteral("hi")});
    ASSERT_TRUE(emptyTitle.hasValue());
    EXPECT_EQ(emptyTitle->title, QString());
    EXPECT_EQ(emptyTitle->source, Source::arguments(QStringLiteral("hi")));
}

TEST(CLIOptions, FailsWithTheUsageMessages)
{
    struct Row
    {
        QStringList arguments;
        QString message;
    };
    // The order of the checks matters where a line has several faults. Unknown options and missing
    // values are reported first, from left to right, then the conflict between text sources, then
    // the snippet options beside -s. So "-s --file f word -t T" complains about the text, and with
    // -x in place of -t T about the option. Short flags cannot be joined, a value cannot be
    // attached with "=", and a word starting with a dash is not taken as a value.
    const Row rows[] = {
        {words("-x --title"), QStringLiteral("Unknown option -x.")},
        {words("-5"), QStringLiteral("Unknown option -5.")},
        {words("-st"), QStringLiteral("Unknown option -st.")},
        {words("--title=x"), QStringLiteral("Unknown option --title=x.")},
        {words("-help"), QStringLiteral("Unknown option -help.")},
        {words("-t"), QStringLiteral("-t needs a value.")},
        {words("--title --file x"), QStringLiteral("--title needs a value.")},
        {words("--tags -"), QStringLiteral("--tags needs a value.")},
        {words("--file --"), QStringLiteral("--file needs a value.")},
        {words("- word"), oneWay},
        {words("--file f word"), oneWay},
        {words("--file f -"), oneWay},
        {words("-s --title T hello"), scratchpadOnly},
        {{QStringLiteral("-s"), QStringLiteral("-k"), QString()}, scratchpadOnly},
        {words("-s --tags a"), scratchpadOnly},
        {words("-s --file f word -t T"), oneWay},
        {words("-s --file f word -x"), QStringLiteral("Unknown option -x.")},
    };
    for (const Row &row : rows) {
        auto parsed = CLIOptions::parse(row.arguments);
        ASSERT_FALSE(parsed.hasValue()) << row.arguments.join(u' ').toStdString();
        EXPECT_EQ(parsed.error(), CLIError::usage(row.message)) << row.arguments.join(u' ').toStdString();
        EXPECT_EQ(parsed.error().exitCode(), 64);
    }
}

TEST(CLIOptions, ReadsTagTexts)
{
    EXPECT_EQ(CLIOptions::parseTagText(u"a,   , b ,a,\t\u00A0c\u3000"),
        (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(CLIOptions::parseTagText(u"x\n"), QStringList {QStringLiteral("x\n")}) << "line breaks are not trimmed";
}
