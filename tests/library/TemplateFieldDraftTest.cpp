#include "library/TemplateFieldDraft.h"

#include <gtest/gtest.h>

using Kind = TemplateFieldDraft::Kind;

// The sheet offers only what the template language reads back as exactly the one field.
TEST(TemplateFieldDraftTest, ThePlaceholderIsWhatTheLanguageReadsBackAsThatField)
{
    struct Row
    {
        const char *name;
        TemplateFieldDraft draft;
        std::optional<QString> placeholder;
    };
    const auto none = std::nullopt;
    const QList<Row> rows {
        // The examples.
        {"text", {QStringLiteral("project_name"), Kind::Text, QStringLiteral("left"), QStringLiteral("a\nb")},
            QStringLiteral("{{project_name}}")},
        {"default", {QStringLiteral("name"), Kind::DefaultText, QStringLiteral("Sam"), {}},
            QStringLiteral("{{name=Sam}}")},
        {"empty default", {QStringLiteral("name"), Kind::DefaultText, {}, {}}, QStringLiteral("{{name=}}")},
        {"multiline", {QStringLiteral("notes"), Kind::Multiline, {}, {}}, QStringLiteral("{{notes:multiline}}")},
        {"choice", {QStringLiteral("meeting"), Kind::Choice, {}, QStringLiteral("planning session\ncheck-in")},
            QStringLiteral("{{meeting|planning session|check-in}}")},
        // Names.
        {"blanks and line breaks around", {QStringLiteral(" \t name\n"), Kind::Text, {}, {}},
            QStringLiteral("{{name}}")},
        {"blank inside", {QStringLiteral("project name"), Kind::Text, {}, {}}, none},
        {"empty", {QString(), Kind::Text, {}, {}}, none},
        {"digit first", {QStringLiteral("9lives"), Kind::Text, {}, {}}, none},
        {"hyphen first", {QStringLiteral("-x"), Kind::Text, {}, {}}, none},
        {"non-ASCII letter", {QStringLiteral("caf\u00e9"), Kind::Text, {}, {}}, none},
        {"end", {QStringLiteral("end"), Kind::Text, {}, {}}, none},
        {"else with a default", {QStringLiteral("else"), Kind::DefaultText, QStringLiteral("x"), {}}, none},
        {"end as a choice", {QStringLiteral("end"), Kind::Choice, {}, QStringLiteral("a\nb")}, none},
        {"End is a name", {QStringLiteral("End"), Kind::Text, {}, {}}, QStringLiteral("{{End}}")},
        {"built-in date", {QStringLiteral("date"), Kind::Text, {}, {}}, none},
        {"built-in with a default", {QStringLiteral("date"), Kind::DefaultText, QStringLiteral("x"), {}}, none},
        {"built-in as multiline", {QStringLiteral("cursor"), Kind::Multiline, {}, {}}, none},
        {"built-in as choice", {QStringLiteral("clipboard"), Kind::Choice, {}, QStringLiteral("a\nb")}, none},
        {"name holding =", {QStringLiteral("a=b"), Kind::Text, {}, {}}, none},
        {"name holding |", {QStringLiteral("a|b"), Kind::Text, {}, {}}, none},
        {"name holding a brace", {QStringLiteral("a}"), Kind::Text, {}, {}}, none},
        // Choices.
        {"one option", {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("S")}, none},
        {"one option repeated", {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("S\n S \nS")}, none},
        {"repeat stays in the text", {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("S\nM\nS")},
            QStringLiteral("{{size|S|M|S}}")},
        {"blank lines skipped, spaces trimmed",
            {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("\n  \n\u00a0small one\t\r\n\r\u2028 large \f")},
            QStringLiteral("{{size|small one|large}}")},
        {"option holding |", {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("a|b\nc")}, none},
        {"option holding a brace", {QStringLiteral("size"), Kind::Choice, {}, QStringLiteral("a{\nc")}, none},
        {"choice ignores the default", {QStringLiteral("x"), Kind::Choice, QStringLiteral("}"), QStringLiteral("a\nb")},
            QStringLiteral("{{x|a|b}}")},
        // Defaults.
        {"default kept as typed", {QStringLiteral("n"), Kind::DefaultText, QStringLiteral(" a|b: "), {}},
            QStringLiteral("{{n= a|b: }}")},
        {"default holding a brace", {QStringLiteral("n"), Kind::DefaultText, QStringLiteral("{x"), {}}, none},
        {"default holding a line feed", {QStringLiteral("n"), Kind::DefaultText, QStringLiteral("a\nb"), {}}, none},
        {"multiline default of three spaces", {QStringLiteral("n"), Kind::Multiline, QStringLiteral("   "), {}},
            QStringLiteral("{{n:multiline=   }}")},
        {"multiline default with a brace", {QStringLiteral("n"), Kind::Multiline, QStringLiteral("}"), {}}, none},
        {"text ignores a leftover default", {QStringLiteral("n"), Kind::Text, QStringLiteral("{"), {}},
            QStringLiteral("{{n}}")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.draft.placeholder(), row.placeholder);
    }
}

TEST(TemplateFieldDraftTest, TheKindsAreListedAndNamedAsTheSheetShowsThem)
{
    const QStringList names {QStringLiteral("Text"), QStringLiteral("Text with a default"), QStringLiteral("Choice"),
        QStringLiteral("Multiline text")};
    ASSERT_EQ(TemplateFieldDraft::kinds().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(TemplateFieldDraft::displayName(TemplateFieldDraft::kinds()[i]), names[i]);
        EXPECT_EQ(TemplateFieldDraft::kindNamed(names[i]), TemplateFieldDraft::kinds()[i]);
    }
    EXPECT_EQ(TemplateFieldDraft::kindNamed(u"text"), std::nullopt);
}
