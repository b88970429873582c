/*
 * Drives the launcher view over a real HUDModel whose search and label functions are replaced by
 * simple ones, so that the expected rows can be read off the titles. A test loads snippets, acts
 * through the model or through widget events, and reads the outcome back from the view. Commands
 * the view issues are only recorded in `performed`, which lets a test tell a command from a change
 * the view makes by itself.
 */
#include "hud/HUDModel.h"
#include "hud/QuickLauncherView.h"
#include "tests/support/Eventually.h"
#include "tests/support/Monospaced.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Kind = HUDCommand::Kind;

// Each summary gets a fresh id, so rows with equal titles remain distinct snippets.
SnippetSummary summary(const QString &title, const QString &trigger = {}, const QString &body = QStringLiteral("b"))
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.trigger = trigger;
    s.body = body;
    return s;
}

// Labels of the fields a body asks for: every "{{word}}" but the built-ins, first appearance.
QStringList fakeLabels(const QString &body)
{
    QStringList out;
    qsizetype at = 0;
    // For "{{name}} {{email}} {{name}} {{clipboard}}" this yields name and email: the repeat and
    // the built-in are dropped. Each round resumes after the closing braces, so the loop advances
    // even on "{{}}", and an opening without a close ends the scan.
    while ((at = body.indexOf(QLatin1String("{{"), at)) >= 0) {
        const qsizetype end = body.indexOf(QLatin1String("}}"), at);
        if (end < 0)
            break;
        const QString name = body.mid(at + 2, end - at - 2);
        if (name != QLatin1String("clipboard") && !out.contains(name))
            out.append(name);
        at = end + 2;
    }
    return out;
}

class QuickLauncherViewTest : public ::testing::Test
{
protected:
    QuickLauncherViewTest()
        : model(
            [](const QString &query, const QList<SnippetSummary> &all) {
                QList<SnippetSummary> out;
                for (const auto &s : all) {
                    if (query.trimmed().isEmpty() || s.title.contains(query.trimmed(), Qt::CaseInsensitive))
                        out.append(s);
                }
                return out;
            },
            fakeLabels)
        , view(model, [this](const HUDCommand &c) { performed.append(c); })
    {
        view.resize(720, 380);
    }

    // The explicit refresh brings the results up to date with the new list before the test reads
    // any row.
    void load(QList<SnippetSummary> list)
    {
        model.setSnippets(std::move(list));
        model.refreshResults();
    }

    // An absent role or a row not offered yet comes back as an empty string, so "" in an
    // expectation means that nothing is there.
    QString rowData(int row, int role) const
    {
        return view.resultsList()->model()->index(row, 0).data(role).toString();
    }

    // The order matters: the view refers to the model and its callback appends to `performed`, so
    // both are constructed before the view and destroyed after it.
    HUDModel model;
    QList<HUDCommand> performed;
    QuickLauncherView view;
};

// Nothing is loaded, so this is the state of a view straight after construction.
TEST_F(QuickLauncherViewTest, EmptyLibrary)
{
    EXPECT_TRUE(view.isShowingEmptyState());
    EXPECT_EQ(view.emptyTitle(), "No snippets yet");
    EXPECT_EQ(view.emptyDescription(), "Save a command, prompt, or message to reuse.");
    ASSERT_EQ(view.emptyActions().size(), 1);
    EXPECT_EQ(view.emptyActions().at(0)->text(), "New snippet");
    view.emptyActions().at(0)->click();
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed.at(0), HUDCommand::of(Kind::newSnippet));
}

TEST_F(QuickLauncherViewTest, NoMatchOffersClearSearchWhichRefocusesTheField)
{
    load({summary("Docker run"), summary("Email")});
    view.show();
    view.searchField()->setFocus();
    QTest::keyClicks(view.searchField(), "zzz");
    // The keys reach the model once the field has painted them.
    ASSERT_EVENTUALLY(model.query() == "zzz");
    EXPECT_TRUE(view.isShowingEmptyState());
    EXPECT_EQ(view.emptyTitle(), "No snippets match");
    EXPECT_EQ(view.emptyDescription(), "Try a different title, keyword, tag, or phrase.");
    ASSERT_EQ(view.emptyActions().size(), 2);
    EXPECT_EQ(view.emptyActions().at(0)->text(), "Clear search");
    EXPECT_FALSE(view.clearButton()->isHidden());

    // The focus is moved away first; otherwise the check below would pass even if clearing the
    // search left the focus alone.
    view.newSnippetButton()->setFocus();
    view.emptyActions().at(0)->click();
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_TRUE(view.searchField()->text().isEmpty());
    EXPECT_FALSE(view.isShowingEmptyState());
    EXPECT_TRUE(view.clearButton()->isHidden());
    // focusWidget() names the child that has the focus within this window, so the check does not
    // depend on the window being active.
    EXPECT_EQ(view.focusWidget(), view.searchField());
    EXPECT_TRUE(performed.isEmpty());
}

TEST_F(QuickLauncherViewTest, HeaderFollowsTheQueryAsTyped)
{
    load({summary("One"), summary("Two")});
    EXPECT_EQ(view.headerTitle(), "Snippets");
    EXPECT_EQ(view.headerCount(), "2");
    // Three blanks are already a query for the title and the clear button, while the search trims
    // them and still finds both rows. Then "tw" matches "Two" alone.
    model.setQuery("   ");
    EXPECT_EQ(view.headerTitle(), "Results");
    EXPECT_EQ(view.headerCount(), "2");
    EXPECT_FALSE(view.clearButton()->isHidden());
    model.setQuery("tw");
    EXPECT_EQ(view.headerCount(), "1");
}

TEST_F(QuickLauncherViewTest, BadgesOnTheFirstNineRowsOnly)
{
    QList<SnippetSummary> list;
    // Eleven rows, 0 to 10, put both sides of the limit in the list: row 8 is the ninth and last
    // with a badge, row 9 the first without. The accessible text spells the shortcut out and
    // leaves it off where there is no badge.
    for (int i = 0; i < 11; ++i)
        list.append(summary(QStringLiteral("S%1").arg(i)));
    load(list);
    EXPECT_EQ(rowData(0, QuickLauncherView::BadgeRole), "Ctrl+1");
    EXPECT_EQ(rowData(8, QuickLauncherView::BadgeRole), "Ctrl+9");
    EXPECT_EQ(rowData(9, QuickLauncherView::BadgeRole), "");
    EXPECT_EQ(rowData(0, Qt::AccessibleTextRole), "S0, Control 1");
    EXPECT_EQ(rowData(10, Qt::AccessibleTextRole), "S10");
}

TEST_F(QuickLauncherViewTest, TitlesAreShownVerbatimAsPlainText)
{
    // Only an empty title is replaced by "Untitled"; one made of blanks is shown as it is.
    load({summary(""), summary("<img src=x> & <b>bold</b>", "/docker"), summary("   ")});
    EXPECT_EQ(rowData(0, Qt::DisplayRole), "Untitled");
    EXPECT_EQ(rowData(1, Qt::DisplayRole), "<img src=x> & <b>bold</b>");
    EXPECT_EQ(rowData(1, QuickLauncherView::TriggerRole), "/docker");
    EXPECT_EQ(rowData(2, Qt::DisplayRole), "   ");
    EXPECT_EQ(view.previewTitle(), "Untitled");
    model.setSelectedIndex(1);
    EXPECT_EQ(view.previewTitle(), "<img src=x> & <b>bold</b>");
    // A QLabel left on automatic format would render a title such as "<b>bold</b>" as markup, so
    // every label has to be set to plain text.
    for (QLabel *label : view.findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(QuickLauncherViewTest, PreviewShowsTagsFieldsAndBody)
{
    // The body repeats one label and holds the built-in, so five placeholders come down to three
    // labels, joined with commas and a final "and".
    SnippetSummary greeting = summary("Greeting", "", "Hi {{name}}, {{email}} {{name}} {{clipboard}} {{date_due}}");
    greeting.tags = {"work", "mail"};
    greeting.isMonospaced = true;
    SnippetSummary plain = summary("Plain", "", "no braces");
    load({greeting, plain});

    EXPECT_EQ(view.previewTags(), "#work  #mail");
    EXPECT_EQ(view.previewFields(), "Asks for name, email, and date_due");
    EXPECT_EQ(view.previewBody(), greeting.body);
    EXPECT_TRUE(drawsMonospaced(view.previewBodyFont()));

    model.setSelectedIndex(1);
    EXPECT_EQ(view.previewTags(), "");
    EXPECT_EQ(view.previewFields(), "");
    EXPECT_FALSE(drawsMonospaced(view.previewBodyFont()));

    // Index 5 lies past the two rows, so nothing is selected and the preview has to go blank
    // instead of keeping the last snippet.
    model.setSelectedIndex(5);
    EXPECT_EQ(view.previewTitle(), "");
    EXPECT_EQ(view.previewBody(), "");
}

TEST_F(QuickLauncherViewTest, ConjunctionOfTwoLabels)
{
    load({summary("Pair", "", "{{name}} {{email}}")});
    EXPECT_EQ(view.previewFields(), "Asks for name and email");
}

TEST_F(QuickLauncherViewTest, ClicksSelectAndADoubleClickInsertsThatRow)
{
    load({summary("One"), summary("Two"), summary("Three")});
    view.show();
    // Row rectangles are used as click positions, so the window has to be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QListView *list = view.resultsList();
    const QRect third = list->visualRect(list->model()->index(2, 0));
    ASSERT_FALSE(third.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_TRUE(performed.isEmpty());

    const QRect second = list->visualRect(list->model()->index(1, 0));
    // A real double click: a click, then the second press that arrives as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(model.selectedIndex(), 1);
    // The whole double click performs one command. That command names no row, so the selected
    // index checked above it is what tells which snippet would be inserted.
    ASSERT_EQ(performed.size(), 1);
    EXPECT_EQ(performed.at(0), HUDCommand::of(Kind::insertSelected));
}

TEST_F(QuickLauncherViewTest, PresentingAgainFocusesTheSearchField)
{
    load({summary("One")});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.newSnippetButton()->setFocusPolicy(Qt::StrongFocus);
    // With the focus on the button, the final check shows that presenting moved it back to the
    // field.
    view.newSnippetButton()->setFocus();
    model.present(HUDMode::launcher);
    EXPECT_EQ(view.focusWidget(), view.searchField());
}

TEST_F(QuickLauncherViewTest, MovingTheSelectionScrollsItIntoView)
{
    QList<SnippetSummary> list;
    for (int i = 0; i < 60; ++i)
        list.append(summary(QStringLiteral("Snippet %1").arg(i), "/t"));
    load(list);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QListView *listView = view.resultsList();
    model.setSelectedIndex(40);
    // The row has to lie wholly inside the viewport, and the wait allows for scrolling that
    // happens after the selection changes.
    EXPECT_EVENTUALLY(listView->viewport()->rect().contains(listView->visualRect(listView->model()->index(40, 0))));
}

} // namespace

// A long result list offers the rows the list can reach, and more as the selection or the
// scrolling goes there; the header counts every result.
TEST_F(QuickLauncherViewTest, ALongListOffersRowsAsTheyAreReached)
{
    QList<SnippetSummary> list;
    // Padding to four digits makes "Snippet 0" match exactly 0000 to 0999, the 1000 results
    // expected further down.
    for (int i = 0; i < 5000; ++i)
        list.append(summary(QStringLiteral("Snippet %1").arg(i, 4, 10, QLatin1Char('0'))));
    load(list);
    view.show();
    QAbstractItemModel *rows = view.resultsList()->model();
    EXPECT_EQ(view.headerCount(), "5000");
    EXPECT_LT(rows->rowCount(), 5000);

    // Selecting the last result makes the list offer every row up to it at once, with no wait
    // before the count is checked.
    model.setSelectedIndex(4999);
    ASSERT_EQ(rows->rowCount(), 5000);
    EXPECT_EQ(rowData(4999, Qt::DisplayRole), "Snippet 4999");
    EXPECT_EVENTUALLY(
        view.resultsList()->viewport()->rect().intersects(view.resultsList()->visualRect(rows->index(4999, 0))));

    // New results start again from the top.
    model.setQuery(QStringLiteral("Snippet 0"));
    EXPECT_EQ(view.headerCount(), "1000");
    EXPECT_LT(rows->rowCount(), 1000);
    // Fetches batch by batch, as a view does while scrolling, until the model has no more; the
    // last row is then the last match.
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    EXPECT_EQ(rows->rowCount(), 1000);
    EXPECT_EQ(rowData(999, Qt::DisplayRole), "Snippet 0999");
}
