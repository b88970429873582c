/*
 * Pins down the text helpers on which character counts, trimming, case mapping, comparison,
 * sorting and UTF-8 checks rest. Most tests walk a table of inputs and print the failing row as
 * code points, since many of the characters are invisible. Splitting into graphemes is also
 * checked against Qt's own boundary finder, with fixed texts and with random ones from a fixed
 * seed. Some helpers return views into their input, so the text passed in has to outlive the
 * result. Collation follows the process-wide default locale, and a test that changes it must put
 * it back for those that run later.
 */
#include "kit/Unicode.h"

#include "tests/support/ScopedLocale.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace {

// Writes a text as code points, so that a failing row shows what the invisible characters were.
std::string scalars(QStringView text)
{
    std::string out;
    // Converting to UCS-4 joins surrogate pairs, so an emoji prints as one U+1F600 and not as two
    // halves.
    for (const char32_t c : text.toUcs4()) {
        // The longest piece, " U+10FFFF", takes nine characters and a NUL, so 16 bytes are enough.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ", unsigned(c));
        out += buffer;
    }
    return out;
}

// Four emoji and three joiners: 11 UTF-16 units that must count as one character.
const QString familyZwj = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
// Two regional indicators, four UTF-16 units, form one flag.
const QString flagFrance = QStringLiteral("\U0001F1EB\U0001F1F7");
const QString thumbsUpToned = QStringLiteral("\U0001F44D\U0001F3FD");
const QString eAcuteDecomposed = QStringLiteral("e\u0301");

} // namespace

TEST(Unicode, GraphemesCountUserPerceivedCharacters)
{
    struct Row
    {
        QString text;
        QStringList expected;
    };
    // Order matters for line ends: CR LF is one character, LF CR is two. Four regional indicators
    // in a row must pair up from the left into two flags.
    const Row rows[] = {
        {QString(), {}},
        {QStringLiteral("abc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\r\nb\n\r"),
            {QStringLiteral("a"), QStringLiteral("\r\n"), QStringLiteral("b"), QStringLiteral("\n"),
                QStringLiteral("\r")}},
        {eAcuteDecomposed + QStringLiteral("x"), {eAcuteDecomposed, QStringLiteral("x")}},
        {QStringLiteral("a\u0323\u0302\u0301"), {QStringLiteral("a\u0323\u0302\u0301")}},
        {familyZwj + QStringLiteral("!"), {familyZwj, QStringLiteral("!")}},
        {flagFrance + flagFrance, {flagFrance, flagFrance}},
        {thumbsUpToned, {thumbsUpToned}},
        {QStringLiteral("日本語"), {QStringLiteral("日"), QStringLiteral("本"), QStringLiteral("語")}},
        {QStringLiteral("\u1100\u1161\u11A8"), {QStringLiteral("\u1100\u1161\u11A8")}}, // conjoining jamo: one syllable
        {QStringLiteral(",\u0301,"), {QStringLiteral(",\u0301"), QStringLiteral(",")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(scalars(row.text));
        const QList<QStringView> pieces = Unicode::graphemes(row.text);
        QStringList texts;
        for (QStringView piece : pieces)
            texts << piece.toString();
        EXPECT_EQ(texts, row.expected);
        EXPECT_EQ(Unicode::graphemeCount(row.text), row.expected.size());
        // Slices point into the input.
        if (!pieces.isEmpty()) {
            // Equal data pointers show that the pieces are views and not copies; they become
            // invalid when the text is changed or destroyed.
            EXPECT_EQ(pieces.first().data(), row.text.constData());
        }
    }
}

// The module hands only the stretches around non-ASCII text to the boundary finder; mixed text
// must still split exactly as the finder splits the whole text. (Scripts that Qt tailors, such
// as Devanagari, are left out here: their tailoring depends on the script run around them.)
TEST(Unicode, MixedTextSplitsAsTheWholeTextWould)
{
    // Collects the end offset of each grapheme straight from Qt. The finder returns -1 once it has
    // passed the last boundary, which ends the loop, and an empty text gives an empty list.
    const auto reference = [](const QString &text) {
        QList<qsizetype> ends;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
            ends << end;
        return ends;
    };
    // Adds up the piece lengths to get offsets comparable with the reference: "a\r\nb" has pieces
    // of 1, 2 and 1 units, so its ends are 1, 3 and 4. A gap or an overlap between pieces would
    // shift them.
    const auto ends = [](const QString &text) {
        QList<qsizetype> result;
        qsizetype end = 0;
        for (QStringView piece : Unicode::graphemes(text))
            result << (end += piece.size());
        return result;
    };
    // The pieces are ones that can join across the edge between ASCII and other text: a digit or
    // "#" with the keycap marks, a letter with an accent, CR with LF, halves of a flag, and jamo.
    const QString pieces[] = {
        QStringLiteral("a"),
        QStringLiteral("1"),
        QStringLiteral("#"),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
        QStringLiteral(" "),
        QStringLiteral("\u0301"),
        QStringLiteral("\u200D"),
        QStringLiteral("\uFE0F"),
        QStringLiteral("\u20E3"),
        QStringLiteral("\u0600"),
        QStringLiteral("\u1100"),
        QStringLiteral("\u1161"),
        QStringLiteral("\u00E9"),
        QStringLiteral("日"),
        QStringLiteral("\U0001F1EB"),
        QStringLiteral("\U0001F468"),
        QStringLiteral("\U0001F3FD"),
        QStringLiteral("\u00A9"),
    };
    // The difficult edges, stated outright so that they don't depend on the random texts. Three
    // regional indicators between letters, for instance, make one flag and one leftover.
    const QString fixed[] = {
        QStringLiteral("1\uFE0F\u20E3 keycap"),
        QStringLiteral("\u0600"
                       "12"),
        QStringLiteral("ab\r\n\u0301c"),
        QStringLiteral("x\U0001F1EB\U0001F1F7\U0001F1EBy"),
        QStringLiteral("a") + familyZwj + QStringLiteral("b"),
        QStringLiteral("caf") + eAcuteDecomposed + QStringLiteral(" ok"),
    };
    for (const QString &text : fixed) {
        SCOPED_TRACE(scalars(text));
        EXPECT_EQ(ends(text), reference(text));
        EXPECT_EQ(Unicode::graphemeCount(text), reference(text).size());
    }
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20261231);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // The upper bound is exclusive, so a text has 1 to 11 pieces.
        const int length = int(random.bounded(1, 12));
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(std::size(pieces)))];
        SCOPED_TRACE(scalars(text));
        const QList<qsizetype> expected = reference(text);
        // Assertions end the test at the first bad text, instead of reporting up to 3000 of them.
        ASSERT_EQ(ends(text), expected);
        ASSERT_EQ(Unicode::graphemeCount(text), expected.size());
        // The cut ranges from 0 up to and including the full count, which is why 1 is added to the
        // exclusive bound.
        const qsizetype cut = random.bounded(int(expected.size()) + 1);
        // The end of grapheme number cut is the length of that prefix: with ends 1, 3 and 4, a cut
        // of 2 must give 3 units. Zero is handled apart, as there is no entry before the first.
        ASSERT_EQ(Unicode::leftGraphemes(text, cut).size(), cut == 0 ? 0 : expected[cut - 1]);
    }
}

TEST(Unicode, NoSliceHoldsHalfAScalar)
{
    // Qt's Devanagari tailoring alone reports a boundary inside the flag's surrogate pair.
    const QString texts[] = {
        QStringLiteral("\u093F\U0001F1EB\u00A9\u1100"),
        QStringLiteral("\u0915\u094D\U0001F600 \U0001F3FD\u093F"),
        QStringLiteral("\u093F#\u00A9\uFE0F\n \U0001F3FD\u1100#"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(scalars(text));
        const QList<QStringView> pieces = Unicode::graphemes(text);
        // Counting and splitting must agree on these texts too, or a limit taken from one would
        // not fit the other.
        EXPECT_EQ(Unicode::graphemeCount(text), pieces.size());
        for (QStringView piece : pieces) {
            EXPECT_FALSE(Unicode::hasLoneSurrogate(piece));
        }
        // Tries each prefix length from nothing to the whole text, so a cut inside a pair would
        // show wherever it fell.
        for (qsizetype count = 0; count <= pieces.size(); ++count) {
            EXPECT_FALSE(Unicode::hasLoneSurrogate(Unicode::leftGraphemes(text, count)));
        }
    }
}

TEST(Unicode, LeftGraphemesNeverCutsACharacter)
{
    const QString emoji = familyZwj + thumbsUpToned + QStringLiteral("x");
    EXPECT_EQ(Unicode::leftGraphemes(emoji, 1), familyZwj);
    EXPECT_EQ(Unicode::leftGraphemes(emoji, 2), familyZwj + thumbsUpToned);
    EXPECT_EQ(Unicode::leftGraphemes(emoji, 3), emoji);
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(Unicode::leftGraphemes(emoji, 99), emoji);
    EXPECT_EQ(Unicode::leftGraphemes(emoji, 0), QString());
    // CR LF counts as one character, so two characters here are three UTF-16 units.
    EXPECT_EQ(Unicode::leftGraphemes(QStringLiteral("a\r\nb"), 2), QStringLiteral("a\r\n"));
    EXPECT_EQ(Unicode::leftGraphemes(eAcuteDecomposed + eAcuteDecomposed, 1), eAcuteDecomposed);

    // A long text: the count goes past the finder's own stack buffer.
    QString longText;
    for (int i = 0; i < 1000; ++i)
        longText += eAcuteDecomposed;
    EXPECT_EQ(Unicode::graphemeCount(longText), 1000);
    // Each character is a letter and a combining accent, so 600 of them take 1200 units.
    EXPECT_EQ(Unicode::leftGraphemes(longText, 600).size(), 1200);
}

TEST(Unicode, WhiteSpaceSetsAreKeptApart)
{
    // In each row white space is exactly blank or newline, and no scalar is both of these. The
    // zero-width space and U+FEFF belong to none of the sets, although they are invisible.
    struct Row
    {
        char32_t scalar;
        bool blank;
        bool whiteSpace;
        bool newline;
    };
    const Row rows[] = {
        {U' ', true, true, false},
        {U'\t', true, true, false},
        {U'\n', false, true, true},
        {U'\r', false, true, true},
        {0x0B, false, true, true},
        {0x0C, false, true, true},
        {0x85, false, true, true},
        {0x2028, false, true, true},
        {0x2029, false, true, true},
        {0xA0, true, true, false},
        {0x2003, true, true, false},
        {0x3000, true, true, false},
        {0x1680, true, true, false},
        {0x200B, false, false, false},
        {0xFEFF, false, false, false},
        {U'a', false, false, false},
        {0x1F600, false, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(unsigned(row.scalar));
        EXPECT_EQ(Unicode::isBlank(row.scalar), row.blank);
        EXPECT_EQ(Unicode::isWhiteSpace(row.scalar), row.whiteSpace);
        EXPECT_EQ(Unicode::isNewlineScalar(row.scalar), row.newline);
    }
}

TEST(Unicode, TrimmingRemovesOnlyItsOwnSet)
{
    // Both ends mix blanks with a newline, so the two trimming functions must stop at different
    // places.
    const QString text = QStringLiteral("\u00A0\t \nHello\u2003world \u3000\n\t");
    // Trimming blanks stops at the first newline from either side. At the end only the tab goes;
    // the space and U+3000 stay, because the newline shields them.
    EXPECT_EQ(Unicode::trimmedBlank(text), QStringLiteral("\nHello\u2003world \u3000\n"));
    // The wider set takes the newlines as well, yet the U+2003 between the words is kept, since
    // only the ends are trimmed.
    EXPECT_EQ(Unicode::trimmedWhiteSpace(text), QStringLiteral("Hello\u2003world"));
    // A text made up of blanks alone trims to an empty one.
    EXPECT_EQ(Unicode::trimmedBlank(QStringLiteral(" \t\u00A0")), QString());
    EXPECT_EQ(Unicode::trimmedWhiteSpace(QString()), QString());
    EXPECT_EQ(Unicode::trimmedBlank(QStringLiteral("\u200Bx\u200B")), QStringLiteral("\u200Bx\u200B"));
    // A surrogate pair at either end stays whole.
    EXPECT_EQ(Unicode::trimmedBlank(QStringLiteral(" \U0001F600 ")), QStringLiteral("\U0001F600"));
    // The slice points into the input.
    EXPECT_EQ(Unicode::trimmedBlank(text).data(), text.constData() + 3);
}

TEST(Unicode, LettersAndNumbersByProperty)
{
    struct Row
    {
        char32_t scalar;
        bool alphabetic;
        bool numeric;
    };
    // The two properties do not exclude each other: the Roman numeral eight has both, while the
    // underscore, the combining accent and the emoji have neither.
    const Row rows[] = {
        {U'a', true, false}, {U'Z', true, false}, {U'7', false, true}, {U'_', false, false}, {0xE9, true, false},
        {0x65E5, true, false}, {0x0416, true, false}, {0x0661, false, true}, // Arabic-Indic one
        {0x00BD, false, true}, {0x2167, true, true}, // one half, Roman numeral eight
        {0x0301, false, false}, {0x1F600, false, false}, {0x1D7CE, false, true}, // math bold zero
    };
    for (const Row &row : rows) {
        // The trace prints the scalar in decimal, so a failure at 0xE9 reads 233.
        SCOPED_TRACE(unsigned(row.scalar));
        EXPECT_EQ(Unicode::isAlphabetic(row.scalar), row.alphabetic);
        EXPECT_EQ(Unicode::isNumeric(row.scalar), row.numeric);
    }
}

TEST(Unicode, CaseMappingIsFullAndLocaleFree)
{
    struct Row
    {
        QString text;
        QString lower;
        QString upper;
    };
    const Row rows[] = {
        {QStringLiteral("Hello World"), QStringLiteral("hello world"), QStringLiteral("HELLO WORLD")},
        {QStringLiteral("\u0130stanbul"), QStringLiteral("i\u0307stanbul"), QStringLiteral("\u0130STANBUL")},
        {QStringLiteral("I\u0131"), QStringLiteral("i\u0131"), QStringLiteral("II")},
        {QStringLiteral("Stra\u00DFe"), QStringLiteral("stra\u00DFe"), QStringLiteral("STRASSE")},
        {QStringLiteral("\u1E9E"), QStringLiteral("\u00DF"), QStringLiteral("\u1E9E")},
        {QStringLiteral("\u039F\u0394\u039F\u03A3"), QStringLiteral("\u03BF\u03B4\u03BF\u03C2"),
            QStringLiteral("\u039F\u0394\u039F\u03A3")},
        {QStringLiteral("\uFB01"), QStringLiteral("\uFB01"), QStringLiteral("FI")},
        {QStringLiteral("日本"), QStringLiteral("日本"), QStringLiteral("日本")},
        {QStringLiteral("\U00010400"), QStringLiteral("\U00010428"), QStringLiteral("\U00010400")}, // Deseret, astral
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(scalars(row.text));
        EXPECT_EQ(Unicode::lowercased(row.text), row.lower);
        EXPECT_EQ(Unicode::uppercased(row.text), row.upper);
    }
    // The user's locale does not matter.
    const QLocale saved;
    // Under Turkish rules "I" would become a dotless U+0131, so an "i" shows that the default
    // locale was ignored.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(Unicode::lowercased(QStringLiteral("I\u00E7")), QStringLiteral("i\u00E7"));
    // The default belongs to the whole process; left at Turkish, it would reach the collation
    // tests below.
    QLocale::setDefault(saved);
}

TEST(Unicode, CanonicalEquivalence)
{
    // Both read the same, but the first has four UTF-16 units and the second five, so a plain
    // comparison calls them different.
    const QString composed = QStringLiteral("caf\u00E9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    EXPECT_EQ(Unicode::nfc(decomposed), composed);
    EXPECT_EQ(Unicode::nfc(composed), composed);
    EXPECT_TRUE(Unicode::canonicallyEqual(composed, decomposed));
    // Combining marks in another order with distinct classes are equivalent; the same class is not.
    EXPECT_TRUE(Unicode::canonicallyEqual(QStringLiteral("a\u0323\u0302"), QStringLiteral("a\u0302\u0323")));
    // Both accents have combining class 230, and normalization keeps the order of marks within one
    // class.
    EXPECT_FALSE(Unicode::canonicallyEqual(QStringLiteral("a\u0301\u0300"), QStringLiteral("a\u0300\u0301")));
    // Equivalence does not fold case.
    EXPECT_FALSE(Unicode::canonicallyEqual(QStringLiteral("Cafe"), QStringLiteral("cafe")));
    EXPECT_FALSE(Unicode::canonicallyEqual(composed, QStringLiteral("cafe")));
    // Hangul composes algorithmically.
    EXPECT_EQ(Unicode::nfc(QStringLiteral("\u1100\u1161")), QStringLiteral("\uAC00"));
    // Compatibility forms are not folded.
    EXPECT_FALSE(Unicode::canonicallyEqual(QStringLiteral("\uFB01"), QStringLiteral("fi")));
}

TEST(Unicode, CodePointOrderPutsAstralAfterBmp)
{
    struct Row
    {
        QString a;
        QString b;
        int expected;
    };
    // The first emoji starts with the unit D83D, which is below FF01, so comparing units would put
    // it before U+FF01 although 1F600 is the larger code point. A text that is a prefix of another
    // comes first.
    const Row rows[] = {
        {QStringLiteral("\uFF01"), QStringLiteral("\U0001F600"), -1}, // UTF-16 units would say the opposite
        {QStringLiteral("\U0001F600"), QStringLiteral("\uFF01"), 1},
        {QStringLiteral("Z"), QStringLiteral("a"), -1},
        {QStringLiteral("ab"), QStringLiteral("abc"), -1},
        {QStringLiteral("abc"), QStringLiteral("abc"), 0},
        {QString(), QString(), 0},
        {QStringLiteral("\uD7FF"), QStringLiteral("\U00010000"), -1},
        {QStringLiteral("\U00010000"), QStringLiteral("\U0010FFFF"), -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(scalars(row.a) + " vs " + scalars(row.b));
        // The result is compared for equality, so it has to be exactly -1, 0 or 1 and not just
        // have the right sign.
        EXPECT_EQ(Unicode::compareCodePoints(row.a, row.b), row.expected);
    }
}

TEST(Unicode, LocaleCollationIgnoresCaseAndFollowsTheDefaultLocale)
{
    EXPECT_LT(Unicode::localeCompare(u"apple", u"Banana"), 0);
    EXPECT_EQ(Unicode::localeCompare(u"apple", u"APPLE"), 0);
    EXPECT_LT(Unicode::localeCompare(u"\u00E9clair", u"zebra"), 0);
    EXPECT_LT(Unicode::localeCompare(u"Folder 2", u"Folder 10"), 0) << "one collation, numeric everywhere";
    EXPECT_LT(Unicode::localeCompare(u"alpha", u"Beta"), 0);

    // Swedish sorts "ö" after "z"; the cached collator must follow a change of the default.
    const QLocale saved;
    // This relies on a starting default that sorts "ö" with "o", which Swedish does not.
    EXPECT_LT(Unicode::localeCompare(u"\u00F6l", u"zebra"), 0);
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_GT(Unicode::localeCompare(u"\u00F6l", u"zebra"), 0);
    // Going back tests the cache a second time: a collator still set to Swedish would fail the
    // line below.
    QLocale::setDefault(saved);
    EXPECT_LT(Unicode::localeCompare(u"\u00F6l", u"zebra"), 0);
}

// Sort keys stand in for comparisons when a long run is sorted: in every locale, the C locale
// of a service or a bare shell included, a key comparison must give the comparison's answer, and
// both the order users expect (case ignored, digits by value).
TEST(Unicode, SortKeysAgreeWithComparisonsInEveryLocale)
{
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden)};
    // Besides case, accents and digits, the list holds two texts that differ only in punctuation,
    // some non-Latin text and an empty string, where a key and a direct comparison could drift
    // apart.
    const QString texts[] = {QStringLiteral("apple"), QStringLiteral("Apple"), QStringLiteral("APPLE pie"),
        QStringLiteral("Banana"), QStringLiteral("banana"), QStringLiteral("Folder 2"), QStringLiteral("Folder 10"),
        QStringLiteral("folder 9"), QStringLiteral("\u00E9clair"), QStringLiteral("Eclair"), QStringLiteral("zebra"),
        QStringLiteral("\u00F6l"), QStringLiteral("r-w"), QStringLiteral("r w"), QStringLiteral("\u6771\u4EAC"),
        QStringLiteral("\U0001F44D"), QString()};
    for (const QLocale &locale : locales) {
        // The comparison and key functions take no locale argument, so the locale has to be in
        // place before either is called.
        ScopedLocale pinned(locale);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_LT(Unicode::localeCompare(u"apple", u"Banana"), 0);
        EXPECT_EQ(Unicode::localeCompare(u"apple", u"APPLE"), 0);
        EXPECT_LT(Unicode::localeCompare(u"Folder 2", u"Folder 10"), 0);
        EXPECT_LT(Unicode::localeCompare(u"\u00E9clair", u"zebra"), 0);
        for (const QString &a : texts) {
            // Both keys of a pair are made under the same locale; keys from differently set up
            // collators are not comparable.
            const QCollatorSortKey aKey = Unicode::localeSortKey(a);
            // The inner loop runs over the full list again, so each pair is tried in both orders
            // and each text is compared with itself.
            for (const QString &b : texts) {
                const int byCompare = Unicode::localeCompare(a, b);
                const int byKey = aKey.compare(Unicode::localeSortKey(b));
                // Only the sign of a comparison has meaning, so both results are reduced to -1, 0
                // or 1 first: 5 becomes (1) - (0) = 1.
                EXPECT_EQ((byCompare > 0) - (byCompare < 0), (byKey > 0) - (byKey < 0))
                    << a.toStdString() << " vs " << b.toStdString();
            }
        }
    }
}

TEST(Unicode, NulRemoval)
{
    const QString plain = QStringLiteral("no nul here");
    EXPECT_FALSE(Unicode::containsNul(plain));
    EXPECT_EQ(Unicode::removingNul(plain), plain);
    // One NUL lies inside the text and one at its end. QString carries its length, so neither cuts
    // the text short.
    const QString withNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b\U0001F600") + QChar(u'\0');
    EXPECT_TRUE(Unicode::containsNul(withNul));
    EXPECT_EQ(Unicode::removingNul(withNul), QStringLiteral("ab\U0001F600"));
}

TEST(Unicode, Utf8LengthMatchesTheEncoder)
{
    // The third row sits on the edges between encoded lengths: U+00E9 and U+07FF take two bytes,
    // U+0800 and U+FFFF three, ten in total. The family emoji takes four times four bytes plus
    // three joiners of three, which is 25.
    const QString rows[] = {
        QString(),
        QStringLiteral("ascii"),
        QStringLiteral("\u00E9\u07FF\u0800\uFFFF"),
        familyZwj,
        QStringLiteral("日本語 text"),
    };
    for (const QString &text : rows) {
        SCOPED_TRACE(scalars(text));
        EXPECT_EQ(Unicode::utf8Length(text), text.toUtf8().size());
    }
    // A lone surrogate counts as the three bytes of U+FFFD, its conforming replacement (QString's
    // own encoder writes "?" instead).
    EXPECT_EQ(Unicode::utf8Length(QString(QChar(0xD800)) + QStringLiteral("x")), 4);
    // A low half without its high half costs the same: one byte for "x" and three for the
    // replacement.
    EXPECT_EQ(Unicode::utf8Length(QStringLiteral("x") + QChar(0xDC00)), 4);
}

TEST(Unicode, StrictUtf8)
{
    struct Row
    {
        QByteArray bytes;
        bool valid;
        const char *what;
    };
    // Valid and invalid rows meet at the limits: ED 9F BF is U+D7FF, while ED A0 80 would be the
    // surrogate U+D800, and F4 8F BF BF is the last code point, while F4 90 80 80 lies beyond it.
    // The overlong C0 AF would otherwise decode to "/". The NUL row gives its length of 3, because
    // a plain literal would end at the NUL.
    const Row rows[] = {
        {QByteArray(), true, "empty"},
        {"plain ascii", true, "ascii"},
        {"caf\xC3\xA9", true, "two bytes"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, "CJK"},
        {"\xF0\x9F\x98\x80", true, "emoji"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
        {"\xEF\xBF\xBF", true, "U+FFFF"},
        {"\xED\x9F\xBF", true, "U+D7FF"},
        {"\xEE\x80\x80", true, "U+E000"},
        {"\xC0\xAF", false, "overlong slash"},
        {"\xC1\xBF", false, "overlong two bytes"},
        {"\xE0\x80\xAF", false, "overlong three bytes"},
        {"\xF0\x80\x80\xAF", false, "overlong four bytes"},
        {"\xED\xA0\x80", false, "high surrogate"},
        {"\xED\xBF\xBF", false, "low surrogate"},
        {"\xED\xA0\xBD\xED\xB8\x80", false, "surrogate pair in CESU form"},
        {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
        {"\xF5\x80\x80\x80", false, "lead F5"},
        {"\xFF", false, "byte FF"},
        {"\x80", false, "stray continuation"},
        {"a\xC3", false, "truncated two bytes"},
        {"\xE6\x97", false, "truncated three bytes"},
        {"\xF0\x9F\x98", false, "truncated four bytes"},
        {"\xC3\x28", false, "bad continuation"},
        {"\xE6\x97\xA5\xE6\x9C", false, "truncated after a good character"},
        {QByteArray("a\0b", 3), true, "NUL is valid UTF-8"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Unicode::isValidUtf8(row.bytes), row.valid);
    }
}

TEST(Unicode, LoneSurrogates)
{
    // In this order the two units form U+1F600; alone, swapped or separated they are lone
    // surrogates.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    EXPECT_FALSE(Unicode::hasLoneSurrogate(QStringLiteral("ok \U0001F600")));
    EXPECT_FALSE(Unicode::hasLoneSurrogate(QString()));
    EXPECT_TRUE(Unicode::hasLoneSurrogate(QString(high)));
    EXPECT_TRUE(Unicode::hasLoneSurrogate(QString(low)));
    EXPECT_TRUE(Unicode::hasLoneSurrogate(QString(high) + QStringLiteral("a") + low));
    EXPECT_TRUE(Unicode::hasLoneSurrogate(QString(low) + high));
    // The last two units are a proper pair, so the scan must still report the first high half,
    // which is followed by another high half.
    EXPECT_TRUE(Unicode::hasLoneSurrogate(QString(high) + high + low));
}
