/*
 * Checks how a template is cut into literal and placeholder segments, and what is derived from
 * them: the field list, labels, choice options and the preview. The grammar table compares
 * segments through describe, which turns a list into one short string, and through join, which
 * glues the source texts back together to prove that nothing was lost. The meeting sample is
 * compared segment by segment and again as a preview. The last test feeds the parser inputs of
 * hundreds of thousands of characters.
 */
#include "core/TemplatePreview.h"
#include "core/TemplateSegment.h"
#include "core/TemplateVariable.h"

#include "SampleSnippets.h"

#include <gtest/gtest.h>

namespace {

// A segment list written compactly so that a row reads like the examples it checks:
// T[literal]  F[name|Label|text=default]  F[name|Label|choice:a;b]  F[name|Label|multiline=]  B[{{date}}]
QString describe(const QList<TemplateSegment> &segments)
{
    // One entry per segment. Brackets surround each text, so a literal that is a single space
    // still shows as T[ ] between the separating spaces.
    QStringList parts;
    for (const TemplateSegment &s : segments) {
        if (s.type == TemplateSegment::Type::Text) {
            parts << QStringLiteral("T[%1]").arg(s.text);
            continue;
        }
        // Whatever is not a field is shown by its source text, so a row sees which built-in it was
        // from the spelling in the braces.
        if (s.token.type != TemplateToken::Type::Variable) {
            parts << QStringLiteral("B[%1]").arg(s.raw());
            continue;
        }
        const TemplateVariable &v = s.token.variable;
        QString kind;
        switch (v.kind.type) {
        case VariableKind::Type::Text:
            kind = QStringLiteral("text=") + v.kind.defaultValue;
            break;
        case VariableKind::Type::Choice:
            // Options are joined with a semicolon, so a row whose option contains one could not be
            // told from two options.
            kind = QStringLiteral("choice:") + v.kind.options.join(u';');
            break;
        case VariableKind::Type::Multiline:
            kind = QStringLiteral("multiline=") + v.kind.defaultValue;
            break;
        }
        // One arg call with three strings fills the markers in a single pass. Chained calls would
        // also replace a %2 that came in with a name or a default.
        parts << QStringLiteral("F[%1|%2|%3]").arg(v.name, v.label, kind);
    }
    return parts.join(u' ');
}

// Placeholders contribute their source text, braces included, so the result equals the template
// whenever the parse dropped and changed nothing.
QString join(const QList<TemplateSegment> &segments)
{
    QString text;
    for (const TemplateSegment &s : segments)
        text += s.text;
    return text;
}

} // namespace

TEST(TemplateLanguage, ParsesTheMeetingSampleIntoNineSegments)
{
    const QList<TemplateSegment> segments = TemplateSegment::parse(SampleSnippets::meetingBody);
    // Literals stand at the even indexes and placeholders at the odd ones; the field checks below
    // rely on 1, 3 and 7 being the fields and 5 the date.
    const QList<TemplateSegment> expected = {
        TemplateSegment::literal("Hi "),
        TemplateSegment::placeholder(TemplateToken::field({"name", "Name", VariableKind::text("Sam")}), "{{name=Sam}}"),
        TemplateSegment::literal(",\n\nThanks for the "),
        TemplateSegment::placeholder(
            TemplateToken::field({"meeting", "Meeting", VariableKind::choice({"planning session", "check-in"})}),
            "{{meeting|planning session|check-in}}"),
        TemplateSegment::literal(" on "),
        TemplateSegment::placeholder(TemplateToken::builtIn(TemplateToken::Type::Date), "{{date}}"),
        TemplateSegment::literal(". My notes:\n\n"),
        TemplateSegment::placeholder(
            TemplateToken::field({"notes", "Notes", VariableKind::multiline()}), "{{notes:multiline}}"),
        TemplateSegment::literal("\n\nTell me if I missed anything."),
    };
    EXPECT_EQ(segments, expected);

    // Three fields out of four placeholders: {{date}} is a built-in and asks for no value.
    const QList<TemplateVariable> fields = TemplateVariable::variables(SampleSnippets::meetingBody);
    // Stops here on a wrong count, since the next lines index the list.
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], expected[1].token.variable);
    EXPECT_EQ(fields[1], expected[3].token.variable);
    EXPECT_EQ(fields[2], expected[7].token.variable);
}

TEST(TemplateLanguage, ParsesPlaceholdersByTheGrammar)
{
    struct Row
    {
        QString text;
        // In the notation of describe. Text that fails the grammar is expected back inside the
        // literal around it.
        QString expected;
    };
    // The first separator after the name decides the kind: "{{a=x|y}}" is a text field with
    // default "x|y", while "{{a|x=y}}" is a choice with the one option "x=y". A choice left with
    // no option, as in "{{x| | }}", becomes a text field. Built-in names match in exact case and
    // take no suffix, so "{{Date}}" is a field and "{{date=x}}" stays literal. Of surplus braces
    // the innermost pair counts: "{{{x}}}" gives a literal brace, the field x and another literal
    // brace.
    const Row rows[] = {
        {"", ""}, {"plain text", "T[plain text]"}, {"{{ name }}", "T[{{ name }}]"}, {"{{name }}", "T[{{name }}]"},
        {"{{name = x}}", "T[{{name = x}}]"}, {"{{name= Sam}}", "F[name|Name|text= Sam]"},
        {"{{9lives}} {{-x}} {{caf\u00e9}}", "T[{{9lives}} {{-x}} {{caf\u00e9}}]"}, {"{{_x}}", "F[_x|X|text=]"},
        {"{{a-b_c}}", "F[a-b_c|A B C|text=]"}, {"{{Date}}", "F[Date|Date|text=]"},
        {"{{date=x}}{{cursor|a}}", "T[{{date=x}}{{cursor|a}}]"},
        {"{{clipboard}}{{date}}{{datetime}}{{cursor}}", "B[{{clipboard}}] B[{{date}}] B[{{datetime}}] B[{{cursor}}]"},
        {"{{x|}}", "F[x|X|text=]"}, {"{{x| | }}", "F[x|X|text=]"}, {"{{x| a | a |b}}", "F[x|X|choice:a;b]"},
        {"{{x|a}}", "F[x|X|choice:a]"}, {"{{a=x|y}}", "F[a|A|text=x|y]"}, {"{{a|x=y}}", "F[a|A|choice:x=y]"},
        {"{{a==:|}}", "F[a|A|text==:|]"}, {"{{notes:multiline=Dear team}}", "F[notes|Notes|multiline=Dear team]"},
        {"{{notes:multiline }}{{notes:Multiline}}{{notes:multiline|a}}",
            "T[{{notes:multiline }}{{notes:Multiline}}{{notes:multiline|a}}]"},
        {"{{{x}}}", "T[{] F[x|X|text=] T[}]"}, {"{{a}b}}", "T[{{a}b}}]"}, {"{{na\nme}}", "T[{{na\nme}}]"},
        {"{{x=line\r}}", "F[x|X|text=line\r]"}, // a carriage return may stand inside the braces
        {"{{#if x}}A{{else}}B{{end}}", "T[{{#if x}}A{{else}}B{{end}}]"},
        {"{{end}} {{x}} {{else}}", "F[end|End|text=] T[ ] F[x|X|text=] T[ ] F[else|Else|text=]"},
        {"{{End}} {{#x}} {{end=x}}", "F[End|End|text=] T[ {{#x}} ] F[end|End|text=x]"},
        {"{{x=one}} {{x=two}}", "F[x|X|text=one] T[ ] F[x|X|text=two]"},
        {"{{}}{{{{x}}}}", "T[{{}}{{] F[x|X|text=] T[}}]"},
        {"{{x=\U0001F44D\U0001F3FD}}", "F[x|X|text=\U0001F44D\U0001F3FD]"},
        {"{{x=\u6771\u4eac}}\u65c5", "F[x|X|text=\u6771\u4eac] T[\u65c5]"},
        {QStringView(u"a\xDC00{{b=\xD800}}").toString(),
            QStringView(u"T[a\xDC00] F[b|B|text=\xD800]").toString()}, // lone surrogates kept
    };
    for (const Row &row : rows) {
        const QList<TemplateSegment> segments = TemplateSegment::parse(row.text);
        EXPECT_EQ(describe(segments), row.expected) << row.text.toStdString();
        // Catches what the description hides: "{{x| a | a |b}}" is described as a;b, but its
        // source must keep the blanks and the repeat.
        EXPECT_EQ(join(segments), row.text);
    }
}

TEST(TemplateLanguage, LabelsAndChoices)
{
    // Underscores and hyphens separate words, and empty words are dropped, so "a__b" gives "A B".
    // A name without any word, such as "-_-", is its own label. Only the first character of a word
    // is raised, so "myURL" keeps its capitals.
    const std::pair<QString, QString> labels[] = {
        {"project_name", "Project Name"}, {"first-name", "First Name"}, {"notes", "Notes"}, {"_x", "X"},
        {"a__b", "A B"}, {"myURL", "MyURL"}, {"x1", "X1"}, {"_", "_"}, {"-_-", "-_-"},
        {"\u00dfx", "SSx"}, // full upper-case mapping of the first character
        {"e\u0301t\u00e9", "E\u0301t\u00e9"}, // the first Character, mark included
    };
    for (const auto &[name, label] : labels)
        EXPECT_EQ(TemplateVariable::labelForName(name), label) << name.toStdString();

    // Options are trimmed before repeats are looked for, so " a | a |b" leaves a and b. Blank
    // options are dropped, which can leave an empty list.
    const std::pair<QString, QStringList> choices[] = {
        {" a | a |b", {"a", "b"}}, {"||a||", {"a"}}, {" | \t", {}},
        {"A|a", {"A", "a"}}, // repeats are exact and case-sensitive
        {"\u3000x\u3000|y", {"x", "y"}}, // every blank is trimmed
        {"a\n|b", {"a\n", "b"}}, // line breaks are not
    };
    for (const auto &[text, options] : choices)
        EXPECT_EQ(VariableKind::choiceOptions(text), options) << text.toStdString();
}

TEST(TemplateLanguage, FieldListTakesTheFirstPlaceholderOfEachName)
{
    const QList<TemplateVariable> one = TemplateVariable::variables(u"{{x=one}} {{x=two}}");
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].kind, VariableKind::text("one"));

    // Fields keep the order of their first appearance: b comes before a, its later "{{b=z}}"
    // changes nothing, and the two built-ins are skipped.
    const QList<TemplateVariable> mixed = TemplateVariable::variables(u"{{b|p|q}} {{date}} {{a}} {{b=z}} {{cursor}}");
    ASSERT_EQ(mixed.size(), 2);
    EXPECT_EQ(mixed[0], (TemplateVariable {"b", "B", VariableKind::choice({"p", "q"})}));
    EXPECT_EQ(mixed[1], (TemplateVariable {"a", "A", VariableKind::text()}));

    // A built-in and a name with blanks inside the braces: neither is a field.
    EXPECT_TRUE(TemplateVariable::variables(u"{{clipboard}} {{ x }}").isEmpty());
}

TEST(TemplateLanguage, PreviewShowsValuesAndBarePlaceholders)
{
    using T = PreviewSegment::Type;
    // The meeting value is present but empty and the notes have no value at all; the preview
    // treats both as unfilled. Expansion differs here, since there an empty value replaces the
    // default.
    const QHash<QString, QString> values = {{"name", "Ann"}, {"meeting", ""}};
    // An unfilled field shows its bare name, so the options in "{{meeting|planning
    // session|check-in}}" and the suffix in "{{notes:multiline}}" do not appear.
    const QList<PreviewSegment> expected = {
        {T::Literal, "Hi "},
        {T::Filled, "Ann"},
        {T::Literal, ",\n\nThanks for the "},
        {T::Unfilled, "{{meeting}}"},
        {T::Literal, " on "},
        {T::BuiltIn, "{{date}}"},
        {T::Literal, ". My notes:\n\n"},
        {T::Unfilled, "{{notes}}"},
        {T::Literal, "\n\nTell me if I missed anything."},
    };
    EXPECT_EQ(PreviewSegment::segments(SampleSnippets::meetingBody, values), expected);
}

// No time is measured; the sizes make the point. A parser that went over the rest again for each
// of 200000 opening braces would need billions of steps.
TEST(TemplateLanguage, EnormousBracesParseInLinearTime)
{
    const int depth = 200000;
    const QString nested = QString(depth, u'{') + "x" + QString(depth, u'}');
    const QList<TemplateSegment> segments = TemplateSegment::parse(nested);
    ASSERT_EQ(segments.size(), 3);
    // The placeholder takes the innermost two braces on each side, which leaves 199998 in each
    // literal.
    EXPECT_EQ(segments[0].text, QString(depth - 2, u'{'));
    EXPECT_EQ(segments[1].raw(), "{{x}}");
    EXPECT_EQ(segments[2].text, QString(depth - 2, u'}'));

    // 50000 openings and no closing braces: 200000 characters that must come back as a single
    // literal.
    QString unclosed;
    for (int i = 0; i < 50000; ++i)
        unclosed += "{{a ";
    EXPECT_EQ(describe(TemplateSegment::parse(unclosed)), "T[" + unclosed + "]");

    // A long name is still one placeholder, and no character of it is cut off.
    const QString longName = "{{" + QString(500000, u'n') + "}}";
    ASSERT_EQ(TemplateSegment::parse(longName).size(), 1);
    EXPECT_EQ(TemplateSegment::parse(longName)[0].token.variable.name.size(), 500000);
}
