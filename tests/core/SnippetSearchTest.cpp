/*
 * Pins down snippet search from three sides: the score one snippet gets for a query, the order a
 * list of snippets is ranked in, and the prepared index that must reproduce that order. The plain
 * ranking is checked against written-out titles and scores, and the index tests then use it as
 * their reference. An index answers with positions, which are turned back into snippets, and both
 * sides are compared by id because titles may repeat. Helpers in the two unnamed namespaces build
 * snippets and reduce results to lists that can be compared and printed.
 */
#include "core/SnippetSearch.h"

#include "SampleSnippets.h"
#include "tests/support/SnippetLibraryFixture.h"

#include "kit/Unicode.h"
#include "tests/support/ScopedLocale.h"

#include <QTimeZone>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// The defaulted comparison covers title and score, so a row also fails when the order is right but
// a score is off.
struct Ranked
{
    QString title;
    int score;
    bool operator==(const Ranked &) const = default;
};

// GoogleTest finds this operator through the argument's namespace and prints a readable title and
// score when a comparison fails, instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const Ranked &r)
{
    return out << r.title.toStdString() << " (" << r.score << ")";
}

// rank returns summaries without scores, so each score is asked for again through finalScore. A
// snippet that was ranked but has no score shows as -1, which no expected row contains, so a
// disagreement between the two functions fails the test.
std::vector<Ranked> rankWithScores(const QString &query, const QList<SnippetSummary> &summaries)
{
    std::vector<Ranked> out;
    for (const SnippetSummary &s : SnippetSearch::rank(query, summaries))
        out.push_back({s.title, SnippetSearch::finalScore(query, s).value_or(-1)});
    return out;
}

// Keeps the order of the list, so comparing two results checks content and order together.
std::vector<QString> titles(const QList<SnippetSummary> &summaries)
{
    std::vector<QString> out;
    for (const SnippetSummary &s : summaries)
        out.push_back(s.title);
    return out;
}

// Each call makes a new random id, so snippets with identical texts can still be told apart. Use
// count and last use stay as SnippetSummary sets them; tests that need them assign them
// afterwards.
SnippetSummary titled(
    const QString &title, const QString &trigger = {}, const QStringList &tags = {}, const QString &body = {})
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.trigger = trigger;
    s.tags = tags;
    s.body = body;
    return s;
}

// Compared for equality with the titles SampleSnippets supplies, so a sample title that changes,
// even in case or punctuation, has to change here too.
const QString docker = QStringLiteral("Docker: list containers");
const QString review = QStringLiteral("Code review prompt");
const QString git = QStringLiteral("Git commit with message");
const QString meeting = QStringLiteral("Meeting follow-up");

} // namespace

// The worked examples over the four first-run samples: each query with the titles it returns,
// best first, and their scores.
TEST(SnippetSearch, RanksTheSampleLibraryAsDocumented)
{
    struct Row
    {
        QString query;
        std::vector<Ranked> expected;
    };
    // The scores fall into bands: 1000 for a whole trigger, 900 for its start, 800 for the start
    // of the title, 700 for the start of a later title word, 600 for a tag, 200 for the body.
    // Characters found merely in order fit 400 + 99 * characters / span, rounded down. "gcm" lies
    // within the first 7 characters of the Git title, so 99 * 3 / 7 gives 42 and the score is 442;
    // "dlc" spans 14 and gets 421. An unbroken run such as "ock" reaches 499.
    const std::vector<Row> rows = {
        {QStringLiteral("docker"), {{docker, 1000}}},
        {QStringLiteral("/DOCK "), {{docker, 900}}},
        {QStringLiteral("list"), {{docker, 700}, {review, 200}}},
        {QStringLiteral("up"), {{meeting, 700}}},
        {QStringLiteral("cli"), {{docker, 600}, {git, 600}, {review, 200}}},
        {QStringLiteral("ock"), {{docker, 499}}},
        {QStringLiteral("dlc"), {{docker, 421}}},
        {QStringLiteral("gcm"), {{git, 442}}},
        {QStringLiteral("gc"), {{git, 1000}}},
        {QStringLiteral("git"), {{git, 800}}},
        {QStringLiteral("list docker"), {{docker, 700}}},
        // After the slash goes, the term is " docker", one word: only the whole term counts.
        {QStringLiteral("/ docker"), {}},
    };
    const QList<SnippetSummary> samples = SampleSnippets::summaries();
    for (const Row &row : rows)
        EXPECT_EQ(rankWithScores(row.query, samples), row.expected) << row.query.toStdString();
}

TEST(SnippetSearch, EmptyQueriesListEverythingByTitleWhenNothingWasUsed)
{
    const std::vector<QString> byTitle = {review, docker, git, meeting};
    // Each of these is empty once white space is trimmed and one leading slash dropped: " / "
    // trims to "/", which then leaves nothing. An empty term lists the library instead of matching
    // nothing.
    for (const QString &query : {QString(), QStringLiteral("  \t\n"), QStringLiteral("/"), QStringLiteral(" / ")})
        EXPECT_EQ(titles(SnippetSearch::rank(query, SampleSnippets::summaries())), byTitle) << query.toStdString();
    // An empty library gives an empty result for a real term and also for the empty one that would
    // list everything.
    EXPECT_TRUE(SnippetSearch::rank(QStringLiteral("docker"), {}).isEmpty());
    EXPECT_TRUE(SnippetSearch::rank(QString(), {}).isEmpty());
}

TEST(SnippetSearch, EmptyQueryPutsRecentUseFirstAndIgnoresUseCount)
{
    // Fixed times in UTC keep the order independent of the machine's clock and time zone.
    const QDateTime early(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    const QDateTime late(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
    QList<SnippetSummary> list
        = {titled("never used"), titled("b early"), titled("late"), titled("a early"), titled("Also never")};
    // Fifty uses without a last-used time: if the count mattered here, this snippet would move
    // ahead of "Also never".
    list[0].useCount = 50;
    list[1].lastUsedAt = early;
    list[2].lastUsedAt = late;
    list[3].lastUsedAt = early;
    // The two snippets used at the same early time fall back to their titles, so "a early" comes
    // first although it stands after "b early" in the input.
    EXPECT_EQ(titles(SnippetSearch::rank(QString(), list)),
        (std::vector<QString> {"late", "a early", "b early", "Also never", "never used"}));
}

TEST(SnippetSearch, CombinesWordScoresWithTheWholeQuery)
{
    const SnippetSummary s = titled("Alpha beta", {}, {}, "gamma");
    struct Row
    {
        const char *query;
        // No value means that the snippet does not match at all, which is different from a low
        // score.
        std::optional<int> expected;
    };
    // The result is the better of two figures: the score of the whole query, and the smallest
    // score among its words, which counts only if every word has one. For "alpha be" the words
    // score 800 and 700, so their figure is 700, and the whole query wins with 800. For "alpha
    // gamma" the words score 800 and 200, the whole query finds nothing, and 200 remains.
    const Row rows[] = {
        {"alpha be", 800}, // the whole form (title prefix) beats the smallest word score (700)
        {"beta alpha", 700}, // the whole form scores nothing; the smaller word score wins
        {"alpha gamma", 200}, {"alpha delta", std::nullopt}, // one word without a score: the whole form decides
        {"alpha\tbeta", 700}, // any white space separates words
    };
    for (const Row &row : rows)
        EXPECT_EQ(SnippetSearch::finalScore(row.query, s), row.expected) << row.query;
}

TEST(SnippetSearch, EdgesOfTriggersAndInOrderCharacters)
{
    struct Row
    {
        SnippetSummary summary;
        const char *query;
        std::optional<int> expected;
    };
    // "//zip" loses one slash on each side. The trigger becomes "/zip", which the query "zip"
    // neither equals nor begins, while the query "//zip" becomes "/zip" as well and matches the
    // whole trigger. In the long row, a, 300 spaces and b span 302 characters, where 99 * 2 / 302
    // rounds down to 0; the expected 401 shows that an in-order match still adds at least 1 to the
    // 400.
    const Row rows[] = {
        {titled("Zed", "/"), "z", 800}, // a trigger of "/" alone is empty
        {titled("Zed", ""), "zed", 800},
        {titled("Zed", " \t/Zip \n"), "zip", 1000}, // trimmed, lower-cased, one slash removed
        {titled("Zed", "//zip"), "zip", std::nullopt}, // only one slash goes
        {titled("Zed", "//zip"), "//zip", 1000}, // ...and only one from the query too
        {titled("abc"), "ca", std::nullopt}, // out of order
        {titled("abc"), "abd", std::nullopt}, // not all characters
        {titled("a" + QString(300, ' ') + "b"), "ab", 401}, // a very long span still scores
        {titled("x-ray, ok"), "ok", 700}, {titled("--"), "-", 800}, {titled("Notes", {}, {"Work"}), "wor", 600},
        {titled("Notes", {}, {" work"}), "wor", std::nullopt}, // tags are not trimmed
    };
    for (const Row &row : rows)
        EXPECT_EQ(SnippetSearch::finalScore(row.query, row.summary), row.expected)
            << row.summary.title.toStdString() << " / " << row.query;
}

TEST(SnippetSearch, TiesGoToUseCountThenTitleThenInputOrder)
{
    // All five titles start with "beta" in some case and score 800 alike, so only the tie rules
    // can separate them.
    QList<SnippetSummary> list
        = {titled("beta one"), titled("Beta two"), titled("beta three"), titled("BETA ONE"), titled("beta one")};
    // The higher use count lifts this snippet over "beta one", whose title sorts before it.
    list[2].useCount = 3;
    // "BETA ONE" and "beta one" differ only in case: equal titles keep their input order.
    list[4].id = QUuid::createUuid();
    const QList<SnippetSummary> ranked = SnippetSearch::rank("beta", list);
    // Stops the test on a wrong size, because the lines below index up to 4.
    ASSERT_EQ(ranked.size(), 5);
    EXPECT_EQ(ranked[0].title, "beta three");
    EXPECT_EQ(ranked[1].id, list[0].id);
    EXPECT_EQ(ranked[2].id, list[3].id);
    EXPECT_EQ(ranked[3].id, list[4].id);
    EXPECT_EQ(ranked[4].title, "Beta two");

    // Exchanging the two spellings shows that position decides and not case: the capitals now
    // stand first in the input and must come first in the result.
    std::swap(list[0], list[3]);
    const QList<SnippetSummary> swapped = SnippetSearch::rank("beta", list);
    EXPECT_EQ(swapped[1].id, list[0].id);
    EXPECT_EQ(swapped[2].id, list[3].id);
}

// Characters are whole user-perceived characters compared under canonical equivalence, after
// full lower-casing and with no other folding.
TEST(SnippetSearch, ComparesWholeCharactersUnderCanonicalEquivalence)
{
    struct Row
    {
        const char *what;
        SnippetSummary summary;
        QString query;
        std::optional<int> expected;
    };
    // The accent is a code point of its own here, so the text has 10 UTF-16 units but 9
    // characters. Matches and spans are counted in characters.
    const QString decomposedCafe = QStringLiteral("Cafe\u0301 menu");
    const Row rows[] = {
        {"decomposed title, composed query", titled(decomposedCafe), QStringLiteral("caf\u00e9"), 800},
        {"composed title, decomposed query", titled(QStringLiteral("Caf\u00e9 menu")), QStringLiteral("cafe\u0301"),
            800},
        {"no diacritic folding", titled(decomposedCafe), QStringLiteral("cafe"), 456},
        {"a base letter never matches inside a combined one", titled(QStringLiteral("cafe\u0301")), QStringLiteral("e"),
            std::nullopt},
        {"a mark alone is not the combined character", titled(QStringLiteral("caf\u00e9")), QStringLiteral("\u0301"),
            std::nullopt},
        {"body under canonical equivalence", titled("x", {}, {}, QStringLiteral("cre\u0300me bru\u0302le\u0301e")),
            QStringLiteral("cr\u00e8me"), 200},
        {"body needs whole characters", titled("x", {}, {}, QStringLiteral("q\u0301x")), QStringLiteral("q"),
            std::nullopt},
        {"trigger under canonical equivalence", titled("x", QStringLiteral("/cafe\u0301")), QStringLiteral("CAF\u00c9"),
            1000},
        {"tag under canonical equivalence", titled("x", {}, {QStringLiteral("re\u0301sume\u0301")}),
            QStringLiteral("r\u00e9s"), 600},
        {"an emoji with a skin tone is one character", titled(QStringLiteral("Ship it \U0001F44D\U0001F3FD")),
            QStringLiteral("\U0001F44D"), std::nullopt},
        {"the whole emoji matches", titled(QStringLiteral("Ship it \U0001F44D\U0001F3FD")),
            QStringLiteral("\U0001F44D\U0001F3FD"), 499},
        {"a family sequence is one character",
            titled("x", {}, {}, QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 trip")),
            QStringLiteral("\U0001F468"), std::nullopt},
        {"flags pair up", titled("x", {}, {}, QStringLiteral("\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8")),
            QStringLiteral("\U0001F1F5\U0001F1FA"), std::nullopt},
        {"CJK title word", titled(QStringLiteral("\u6771\u4eac \u65c5\u884c\u30e1\u30e2")),
            QStringLiteral("\u65c5\u884c"), 700},
        {"CJK title prefix", titled(QStringLiteral("\u6771\u4eac \u65c5\u884c")), QStringLiteral("\u6771"), 800},
        {"CJK in order", titled(QStringLiteral("\u6771\u4eac \u65c5\u884c")), QStringLiteral("\u6771\u884c"), 439},
        {"Turkish dotted capital I lower-cases to i with a dot", titled(QStringLiteral("\u0130stanbul")),
            QStringLiteral("istanbul"), std::nullopt},
        {"Turkish dotted capital I in the query too", titled(QStringLiteral("\u0130stanbul")),
            QStringLiteral("\u0130STANBUL"), 800},
        {"dotless i is its own letter", titled(QStringLiteral("Iris")), QStringLiteral("\u0131ris"), std::nullopt},
        {"capital I lower-cases to i whatever the locale", titled(QStringLiteral("iris")), QStringLiteral("IRIS"), 800},
        {"full lower-casing of the capital sharp s", titled(QStringLiteral("Stra\u00dfe")),
            QStringLiteral("STRA\u1E9EE"), 800},
        {"Kelvin sign lower-cases to k", titled(QStringLiteral("\u212Aelvin scale")), QStringLiteral("kel"), 800},
        {"a lone surrogate is a character of its own",
            titled(QStringView(u"a\xD800"
                               u"b")
                       .toString()),
            QStringLiteral("b"), 700},
        {"letter numbers make words", titled(QStringLiteral("Chapter \u2163 notes")), QStringLiteral("\u2173"), 700},
    };
    for (const Row &row : rows)
        EXPECT_EQ(SnippetSearch::finalScore(row.query, row.summary), row.expected) << row.what;
}

TEST(SnippetSearch, NeverChangesItsArgument)
{
    const QList<SnippetSummary> samples = SampleSnippets::summaries();
    const QList<SnippetSummary> copy = samples;
    (void)SnippetSearch::rank(QStringLiteral("cli"), samples);
    EXPECT_EQ(samples, copy);
}

// Long runs of equal scores are ordered through collation keys, short ones by comparing titles;
// both must give the order of the locale comparison, and keep equal titles in input order.
TEST(SnippetSearch, LongRunsOfTiesFollowTheLocaleOrder)
{
    // The stems all begin with r or R, so the query "r" scores each of them 800 and the whole list
    // is one run of ties. They mix case, accents, digits, punctuation, CJK and an emoji, where
    // code point order and locale order can part.
    const QStringList stems = {"report", "Report", "r\u00e9sum\u00e9", "Resume", "rank 10", "rank 9", "r-w", "r w",
        "Red", "ruby", "RUBY", "r\u00f6ntgen", "Rz", "r\u6771", "r\U0001F44D", "rapid"};
    QList<SnippetSummary> list;
    // Three copies of 16 stems give 48 snippets. Copies of a title stand 16 places apart with
    // different ids, so a ranking that reorders equal titles is noticed.
    for (int copy = 0; copy < 3; ++copy) {
        for (const QString &stem : stems)
            list.append(titled(stem));
    }
    // The C locale of a service or a bare shell too: there Qt's own collator gave case-sensitive
    // keys beside case-insensitive comparisons.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // An expected score of 0 marks the empty query, for which the loop checks the order alone.
    const std::tuple<QLocale, QString, int> rows[]
        = {{QLocale::c(), "r", 800}, {QLocale::c(), QString(), 0}, {english, "r", 800}, {english, QString(), 0}};
    for (const auto &[locale, query, expectedScore] : rows) {
        // Declared ahead of the reference sort and the ranking and alive until the iteration ends,
        // since both must order titles under the same locale.
        ScopedLocale pinned(locale);
        SCOPED_TRACE(locale.name().toStdString() + " query " + query.toStdString());
        std::vector<QString> expected;
        QList<SnippetSummary> reference = list;
        // The sort has to be stable: keeping input order is the last tie rule, and a plain sort
        // could shuffle the three copies of a title and spoil the reference.
        std::stable_sort(reference.begin(), reference.end(), [](const SnippetSummary &a, const SnippetSummary &b) {
            return Unicode::localeCompare(a.title, b.title) < 0;
        });
        const QList<SnippetSummary> ranked = SnippetSearch::rank(query, list);
        ASSERT_EQ(ranked.size(), reference.size());
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            // Titles occur three times each, so only the id shows which copy stands here.
            EXPECT_EQ(ranked[i].id, reference[i].id) << i << " " << ranked[i].title.toStdString();
            if (expectedScore) {
                EXPECT_EQ(SnippetSearch::finalScore(query, ranked[i]), expectedScore);
            }
        }
    }
}

namespace {

// A ranking through the index yields positions, best first. Each is looked up in the same index
// that produced it, and the order is kept.
QList<SnippetSummary> summariesAt(const SnippetSearch::Index &index, const std::vector<qsizetype> &positions)
{
    QList<SnippetSummary> out;
    for (qsizetype p : positions)
        out.append(index.at(p));
    return out;
}

// Two snippets may share a title, so results are compared by id, in order.
std::vector<QUuid> ids(const QList<SnippetSummary> &summaries)
{
    std::vector<QUuid> out;
    for (const SnippetSummary &s : summaries)
        out.push_back(s.id);
    return out;
}

// Queries of every kind the ranking tells apart.
const QStringList indexQueries = {QString(), QStringLiteral("   "), QStringLiteral("/"), QStringLiteral("d"),
    QStringLiteral("E"), QStringLiteral("docker"), QStringLiteral("/DOCK "), QStringLiteral("docker notes"),
    QStringLiteral("dcn"), QStringLiteral("gcm"), QStringLiteral("zebrafish"), QStringLiteral("list docker"),
    QStringLiteral("docker zebrafish"), QStringLiteral("/ docker"), QStringLiteral("caf\u00e9"),
    QStringLiteral("cafe\u0301"), QStringLiteral("\u00c9T\u00c9"), QStringLiteral("\u6771"),
    QStringLiteral("\U0001F44D"), QStringLiteral("STRASSE"), QStringLiteral("i\u0307zmir"), QStringLiteral("s\r\nm"),
    QStringLiteral("nothing-matches-this")};

} // namespace

// The panel ranks a prepared index: over a large library its results, in order, are the plain
// ranking's for every kind of query.
TEST(SnippetSearchIndex, RanksLikeThePlainRanking)
{
    // Titles are ordered by locale, so the default is set before the index is built and both
    // rankings work under it. The setting applies to the whole process and outlasts this test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QList<SnippetSummary> library = generatedLibrary(10000);
    const SnippetSearch::Index index(library);
    for (const QString &query : indexQueries) {
        SCOPED_TRACE(query.toStdString());
        const auto positions = index.rank(query);
        // No cancel callback is passed, so the ranking is expected to finish; stopping here also
        // protects the dereference below.
        ASSERT_TRUE(positions);
        EXPECT_EQ(ids(summariesAt(index, *positions)), ids(SnippetSearch::rank(query, library)));
    }
}

// Typing on narrows the candidates to the previous matches: the results stay those of a full
// ranking, and a query that does not continue the previous one (or leaves ASCII) ranks anew.
TEST(SnippetSearchIndex, ANarrowingQueryRanksOnlyThePreviousMatches)
{
    const QList<SnippetSummary> library = generatedLibrary(3000, 7);
    const SnippetSearch::Index index(library);
    // Each chain is one user typing on. Besides added letters they cover a trailing space, the
    // start of a second word and a leading slash.
    const std::vector<QStringList> chains = {
        {"d", "do", "doc", "dock", "docker", "docker ", "docker n"},
        {"l", "li", "lis", "list", "list d", "list do"},
        {"/", "/g", "/gi", "/git"},
        {"z", "ze", "zebrafish"},
    };
    for (const QStringList &chain : chains) {
        std::vector<qsizetype> previous;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            SCOPED_TRACE(chain[i].toStdString());
            const bool narrows = i > 0 && SnippetSearch::Index::narrows(chain[i], chain[i - 1]);
            // A lone "/" is an empty term that lists the library, so "/g" after it ranks anew. The
            // other steps in these chains narrow.
            EXPECT_EQ(narrows, i > 0 && chain[i - 1] != QStringLiteral("/"));
            // Matches come back best first, while the candidates are handed over by ascending
            // position, so a copy is sorted first.
            std::vector<qsizetype> within = previous;
            std::sort(within.begin(), within.end());
            // A null candidate list ranks the whole index.
            const auto positions = index.rank(chain[i], narrows ? &within : nullptr);
            ASSERT_TRUE(positions);
            EXPECT_EQ(ids(summariesAt(index, *positions)), ids(SnippetSearch::rank(chain[i], library)));
            // Each step starts from the result of the one before, so a snippet wrongly dropped
            // early would be missing from the later steps as well.
            previous = *positions;
        }
    }
    EXPECT_FALSE(SnippetSearch::Index::narrows(QStringLiteral("caf\u00e9"), QStringLiteral("caf")));
    // The query begins with the same letters, yet the mark turns the last e into another
    // character. A title "café" matches the longer query but not "cafe", so narrowing would lose
    // it.
    EXPECT_FALSE(SnippetSearch::Index::narrows(QStringLiteral("cafe\u0301"), QStringLiteral("cafe")));
    // The space after "d" is trimmed away, so "do" continues it.
    EXPECT_TRUE(SnippetSearch::Index::narrows(QStringLiteral("do"), QStringLiteral("d ")));
    EXPECT_FALSE(SnippetSearch::Index::narrows(QStringLiteral("od"), QStringLiteral("d")));
    // Going back to a shorter query can bring in snippets that the longer one had excluded.
    EXPECT_FALSE(SnippetSearch::Index::narrows(QStringLiteral("d"), QStringLiteral("do")));
}

// Changes applied to an index give the index of the changed library: edited snippets keep their
// place, new ones come last, removed ones go.
TEST(SnippetSearchIndex, UpdatedIndexIsTheIndexOfTheChangedLibrary)
{
    QList<SnippetSummary> library = generatedLibrary(500, 3);
    const SnippetSearch::Index before(library);
    QList<SnippetSummary> changed;
    // The copy keeps its id, which marks it as an edit of entry 10; the snippet made by titled
    // below has a new id and counts as an addition.
    SnippetSummary edited = library[10];
    edited.title = QStringLiteral("Zebrafish handbook");
    edited.useCount = 99;
    edited.lastUsedAt = QDateTime(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
    changed.append(edited);
    SnippetSummary added
        = titled(QStringLiteral("Docker notes"), QStringLiteral("/zz"), {}, QStringLiteral("zebrafish"));
    changed.append(added);
    // Read before the library is altered below, while 3 and 400 still name the original entries.
    const QList<QUuid> removed = {library[3].id, library[400].id};

    const SnippetSearch::Index after = before.updated(changed, removed);
    library[10] = edited;
    library.append(added);
    // 400 goes before 3, because removing 3 first would shift that entry to 399. The library ends
    // with 500 + 1 - 2 = 499 snippets.
    library.removeAt(400);
    library.removeAt(3);
    // The stored order is checked ahead of the rankings, since their last tie rule rests on it.
    EXPECT_EQ(ids(after.summaries()), ids(library));
    // "zebrafish" finds the edited title and the added body, "docker notes" the added title, and
    // the empty query depends on the edited last use.
    for (const QString &query :
        {QString(), QStringLiteral("zebrafish"), QStringLiteral("docker notes"), QStringLiteral("z")}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(ids(summariesAt(after, *after.rank(query))), ids(SnippetSearch::rank(query, library)));
    }
    // The earlier version is untouched, for a ranking still reading it.
    EXPECT_EQ(before.size(), 500);
    // Equal arguments generate equal titles, so this reads the title that entry 10 had before the
    // edit.
    EXPECT_EQ(before.at(10).title, generatedLibrary(500, 3)[10].title);
}

// The index reads ASCII texts as written, in lower case: capitals in triggers, titles, words and
// tags score as the plain ranking's folded copies do.
TEST(SnippetSearchIndex, RanksCapitalsLikeThePlainRanking)
{
    // For "abc" several kinds of match compete: "/ABC" is the whole trigger (1000), "/abcd" starts
    // with it (900) and the title "ABCD" does too (800). "zip" is also spread in order over the
    // capitals of "Zebra Inside Pages", and one title with an accent stands among the ASCII ones.
    const QList<SnippetSummary> library = {titled("Zed", " \t/Zip \n"), titled("ZIP Notes"), titled("Notes", "/ZIPPED"),
        titled("X-Ray, OK"), titled("Notes", {}, {"Work", "CLI"}), titled("OK Computer", {}, {}, "Zip the FILES\r\nOK"),
        titled("Zebra Inside Pages"), titled(QStringLiteral("Caf\u00e9 ZIP")), titled("zip"), titled("Abc", "/ABC"),
        titled("alphabet", "/abcd"), titled("ABCD")};
    const SnippetSearch::Index index(library);
    // "e\r\no" contains white space, so it is also searched as the words "e" and "o". "zp" skips a
    // letter and relies on matching in order.
    for (const char *query : {"zip", "ZIP", "/zip", "zipped", "z", "ok", "ray", "x-r", "wor", "cli", "files", "e\r\no",
             "zp", "zip notes", "abc", "ABCD", "b", "nothing"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(ids(summariesAt(index, *index.rank(QString::fromUtf8(query)))),
            ids(SnippetSearch::rank(QString::fromUtf8(query), library)));
    }
}

// A few changes place the new titles among the kept ones: a title equal to a kept one (in the
// collation's terms) ties with it, and the ties fall to positions as in a fresh ranking.
TEST(SnippetSearchIndex, ChangedTitlesTakeTheirPlaceAmongTheKeptOnes)
{
    QList<SnippetSummary> library = generatedLibrary(500, 3);
    const SnippetSearch::Index before(library);
    QList<SnippetSummary> changed;
    SnippetSummary sameTitle = library[20];
    // The new id makes this an addition and not an edit of entry 20. Use count and last use are
    // copied along, so under an empty query only the position is left to separate the two, and
    // entry 20 comes first.
    sameTitle.id = QUuid::createUuid();
    sameTitle.title = sameTitle.title.toUpper();
    changed.append(sameTitle);
    SnippetSummary edited = library[30];
    // With title, use count and last use taken from entry 40, an empty query ties the two, and
    // entry 30 must come out ahead by position.
    edited.title = library[40].title;
    edited.useCount = library[40].useCount;
    edited.lastUsedAt = library[40].lastUsedAt;
    changed.append(edited);
    SnippetSummary first = library[50];
    first.title = QStringLiteral("!");
    changed.append(first);
    changed.append(titled(QStringLiteral("\u00dcber alles"), {}, {}, QStringLiteral("zebrafish")));
    changed.append(titled(QStringLiteral("\uffff last"), {}, {}, QStringLiteral("zebrafish")));

    // Removing entry 41 shifts each later position by one in the same step that places the new
    // titles.
    const SnippetSearch::Index after = before.updated(changed, {library[41].id});
    library.append(sameTitle);
    library[30] = edited;
    library[50] = first;
    library.append(changed[3]);
    library.append(changed[4]);
    // Removed last, because doing it earlier would shift entry 50 to 49. The three additions
    // follow the order of changed, giving 500 + 3 - 1 = 502 snippets.
    library.removeAt(41);
    EXPECT_EQ(ids(after.summaries()), ids(library));
    // An index built from scratch is a second reference, so the updated one is held to both the
    // plain ranking and a fresh index.
    const SnippetSearch::Index fresh(library);
    for (const QString &query : {QString(), QStringLiteral("e"), QStringLiteral("zebrafish")}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(ids(summariesAt(after, *after.rank(query))), ids(SnippetSearch::rank(query, library)));
        EXPECT_EQ(ids(summariesAt(after, *after.rank(query))), ids(summariesAt(fresh, *fresh.rank(query))));
    }
}

TEST(SnippetSearchIndex, ACancelledRankingAnswersNothing)
{
    const SnippetSearch::Index index(generatedLibrary(2000, 5));
    // The callback answers whether to stop. True leaves no result at all, which differs from a
    // result holding no positions; false lets the same ranking finish.
    EXPECT_FALSE(index.rank(QStringLiteral("d"), nullptr, [] { return true; }));
    EXPECT_TRUE(index.rank(QStringLiteral("d"), nullptr, [] { return false; }));
}
