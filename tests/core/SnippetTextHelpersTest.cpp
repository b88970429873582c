/*
 * Checks the SnippetText helpers with tables of inputs and expected results: cutting text into
 * lines, deriving a title, parsing a tag list and moving a block of ids. Text is handled by
 * user-perceived characters, so accents, joined emoji and CJK appear in each of the text tables.
 * Small helpers build long inputs and copy slices into strings that can be compared.
 */
#include "core/SnippetTextHelpers.h"

#include "kit/Unicode.h"

#include <gtest/gtest.h>

namespace {

// The slices only view the text they were cut from, so that text must still be alive here; the
// copies no longer depend on it.
QStringList texts(const QList<QStringView> &slices)
{
    QStringList result;
    for (QStringView slice : slices)
        result << slice.toString();
    return result;
}

QString repeated(const QString &piece, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Three emoji held together by two zero-width joiners: 8 UTF-16 units that count as one character.
const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");

} // namespace

TEST(SplitLines, CutsAtEveryNewlineCharacterAndDropsEmptyPieces)
{
    struct Row
    {
        QString text;
        QStringList expected;
    };
    // In the first row the breaks before A, between A and B and after B leave only empty pieces,
    // which are dropped. The literals are split after \x0B and \x0C because the c and d that
    // follow are hex digits and would be read into the escape. A zero-width space does not end a
    // line.
    const Row rows[] = {
        {QStringLiteral("\n\nA\r\n\u2028B\n"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QString(), {}},
        {QStringLiteral("\n\r\n\r\u0085\u2029"), {}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("a\rb\x0B"
                        "c\x0C"
                        "d\u0085e\u2029f"),
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                QStringLiteral("f")}},
        {QStringLiteral("\r\r\nx"), {QStringLiteral("x")}},
        {QStringLiteral("  \n\t"), {QStringLiteral("  "), QStringLiteral("\t")}}, // blank lines are not empty
        {QStringLiteral("e\u0301\n") + family + QStringLiteral("\n日本"),
            {QStringLiteral("e\u0301"), family, QStringLiteral("日本")}},
        {QStringLiteral("a\u200Bb"), {QStringLiteral("a\u200Bb")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const QList<QStringView> lines = SnippetText::splitLines(row.text);
        EXPECT_EQ(texts(lines), row.expected);
        for (QStringView line : lines) {
            // Each line must point into row.text itself and not into a copy, so the text has to
            // outlive its lines.
            EXPECT_GE(line.data(), row.text.constData());
            EXPECT_LE(line.data() + line.size(), row.text.constData() + row.text.size());
        }
    }
}

TEST(DerivedTitle, TakesTheFirstNonBlankLineCutTo60Characters)
{
    const QString seventy = repeated(QStringLiteral("x"), 70);
    const QString fiftyNine = repeated(QStringLiteral("a"), 59);
    struct Row
    {
        QString text;
        QString expected;
    };
    // Trimming comes before the cut: 59 letters and one space fill the 60 characters, and that
    // space stays at the end. No-break, em and ideographic spaces are trimmed like ordinary ones,
    // while a zero-width space counts as text. Without any text the title is "Untitled".
    const Row rows[] = {
        {QStringLiteral(" \t\n   \n  Hello world  \nSecond"), QStringLiteral("Hello world")},
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral(" \t\u00A0\n\r\n\u2003\u2028 "), QStringLiteral("Untitled")}, {seventy, seventy.first(60)},
        {repeated(family, 61), repeated(family, 60)},
        {repeated(QStringLiteral("e\u0301"), 61), repeated(QStringLiteral("e\u0301"), 60)},
        {fiftyNine + QStringLiteral(" more letters"), fiftyNine + QStringLiteral(" ")}, // not trimmed after the cut
        {QStringLiteral("\u200B"), QStringLiteral("\u200B")},
        {QStringLiteral("\u3000日本語のタイトル\u3000"), QStringLiteral("日本語のタイトル")},
        {QStringLiteral("\t\u0130stanbul notes"), QStringLiteral("\u0130stanbul notes")},
        {QStringLiteral("cafe\u0301"), QStringLiteral("cafe\u0301")}, // not normalised
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(SnippetText::derivedTitle(row.text), row.expected);
    }
    // 61 families take 488 UTF-16 units and the cut leaves 480, which are 60 whole characters; a
    // limit counted in units would fail here.
    EXPECT_EQ(Unicode::graphemeCount(SnippetText::derivedTitle(repeated(family, 61))), 60);
}

TEST(ParseTagList, SplitsTrimsDropsOneHashAndRepeats)
{
    struct Row
    {
        QString text;
        QStringList expected;
    };
    // A piece is trimmed first and then loses one hash, so "# ops" keeps the space behind the hash
    // and a lone "#" is left empty and dropped. Trimming takes spaces and tabs but not a line
    // break, as "\nb" shows.
    const Row rows[] = {
        {QStringLiteral(" #Docker, cli,,docker ,#, cli"),
            {QStringLiteral("Docker"), QStringLiteral("cli"), QStringLiteral("docker")}},
        {QStringLiteral("# ops"), {QStringLiteral(" ops")}},
        {QStringLiteral("##a"), {QStringLiteral("#a")}},
        {QString(), {}},
        {QStringLiteral(", ,"), {}},
        {QStringLiteral("a,\nb"), {QStringLiteral("a"), QStringLiteral("\nb")}},
        {QStringLiteral("\u00A0work\t,\u2003home"), {QStringLiteral("work"), QStringLiteral("home")}},
        // Canonically equivalent repeats collapse to the first spelling; case still counts.
        {QStringLiteral("caf\u00E9,cafe\u0301,Caf\u00E9"), {QStringLiteral("caf\u00E9"), QStringLiteral("Caf\u00E9")}},
        // A comma or hash carrying a combining mark is another Character.
        {QStringLiteral("a,\u0301b"), {QStringLiteral("a,\u0301b")}},
        {QStringLiteral("#\u20E3x"), {QStringLiteral("#\u20E3x")}},
        {family + QStringLiteral(", 日本 ,#\u0130"), {family, QStringLiteral("日本"), QStringLiteral("\u0130")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(SnippetText::parseTagList(row.text), row.expected);
    }
}

TEST(ReorderIDs, MovesTheBlockBeforeItsAnchor)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid(),
                e = QUuid::createUuid(), x = QUuid::createUuid();
    // x is left out on purpose and stands for an unknown id in the rows below.
    const QList<QUuid> order {a, b, c, d, e};
    struct Row
    {
        const char *what;
        QList<QUuid> moving;
        std::optional<QUuid> target;
        QList<QUuid> expected;
    };
    // The moved ids keep the order they have in the list, whatever order they are passed in: D and
    // B before A give B, D, A, C, E. A target that moves itself gives way to the next id that
    // stays, so A and D onto A land before B. If no such id follows, or the target is missing or
    // unknown, the block goes to the end. Unknown moving ids are ignored.
    const Row rows[] = {
        {"D and B before A", {d, b}, a, {b, d, a, c, e}},
        {"B before E", {b}, e, {a, c, d, b, e}},
        {"B to the end", {b}, std::nullopt, {a, c, d, e, b}},
        {"B onto itself", {b}, b, {a, b, c, d, e}},
        {"B and C onto C", {b, c}, c, {a, b, c, d, e}},
        {"D and E onto D", {d, e}, d, {a, b, c, d, e}},
        {"unknown id", {x}, a, {a, b, c, d, e}},
        {"unknown target", {b}, x, {a, c, d, e, b}},
        {"repeats do not matter", {b, b, d}, a, {b, d, a, c, e}},
        {"nothing moves", {}, a, {a, b, c, d, e}},
        {"everything before none", {e, a, c, b, d}, c, {a, b, c, d, e}},
        {"A and D onto A", {a, d}, a, {a, d, b, c, e}},
    };
    // Letters make a failing row readable.
    const auto letters = [&](const QList<QUuid> &ids) {
        std::string out;
        for (const QUuid &id : ids)
            out += id == a ? 'A' : id == b ? 'B' : id == c ? 'C' : id == d ? 'D' : id == e ? 'E' : 'X';
        return out;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(letters(SnippetText::reorderIDs(order, row.moving, row.target)), letters(row.expected));
    }
    // With an empty order there is nothing to move, and the moving id is not added to the result.
    EXPECT_TRUE(SnippetText::reorderIDs({}, {a}, a).isEmpty());
}
