/*
 * Drives the library window through its real widgets and its state object, then checks the rows,
 * labels, menus and the database text behind them. Seed rows are inserted and committed through
 * the fixture, and the first use of a window helper builds the window over them. Later changes
 * come from widgets, from the window state, from the request object or straight from the library.
 * Results that arrive through the event loop are awaited with EXPECT_EVENTUALLY, while a plain
 * EXPECT demands that the effect is there when the call returns. Sheets, the export path and one
 * editor are replaced by factories or callbacks, so no test waits for a person.
 */
#include "LibraryFixture.h"

#include "core/AppSettings.h"
#include "library/LibrarySidebarModel.h"
#include "library/LibrarySidebarView.h"
#include "library/LibraryWindowView.h"
#include "library/SnippetListModel.h"
#include "library/SnippetListView.h"
#include "tests/support/Eventually.h"
#include "widgets/SnippetRowDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The window over a real store, shown offscreen.
class LibraryWindowViewTest : public LibraryFixture
{
protected:
    // The window was built on the fixture's library by reference and on its request object by
    // pointer, so it has to go first. Left to the destructor, it would still be alive while the
    // base TearDown runs.
    void TearDown() override
    {
        m_window.reset();
        LibraryFixture::TearDown();
    }
    // Builds the window on the first call and returns the same one afterwards. The helpers below
    // go through here, so even rows() or shown() can be what creates and shows it. Data committed
    // before that call is present from the start; data committed later has to reach the window as
    // an update. A test that needs other constructor arguments must fill m_window itself before
    // using a helper.
    LibraryWindowView &window()
    {
        if (!m_window) {
            m_window = std::make_unique<LibraryWindowView>(*m_library, &m_requests, nullptr);
            m_window->show();
        }
        return *m_window;
    }
    // The window's own state.
    LibraryWindowState &shown() { return window().state(); }
    QListView *list() { return window().snippetList()->listView(); }
    SnippetListModel *rows() { return window().snippetList()->listModel(); }
    // Reads the display text in row order, so a comparison checks the sorting as well as the
    // content.
    QStringList rowTitles()
    {
        QStringList titles;
        for (int row = 0; row < rows()->rowCount(); ++row)
            titles.append(rows()->index(row).data().toString());
        return titles;
    }
    QLabel *heading()
    {
        // The heading is the list column's first label.
        return window().snippetList()->findChildren<QLabel *>().value(0);
    }

    std::unique_ptr<LibraryWindowView> m_window;
};

TEST_F(LibraryWindowViewTest, ANewSnippetRequestOpensItInTheEditorOnce)
{
    // Set before the window exists, so the window has to pick up a request that was already
    // waiting, not just react to a change.
    m_requests.setPendingNewSnippet(true);
    window();
    EXPECT_FALSE(m_requests.pendingNewSnippet());
    ASSERT_TRUE(window().editor());
    EXPECT_TRUE(window().editor()->isVisible());
    EXPECT_EQ(rowTitles(), QStringList {"New Snippet"});
    EXPECT_TRUE(list()->selectionModel()->isSelected(rows()->index(0)));
    // One stored row shows that the request was carried out once, although window() has been
    // called several times since, and that the new snippet reached the database.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet")).toInt(), 1);
}

TEST_F(LibraryWindowViewTest, TheListFollowsSearchesAndPushesWithoutAReset)
{
    for (const char *title : {"alpha", "beta", "gamma"})
        snippet(title);
    commit();
    // Calling rows() here builds the window, so the first filling of the list is not counted. A
    // reset would make the view drop its selection and scroll position, which is why the count
    // must stay at 0.
    QSignalSpy resets(rows(), &QAbstractItemModel::modelReset);
    shown().setSelectedSnippetId(shown().visibleSnippets().at(1)->uuid());

    // Only "gamma" matches, so the selected "beta" loses its row. The state still holds its id,
    // and clearing the search selects row 1 again without a new choice.
    window().searchField()->setText(QStringLiteral("gam"));
    EXPECT_EQ(rowTitles(), QStringList {"gamma"});
    EXPECT_TRUE(list()->selectionModel()->selectedIndexes().isEmpty()) << "the hidden selection shows no row";
    window().searchField()->clear();
    EXPECT_EQ(rowTitles(), (QStringList {"alpha", "beta", "gamma"}));
    ASSERT_EQ(list()->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(list()->selectionModel()->selectedIndexes().first().row(), 1);

    // A re-sort keeps the selection on the same snippet.
    Snippet *beta = shown().selectedSnippet();
    // As "zeta" the snippet sorts behind "gamma", so the selected row moves from 1 to 2 while the
    // selected object stays the same.
    beta->setTitle(QStringLiteral("zeta"));
    shown().saveChanges();
    EXPECT_EVENTUALLY(rowTitles() == (QStringList {"alpha", "gamma", "zeta"}));
    ASSERT_EQ(list()->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(list()->selectionModel()->selectedIndexes().first().row(), 2);

    // Stored through the library and not through the window's state, so the list has to learn of
    // it by itself. The content "delta" becomes the title and sorts between "alpha" and "gamma".
    InboxPayload payload;
    payload.id = QUuid::createUuid();
    payload.createdAt = m_clock.now();
    payload.content = QStringLiteral("delta");
    ASSERT_TRUE(m_library->storePushedSnippet(payload).hasValue());
    EXPECT_EVENTUALLY(rowTitles() == (QStringList {"alpha", "delta", "gamma", "zeta"}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(shown().selectedSnippet(), beta);
}

// A search that keeps rows apart from each other takes the others away in one change of the
// layout, and clearing it brings them back the same way: what points at a row goes with it.
TEST_F(LibraryWindowViewTest, ASearchThatGoesInManyRunsKeepsPersistentIndexesAndTheSelection)
{
    for (const char *title : {"alpha deploy", "bravo", "charlie deploy", "delta", "echo deploy"})
        snippet(title);
    commit();
    ASSERT_EQ(rowTitles(), (QStringList {"alpha deploy", "bravo", "charlie deploy", "delta", "echo deploy"}));
    QSignalSpy resets(rows(), &QAbstractItemModel::modelReset);
    Snippet *charlie = shown().visibleSnippets().at(2);
    Snippet *echo = shown().visibleSnippets().at(4);
    shown().setSelectedSnippetId(charlie->uuid());
    // Persistent indexes follow a row only if the model reports its changes properly. The search
    // for "deploy" leaves alpha, charlie and echo, so charlie goes from row 2 to 1 and echo from 4
    // to 2, while bravo's index must become invalid instead of sliding onto a neighbour.
    const QPersistentModelIndex onCharlie(rows()->index(2));
    const QPersistentModelIndex onEcho(rows()->index(4));
    const QPersistentModelIndex onBravo(rows()->index(1));
    // Returns the whole selection as row numbers, so a wrongly added row fails the comparison just
    // as a lost one does.
    const auto selectedRows = [this] {
        QList<int> selected;
        for (const QModelIndex &index : list()->selectionModel()->selectedIndexes())
            selected.append(index.row());
        return selected;
    };

    window().searchField()->setText(QStringLiteral("deploy"));
    ASSERT_EQ(rows()->rowCount(), 3);
    EXPECT_FALSE(onBravo.isValid()) << "a row that went leaves no index on another snippet";
    ASSERT_TRUE(onCharlie.isValid());
    ASSERT_TRUE(onEcho.isValid());
    EXPECT_EQ(onCharlie.data(SnippetListModel::UuidRole).toUuid(), charlie->uuid());
    EXPECT_EQ(onEcho.data(SnippetListModel::UuidRole).toUuid(), echo->uuid());
    EXPECT_EQ(selectedRows(), QList<int> {rows()->rowOf(charlie->uuid())});
    // The current index is kept apart from the selection in Qt, so it needs its own check;
    // keyboard movement starts from it.
    EXPECT_EQ(list()->currentIndex(), QModelIndex(onCharlie));

    window().searchField()->clear();
    EXPECT_EQ(rowTitles(), (QStringList {"alpha deploy", "bravo", "charlie deploy", "delta", "echo deploy"}));
    EXPECT_EQ(onCharlie.row(), 2);
    EXPECT_EQ(onEcho.row(), 4);
    EXPECT_EQ(selectedRows(), QList<int> {2});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(shown().selectedSnippet(), charlie);
}

TEST_F(LibraryWindowViewTest, ARightClickLeavesTheSelection)
{
    for (const char *title : {"one", "two"})
        snippet(title);
    commit();
    shown().setSelectedSnippetId(shown().visibleSnippets().first()->uuid());
    window();
    // Whatever menu the click opens is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Started before the click because a menu may run its own event loop inside it. Code after the
    // click would then not run until the menu had closed, while a repeating timer still fires
    // within that loop.
    closer.start(10);
    const QRect second = list()->visualRect(rows()->index(1));
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_EQ(shown().selectedSnippet()->title(), QStringLiteral("one"));
    EXPECT_TRUE(list()->selectionModel()->isSelected(rows()->index(0)));
}

// Each entry of a row's context menu acts on the row clicked, not on the selected one.
TEST_F(LibraryWindowViewTest, TheContextMenuActsOnTheClickedRow)
{
    // A null submenu means the entry sits in the menu itself; "Archive" is the folder's name
    // inside "Move to folder". The order matters for the final check: the copy is made while "two"
    // has no folder, then "two" is moved, and the deletion comes last.
    const struct
    {
        const char *entry;
        const char *submenu;
    } entries[] = {{"Duplicate", nullptr}, {"Archive", "Move to folder"}, {"Delete", nullptr}};
    folder(QStringLiteral("Archive"));
    Snippet *one = snippet(QStringLiteral("one"));
    Snippet *two = snippet(QStringLiteral("two"), nullptr, 1);
    commit();
    window();
    for (const auto &row : entries) {
        SCOPED_TRACE(row.entry);
        // Selected anew in each round, so the clicked row and the selected row are different
        // snippets.
        shown().setSelectedSnippetId(one->uuid());
        bool chosen = false;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            // The cast gives null while no menu is open, and the tick then does nothing; the timer
            // tries again 10 ms later.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QList<QAction *> actions = menu->actions();
            // A named submenu replaces the list to search. If it is not found, the top entries
            // stay in the list, nothing matches, and chosen remains false.
            if (row.submenu) {
                for (QAction *action : menu->actions())
                    if (action->text() == QLatin1String(row.submenu))
                        actions = action->menu()->actions();
            }
            for (QAction *action : actions) {
                if (action->text() == QLatin1String(row.entry) && action->isEnabled()) {
                    action->trigger();
                    chosen = true;
                }
            }
            menu->close();
        });
        chooser.start(10);
        // Looked up in each round, because the duplicate adds a row and may shift the others.
        const int clicked = int(shown().visibleSnippets().indexOf(two));
        const QRect rect = list()->visualRect(rows()->index(clicked));
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, rect.center(), list()->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list()->viewport(), &event);
        // Read as soon as sendEvent returns, so the menu must have opened, run and closed within
        // the event.
        EXPECT_TRUE(chosen);
    }
    // The folder name follows the slash, so "two Copy/" is a copy without a folder. Sorting makes
    // the result independent of the list's order; a space sorts before a slash, which puts the
    // copy ahead of "two/Archive".
    QStringList titles;
    for (const Snippet *each : shown().visibleSnippets())
        titles << each->title() + QLatin1Char('/') + (each->folder() ? each->folder()->name() : QString());
    titles.sort();
    EXPECT_EQ(titles, (QStringList {"one/", "two Copy/", "two/Archive"}));
    // Delete merely marks the snippet as pending, which is why "two" is still among the titles
    // above.
    EXPECT_EQ(shown().snippetPendingDeletion(), two);
}

TEST_F(LibraryWindowViewTest, ADropIsReportedAsIdsAndRenumberedByTheCommand)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    // Gives titles A to D with the positions 0 to 3, so the manual order starts out alphabetical.
    for (int i = 0; i < 4; ++i)
        snippet(QString(QChar('A' + i)), f, i);
    commit();
    window();
    EXPECT_FALSE(rows()->flags(rows()->index(0)) & Qt::ItemIsDragEnabled) << "no reordering in all snippets";
    shown().setSidebarSelection(LibrarySelection::folder(f->uuid()));
    EXPECT_TRUE(rows()->flags(rows()->index(0)) & Qt::ItemIsDragEnabled);

    // mimeData hands its result to the caller, so the test owns and frees it.
    std::unique_ptr<QMimeData> dragged(rows()->mimeData({rows()->index(3)}));
    EXPECT_TRUE(dragged->hasFormat(SnippetListModel::mimeType));
    // Drops D in front of row 1. Returning false tells the view that no move was made, so it does
    // not remove the dragged row itself. The titles are therefore unchanged right after the drop,
    // and the order A, D, B, C arrives later from the stored positions, with D at 1.
    EXPECT_FALSE(rows()->dropMimeData(dragged.get(), Qt::MoveAction, 1, 0, {})) << "the view moves nothing";
    EXPECT_EQ(rowTitles(), (QStringList {"A", "B", "C", "D"}));
    EXPECT_EVENTUALLY(rowTitles() == (QStringList {"A", "D", "B", "C"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT sort_index FROM snippet WHERE title = 'D'")).toInt(), 1);

    // Past the last row: to the end.
    std::unique_ptr<QMimeData> first(rows()->mimeData({rows()->index(0)}));
    // A row of -1 is Qt's way of saying that the drop hit no particular row. A leaves the front of
    // A, D, B, C and goes to the end.
    rows()->dropMimeData(first.get(), Qt::MoveAction, -1, -1, {});
    EXPECT_EVENTUALLY(rowTitles() == (QStringList {"D", "B", "C", "A"}));

    // The folder is still chosen, but a search shows just part of it, and a position among the
    // matches is refused as a drop target.
    shown().setSearchText(QStringLiteral("B"));
    std::unique_ptr<QMimeData> again(rows()->mimeData({rows()->index(0)}));
    EXPECT_FALSE(rows()->canDropMimeData(again.get(), Qt::MoveAction, 0, 0, {}));
}

TEST_F(LibraryWindowViewTest, UserTextShowsLiterally)
{
    SnippetFolder *rd = folder(QStringLiteral("R&D"));
    snippet(QStringLiteral("<b>x</b>"), rd, 0, {}, QStringLiteral("\n\n  first line  \nsecond"));
    commit();
    window();
    EXPECT_EQ(rows()->index(0).data().toString(), QStringLiteral("<b>x</b>"));
    // Qt tooltips detect markup on their own, so the title must be escaped there, while the
    // display text above stays raw.
    EXPECT_EQ(rows()->index(0).data(Qt::ToolTipRole).toString(), QStringLiteral("&lt;b&gt;x&lt;/b&gt;"));
    // The content starts with two empty lines and an indented one; the row shows the first line
    // that has text, trimmed.
    EXPECT_EQ(rows()->index(0).data(SnippetRowDelegate::TriggerRole).toString(), QStringLiteral("first line"));
    LibrarySidebarModel *sidebar = window().sidebar()->sidebarModel();
    EXPECT_EQ(sidebar->indexOfFolder(rd->uuid()).data().toString(), QStringLiteral("R&D"));

    shown().setSidebarSelection(LibrarySelection::folder(rd->uuid()));
    EXPECT_EQ(heading()->text(), QStringLiteral("R&D"));
    // A label's default format guesses whether its text is markup, so a folder name with tags in
    // it would be rendered instead of shown.
    EXPECT_EQ(heading()->textFormat(), Qt::PlainText);
}

TEST_F(LibraryWindowViewTest, OneAlertShowsTheNewestFailure)
{
    window();
    setReadOnly(true);
    shown().createNewSnippet();
    QMessageBox *alert = window().alert();
    EXPECT_EVENTUALLY(alert->isVisible());
    EXPECT_TRUE(alert->text().startsWith(QStringLiteral("Your last change could not be saved. ")));
    // Stands in for the clipboard and reports no text, so the second failure does not depend on
    // what the machine's clipboard holds.
    shown().readClipboard = [] { return std::optional<QString>(); };
    shown().createSnippetFromClipboard();
    // The second message replaces the first in the same box. The count below would be 2 if each
    // failure opened its own.
    EXPECT_EQ(alert->text(), QStringLiteral("The clipboard has no text to capture."));
    EXPECT_EQ(window().findChildren<QMessageBox *>().size(), 1);
    alert->accept();
    EXPECT_FALSE(shown().errorMessage());
    // The store is made writable again before the teardown runs.
    setReadOnly(false);
}

TEST_F(LibraryWindowViewTest, ClosingTheWindowCommitsAndSaves)
{
    Snippet *s = snippet(QStringLiteral("Before"));
    commit();
    window();
    // Changes the object without calling saveChanges, so the new title can reach the database only
    // through the close that follows.
    s->setTitle(QStringLiteral("After"));
    window().close();
    EXPECT_EQ(stored(QStringLiteral("SELECT title FROM snippet")).toString(), QStringLiteral("After"));
}

TEST_F(LibraryWindowViewTest, ExportWritesTheChosenFile)
{
    snippet(QStringLiteral("Exported"));
    commit();
    QTemporaryDir target;
    // Takes the place of asking the user for a path: the suggested name is put into a temporary
    // directory, which is removed with its files at the end of the test.
    window().chooseExportPath = [&](LibraryWindowState::ExportFormat format) {
        return target.filePath(LibraryWindowState::suggestedExportName(format));
    };
    QMenu *actions = window().findChild<QMenu *>();
    ASSERT_TRUE(actions);
    QAction *json = nullptr;
    // The first entry with a submenu is taken as the export menu, and its first action as JSON.
    // The text check below catches a changed order before the action is triggered.
    for (QAction *action : actions->actions()) {
        if (action->menu()) {
            json = action->menu()->actions().value(0);
            break;
        }
    }
    ASSERT_TRUE(json);
    EXPECT_EQ(json->text(), QStringLiteral("Export as JSON\u2026"));
    json->trigger();
    EXPECT_TRUE(fileBytes(target.filePath(QStringLiteral("Quorvelle Library.json"))).contains("Exported"));
}

TEST_F(LibraryWindowViewTest, ANewerDraftReplacesTheSaveSheetAndSurvivesTheOldOne)
{
    // QPointer turns null when its dialog is destroyed, which is how the test sees that the old
    // sheet has gone.
    QList<QPointer<QDialog>> sheets;
    QStringList titles;
    window().setScratchpadSheetFactory([&](QWidget *parent, const QString &title, const QString &,
                                           std::function<void(const QString &, const QString &)>) {
        auto *sheet = new QDialog(parent);
        sheets.append(sheet);
        titles.append(title);
        return sheet;
    });
    // The sheet's title is the first line with text, trimmed: the empty line and the indent are
    // skipped, giving "first draft".
    const ScratchpadSnippetDraft first {QUuid::createUuid(), QStringLiteral("\n  first draft\nmore")};
    const ScratchpadSnippetDraft second {QUuid::createUuid(), QStringLiteral("second")};
    m_requests.setPendingScratchpadSnippet(first);
    m_requests.setPendingScratchpadSnippet(second);
    EXPECT_EQ(titles, (QStringList {"first draft", "second"}));
    // The first sheet is destroyed some time after the second draft was set. Its closing must not
    // clear the pending draft, which by then belongs to the second sheet; the id comparison below
    // checks this.
    EXPECT_EVENTUALLY(!sheets.first());
    ASSERT_TRUE(m_requests.pendingScratchpadSnippet());
    EXPECT_EQ(m_requests.pendingScratchpadSnippet()->id, second.id);
    sheets.last()->reject();
    EXPECT_FALSE(m_requests.pendingScratchpadSnippet());
}

TEST_F(LibraryWindowViewTest, TheSummaryLineCountsThroughTheTranslation)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    snippet(QStringLiteral("one"), f, 0);
    commit();
    const QList<QLabel *> labels = window().snippetList()->findChildren<QLabel *>();
    // Positions 1 and 2 follow the heading, which is label 0, so a label added before them in the
    // list column would break these lookups.
    QLabel *count = labels.value(1);
    QLabel *order = labels.value(2);
    EXPECT_EQ(count->text(), QStringLiteral("1 snippet"));
    EXPECT_EQ(order->text(), QStringLiteral("Sorted by title"));
    snippet(QStringLiteral("two"), f, 1);
    commit();
    EXPECT_EVENTUALLY(count->text() == QStringLiteral("2 snippets"));
    // The order line depends on the scope: the whole library is sorted by title, a folder has its
    // manual order, and a search within a folder names the folder searched.
    shown().setSidebarSelection(LibrarySelection::folder(f->uuid()));
    EXPECT_EQ(order->text(), QStringLiteral("Manual order"));
    window().searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(count->text(), QStringLiteral("0 snippets"));
    EXPECT_EQ(order->text(), QStringLiteral("In F"));
    EXPECT_EQ(heading()->text(), QStringLiteral("Search results"));
}

namespace {

// An editor that holds typed tags until it is asked to commit them, as the real one does.
class TagHoldingEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TagHoldingEditor(Snippet *snippet)
        : m_snippet(snippet)
    {
    }
    // Comma-separated text that the snippet does not see until commitPendingEdits runs.
    QString typedTags;
public slots:
    // LibraryWindowView cannot name this type and QWidget has no such method, so the call has to
    // go through the meta-object; the slot's name and Q_OBJECT are part of the contract. Empty
    // text is skipped because splitting it would give one empty tag.
    void commitPendingEdits()
    {
        if (m_snippet && !typedTags.isEmpty())
            m_snippet->setTags(typedTags.split(QLatin1Char(',')));
    }

private:
    // Becomes null if the snippet is destroyed first, so a late commit does nothing.
    QPointer<Snippet> m_snippet;
};

} // namespace

TEST_F(LibraryWindowViewTest, ClosingCommitsTheEditorsTypedTagsBeforeSaving)
{
    Snippet *s = snippet(QStringLiteral("Tagged"));
    commit();
    TagHoldingEditor *made = nullptr;
    // Built by hand because the editor factory is a constructor argument that window() does not
    // pass. Later helper calls find m_window filled and reuse it, but they do not show it, hence
    // the explicit show().
    m_window = std::make_unique<LibraryWindowView>(
        *m_library, &m_requests, nullptr, nullptr, [&](Snippet *snippet, const QList<SnippetFolder *> &) {
            made = new TagHoldingEditor(snippet);
            return made;
        });
    m_window->show();
    shown().setSelectedSnippetId(s->uuid());
    ASSERT_TRUE(made);
    EXPECT_EQ(window().editor(), made);
    made->typedTags = QStringLiteral("a,b");
    window().close();
    // Tags are stored as a JSON array. Had the save come before the editor's commit, the typed
    // "a,b" would be missing here.
    EXPECT_EQ(stored(QStringLiteral("SELECT tags FROM snippet")).toString(), QStringLiteral("[\"a\",\"b\"]"));
}

TEST_F(LibraryWindowViewTest, TheSidebarIsNotResetWhileAFolderIsRenamed)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    commit();
    LibrarySidebarModel *sidebar = window().sidebar()->sidebarModel();
    // Attached after the window was built, so the counts below start with the folder created next.
    QSignalSpy resets(sidebar, &QAbstractItemModel::modelReset);
    shown().createFolder();
    EXPECT_EQ(resets.count(), 1) << "the new folder's row";
    SnippetFolder *renamed = shown().currentFolder();
    ASSERT_TRUE(renamed);
    ASSERT_EQ(shown().renamingFolderId(), renamed->uuid());

    // Typing writes into the folder at once; the heading follows.
    QLineEdit *field = window().sidebar()->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Folder name"));
    QTest::keyClicks(field, QStringLiteral("X"));
    EXPECT_EQ(heading()->text(), renamed->name());

    // A folder landing meanwhile waits for the rename to end.
    folder(QStringLiteral("Pushed"), 9);
    commit();
    // The state already lists F, the new folder and "Pushed", while the sidebar model still waits.
    // A reset now would destroy the open name field along with what is being typed.
    EXPECT_EVENTUALLY(shown().folders().size() == 3);
    EXPECT_EQ(resets.count(), 1);
    window().sidebar()->commitRename();
    EXPECT_FALSE(shown().renamingFolderId());
    // Ending the rename lets the held-back change through in one reset, after which the pushed
    // folder has a row.
    EXPECT_EQ(resets.count(), 2);
    EXPECT_TRUE(sidebar->indexOfFolder(shown().folders().last()->uuid()).isValid());
    Q_UNUSED(f);
}

// Menu text gives two characters a meaning: an ampersand marks a shortcut letter unless doubled,
// and a tab starts the shortcut column. So "R&D" becomes "R&&D", "&&" becomes four, and a tab
// becomes a space. No window is needed, as the function is static.
TEST(SnippetListViewMenu, FolderNamesReadLiterallyAsMenuEntries)
{
    const struct
    {
        QString name;
        QString entry;
    } rows[] = {
        {"R&D", "R&&D"},
        {"&&", "&&&&"},
        {"Tab\there", "Tab here"},
        {"", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SnippetListView::menuText(row.name), row.entry) << qPrintable(row.name);
}

TEST_F(LibraryWindowViewTest, TheSidebarShowsScopesCountsAndWhatMayBeRenamed)
{
    SnippetFolder *captured = context().insert(QuorvelleStore::makeInboxFolder(m_clock));
    SnippetFolder *unnamed = folder(QString(), 2);
    snippet(QStringLiteral("a"), unnamed, 0);
    snippet(QStringLiteral("b"), unnamed, 1);
    commit();
    LibrarySidebarModel *sidebar = window().sidebar()->sidebarModel();
    EXPECT_EQ(sidebar->rowCount(), 2) << "no Tags section without tags";
    const QModelIndex all = sidebar->indexOf(LibrarySelection::all());
    EXPECT_EQ(all.data().toString(), QStringLiteral("All Snippets"));
    EXPECT_EQ(all.data(LibrarySidebarModel::BadgeRole).toString(), QStringLiteral("2"));
    const QModelIndex inbox = sidebar->indexOfFolder(captured->uuid());
    EXPECT_EQ(inbox.data(LibrarySidebarModel::BadgeRole).toString(), QString()) << "no badge for 0";
    EXPECT_FALSE(sidebar->flags(inbox) & Qt::ItemIsEditable);
    const QModelIndex empty = sidebar->indexOfFolder(unnamed->uuid());
    EXPECT_EQ(empty.data().toString(), QStringLiteral("Untitled Folder"));
    // The edit role gives the real, empty name, so a rename does not start with the placeholder as
    // its text.
    EXPECT_EQ(empty.data(Qt::EditRole).toString(), QString());
    EXPECT_TRUE(sidebar->flags(empty) & Qt::ItemIsEditable);
    EXPECT_EQ(empty.data(LibrarySidebarModel::BadgeRole).toString(), QStringLiteral("2"));

    shown().setSidebarSelection(LibrarySelection::folder(unnamed->uuid()));
    EXPECT_EQ(heading()->text(), QString()) << "an empty name gives an empty heading";
    EXPECT_EQ(window().sidebar()->currentIndex(), empty);

    // The first tag adds a third top-level section. The tag's index is fetched after that, because
    // plain model indexes do not survive changes to the model.
    unnamed->snippets().first()->setTags({QStringLiteral("work")});
    shown().saveChanges();
    EXPECT_EVENTUALLY(sidebar->rowCount() == 3);
    const QModelIndex tag = sidebar->indexOf(LibrarySelection::tag(QStringLiteral("work")));
    EXPECT_EQ(tag.data().toString(), QStringLiteral("work")) << "no # in the sidebar";
    // selectionAt has to undo indexOf, so that a clicked row leads back to the scope it stands
    // for.
    EXPECT_EQ(sidebar->selectionAt(tag), LibrarySelection::tag(QStringLiteral("work")));
}

TEST_F(LibraryWindowViewTest, DuplicateAndDeleteActOnlyOnTheSnippetTheEditorShows)
{
    Snippet *s = snippet(QStringLiteral("Shown"));
    commit();
    QMenu *actions = window().findChild<QMenu *>();
    ASSERT_TRUE(actions);
    QAction *duplicate = nullptr;
    QAction *remove = nullptr;
    for (QAction *action : actions->actions()) {
        if (action->text() == QStringLiteral("Duplicate snippet"))
            duplicate = action;
        if (action->text() == QStringLiteral("Delete snippet\u2026"))
            remove = action;
    }
    ASSERT_TRUE(duplicate && remove);
    // Nothing is selected yet, so there is no snippet to act on.
    EXPECT_FALSE(duplicate->isEnabled());
    shown().setSelectedSnippetId(s->uuid());
    EXPECT_TRUE(duplicate->isEnabled());
    // The search hides the snippet but keeps its id selected, so the actions cannot depend on the
    // id alone.
    shown().setSearchText(QStringLiteral("nothing like it"));
    EXPECT_FALSE(duplicate->isEnabled()) << "hidden by the search";
    EXPECT_FALSE(remove->isEnabled());
    // Needed before the next step, since triggering a disabled action does nothing.
    shown().clearSearch();

    // Delete asks first; cancelling deletes nothing, confirming deletes and clears the selection.
    remove->trigger();
    // The failure alert is a message box of the same window, so it is left out by pointer. The
    // visibility test skips a confirmation that was closed but not yet destroyed.
    const auto openConfirmation = [&]() -> QMessageBox * {
        for (QMessageBox *box : window().findChildren<QMessageBox *>()) {
            if (box != window().alert() && box->isVisible())
                return box;
        }
        return nullptr;
    };
    ASSERT_EVENTUALLY(openConfirmation());
    QMessageBox *confirmation = openConfirmation();
    EXPECT_EQ(confirmation->text(), QStringLiteral("\u201cShown\u201d will be removed from your library."));
    confirmation->reject();
    EXPECT_EVENTUALLY(!shown().snippetPendingDeletion());
    EXPECT_EQ(shown().snippetCount(), 1);

    remove->trigger();
    ASSERT_EVENTUALLY(openConfirmation());
    // Clicks the button by its text, as a user would, so the answer passes through the dialog's
    // own handling.
    for (QAbstractButton *button : openConfirmation()->buttons()) {
        if (button->text() == QStringLiteral("Delete"))
            button->click();
    }
    EXPECT_EVENTUALLY(shown().snippetCount() == 0);
    EXPECT_FALSE(shown().selectedSnippetId());
}

TEST_F(LibraryWindowViewTest, TheOnboardingSheetMarksOnboardingDoneHoweverItCloses)
{
    // Kept in a file in the fixture's folder, so the test neither reads nor changes the user's own
    // settings.
    QSettings defaults(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AppSettings settings(&defaults);
    QPointer<QDialog> sheet;
    m_window = std::make_unique<LibraryWindowView>(*m_library, &m_requests, &settings);
    // Must be set between construction and show(), because the sheet is expected as soon as show()
    // returns.
    m_window->setOnboardingSheetFactory([&](QWidget *parent) {
        sheet = new QDialog(parent);
        return sheet.data();
    });
    m_window->show();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Closed without being accepted, which must still count as done; the second sheet further down
    // is accepted instead.
    sheet->close();
    EXPECT_TRUE(settings.hasCompletedOnboarding());
    EXPECT_FALSE(shown().isShowingOnboarding());
    // Waits until the first sheet is destroyed and the pointer is null, so the check after the
    // next request can be met only by a new sheet.
    EXPECT_EVENTUALLY(!sheet);

    // Asked for again by the shell: a new sheet.
    m_requests.setOnboardingRequested(true);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->accept();
    EXPECT_FALSE(m_requests.isOnboardingRequested());
}

#include "LibraryWindowViewTest.moc"
