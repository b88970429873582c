#include "core/SnippetSearch.h"
#include "hud/HUDModel.h"
#include "hud/QuickLauncherView.h"
#include "tests/support/Eventually.h"
#include "tests/support/SnippetLibraryFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<QUuid> ids(const QList<SnippetSummary> &summaries)
{
    std::vector<QUuid> out;
    for (const SnippetSummary &s : summaries)
        out.push_back(s.id);
    return out;
}

// Keys carrying the characters of a text, sent at once (QTest's key clicks take ASCII only).
void typeInto(QLineEdit *field, const QString &text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// The panel's own model and launcher over a library large enough to rank off the GUI thread;
// the plain ranking of the same library is the reference.
class PanelRankingTest : public ::testing::Test
{
protected:
    PanelRankingTest()
        : view(model, [](const HUDCommand &) {})
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model.setSnippets(library);
        model.refreshResults();
        view.resize(720, 380);
        view.show();
        view.searchField()->setFocus();
    }

    void settled() { ASSERT_EVENTUALLY(!model.isRanking()); }

    const QList<SnippetSummary> library = generatedLibrary(10000);
    HUDModel model;
    QuickLauncherView view;
};

// Queries of every kind, as typed: one letter, a word, in-order letters, a body-only term,
// words, non-ASCII and decomposed (NFD) input.
const QStringList typedQueries = {QStringLiteral("d"), QStringLiteral("docker"), QStringLiteral("dcn"),
    QStringLiteral("zebrafish"), QStringLiteral("list docker"), QStringLiteral("/DOCK"), QStringLiteral("caf\u00e9"),
    QStringLiteral("cafe\u0301"), QStringLiteral("\u00c9t\u00e9"), QStringLiteral("\u6771"),
    QStringLiteral("nothing-matches-this")};

} // namespace

TEST_F(PanelRankingTest, ALargeLibraryRanksOffTheGuiThread)
{
    ASSERT_GE(library.size(), HUDModel::backgroundRankingSize);
    EXPECT_EQ(ids(model.results()), ids(SnippetSearch::rank(QString(), library)));
    model.setQuery(QStringLiteral("docker"));
    EXPECT_TRUE(model.isRanking());
    settled();
    EXPECT_EQ(ids(model.results()), ids(SnippetSearch::rank(QStringLiteral("docker"), library)));
}

// Every key of a query in one burst, or each key once the previous one is ranked: the same
// results, in the order of the plain ranking; a burst ranks once.
TEST_F(PanelRankingTest, TypedFastOrSlowlyTheResultsAreThoseOfThePlainRanking)
{
    for (const QString &query : typedQueries) {
        SCOPED_TRACE(query.toStdString());
        const auto expected = ids(SnippetSearch::rank(query, library));

        view.clearSearch();
        settled();
        QSignalSpy rankings(&model, &HUDModel::resultsSettled);
        typeInto(view.searchField(), query);
        ASSERT_EVENTUALLY(model.query() == query && !model.isRanking());
        EXPECT_EQ(rankings.count(), 1);
        EXPECT_EQ(ids(model.results()), expected);

        view.clearSearch();
        settled();
        for (QChar c : query) {
            typeInto(view.searchField(), QString(c));
            ASSERT_EVENTUALLY(model.query() == view.searchField()->text() && !model.isRanking());
        }
        EXPECT_EQ(model.query(), query);
        EXPECT_EQ(ids(model.results()), expected);
    }
}

// A query typed while an older one is ranked: the older results are never shown.
TEST_F(PanelRankingTest, AnOlderRankingNeverShowsForANewerQuery)
{
    const auto expected = ids(SnippetSearch::rank(QStringLiteral("zebrafish"), library));
    std::vector<std::pair<QString, std::vector<QUuid>>> shown;
    QObject::connect(
        &model, &HUDModel::resultsChanged, &model, [&] { shown.emplace_back(model.query(), ids(model.results())); });
    for (const QString &older : {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("docker")})
        model.setQuery(older);
    model.setQuery(QStringLiteral("zebrafish"));
    settled();
    ASSERT_FALSE(shown.empty());
    for (const auto &[query, results] : shown) {
        EXPECT_EQ(query, QStringLiteral("zebrafish"));
        EXPECT_EQ(results, expected);
    }
}

// Return pressed before the ranking of the last letter is shown acts on that letter's results.
TEST_F(PanelRankingTest, ACommandWaitsForTheRankingOfTheQueryAsTyped)
{
    model.setQuery(QStringLiteral("zebrafish"));
    ASSERT_TRUE(model.isRanking());
    const KeyDisposition disposition = model.command(36, 0, false);
    EXPECT_FALSE(model.isRanking());
    EXPECT_EQ(disposition, KeyDisposition::perform(HUDCommand::of(HUDCommand::Kind::insertSelected)));
    ASSERT_TRUE(model.selectedSnippet());
    EXPECT_EQ(model.selectedSnippet()->id, SnippetSearch::rank(QStringLiteral("zebrafish"), library).first().id);
}

// Saved changes reach the list while it is shown, without a keystroke.
TEST_F(PanelRankingTest, ChangesShowWithoutAKeystroke)
{
    model.setQuery(QStringLiteral("zebrafish"));
    settled();
    SnippetSummary added;
    added.id = QUuid::createUuid();
    added.title = QStringLiteral("Zebrafish feeding");
    model.applySnippetChanges({added}, {});
    settled();
    ASSERT_FALSE(model.results().isEmpty());
    EXPECT_EQ(model.results().first().id, added.id);
    QList<SnippetSummary> changed = library;
    changed.append(added);
    EXPECT_EQ(ids(model.results()), ids(SnippetSearch::rank(QStringLiteral("zebrafish"), changed)));

    model.applySnippetChanges({}, {added.id});
    settled();
    EXPECT_EQ(ids(model.results()), ids(SnippetSearch::rank(QStringLiteral("zebrafish"), library)));
}
