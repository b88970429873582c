/*
 * Exercises the library window's state without a window: scopes and searches, the commands on
 * snippets and folders, requests from the shell, onboarding and export. Tests put data into the
 * context, call commit() so that the state takes it in, run a command and compare what is visible,
 * what the context holds and what a second connection reads from the file. The second connection
 * sees saved data only, which is how the tests tell a command that saves from an edit that merely
 * waits. Tables of rows carry the cases, some with a fresh store for each row.
 */
#include "LibraryFixture.h"

#include "core/AppSettings.h"
#include "core/LibraryExporter.h"
#include "core/SnippetSearch.h"
#include "kit/InboxPayload.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTimeZone>

#include <functional>

using Kind = LibrarySelection::Kind;

// One library for every scope and search: a folder with a manual order, unfiled snippets tagged
// Work and work, and a folder that is gone.
class LibraryScopeTest : public LibraryFixture
{
protected:
    // The three filed snippets sort differently by title, by sort index and by last use, so each
    // expected order can come from one rule only. By index they run Release notes, Changelog,
    // Deploy script; by last use, newest first, Deploy script, Release notes, Changelog.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        projects = folder(QStringLiteral("Projects"));
        Snippet *deploy = snippet(QStringLiteral("Deploy script"), projects, 2);
        Snippet *release = snippet(QStringLiteral("Release notes"), projects, 0);
        Snippet *changelog = snippet(QStringLiteral("Changelog"), projects, 1);
        snippet(QStringLiteral("beta mail"), nullptr, 0, {QStringLiteral("Work")});
        snippet(QStringLiteral("Alpha mail"), nullptr, 0, {QStringLiteral("work")});
        snippet(QStringLiteral("Zulu"), nullptr, 0, {QStringLiteral("Work"), QStringLiteral("cli")});
        const QDateTime base(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        changelog->setLastUsedAt(base);
        release->setLastUsedAt(base.addDays(1));
        deploy->setLastUsedAt(base.addDays(2));
        commit();
    }
    SnippetFolder *projects = nullptr;
};

TEST_F(LibraryScopeTest, ScopeSearchHeadingAndReorderFollowOneTable)
{
    // An id no folder has, as when a selected folder was deleted.
    const QUuid gone = QUuid::createUuid();
    // Ordered by title without regard to case: by character code "beta mail" would come last.
    const QStringList all {"Alpha mail", "beta mail", "Changelog", "Deploy script", "Release notes", "Zulu"};
    const QStringList manual {"Release notes", "Changelog", "Deploy script"};
    struct Row
    {
        const char *name;
        // No value means that nothing is selected in the sidebar, which has to act like the scope
        // of all snippets.
        std::optional<LibrarySelection> scope;
        QString search;
        QStringList titles;
        QString heading;
        bool canReorder;
        bool canSearchAll;
    };
    const std::optional<LibrarySelection> none;
    const LibrarySelection inProjects = LibrarySelection::folder(projects->uuid());
    // Reordering needs a folder that exists and no search. A lone "/" has no term to match and
    // lists the folder by recent use, yet it counts as a search and so turns reordering off.
    // Searching everywhere is offered in the tag and folder rows, where there is a wider scope to
    // go to.
    const Row rows[] = {
        {"no scope", none, "", all, "All snippets", false, false},
        {"all", LibrarySelection::all(), "", all, "All snippets", false, false},
        {"blanks are no search", LibrarySelection::all(), " \n\t ", all, "All snippets", false, false},
        {"tag Work", LibrarySelection::tag("Work"), "", {"beta mail", "Zulu"}, "#Work", false, true},
        {"tag work", LibrarySelection::tag("work"), "", {"Alpha mail"}, "#work", false, true},
        {"folder", inProjects, "", manual, "Projects", true, true},
        {"folder, blanks", inProjects, "  \n", manual, "Projects", true, true},
        {"folder, search", inProjects, "notes", {"Release notes"}, "Projects", false, true},
        {"folder, slash: recent use first", inProjects, "/", {"Deploy script", "Release notes", "Changelog"},
            "Projects", false, true},
        {"folder gone", LibrarySelection::folder(gone), "", {}, "Folder", false, true},
        {"term only outside the scope", LibrarySelection::tag("Work"), "Deploy", {}, "#Work", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one state, so each sets both the scope and the search and inherits
        // nothing from the row before.
        state().setSidebarSelection(row.scope);
        state().setSearchText(row.search);
        EXPECT_EQ(visibleTitles(), row.titles);
        EXPECT_EQ(state().scopeTitle(), row.heading);
        EXPECT_EQ(state().canReorder(), row.canReorder);
        EXPECT_EQ(state().canSearchAll(), row.canSearchAll);
        // Counts the whole library, three filed and three unfiled, whatever the scope and search
        // hide.
        EXPECT_EQ(state().snippetCount(), 6);
    }
}

TEST_F(LibraryScopeTest, TagsDifferingInCaseAreTwoAndCanonicalFormsAreOne)
{
    // Work, work and cli. That cli comes first shows an order without regard to case, since a
    // capital W has the lower character code.
    EXPECT_EQ(state().allTags().size(), 3);
    EXPECT_EQ(state().allTags().first(), QStringLiteral("cli"));
    EXPECT_TRUE(state().allTags().contains(QStringLiteral("Work")));
    EXPECT_TRUE(state().allTags().contains(QStringLiteral("work")));

    // The same word twice, once with a single é and once with an e followed by a combining accent.
    // The two are canonically equivalent in Unicode, so the tags grow from three to four and not
    // to five.
    snippet(QStringLiteral("Composed"), nullptr, 0, {QStringLiteral("Caf\u00e9")});
    snippet(QStringLiteral("Decomposed"), nullptr, 0, {QStringLiteral("Cafe\u0301")});
    commit();
    EXPECT_EQ(state().allTags().size(), 4);
    // Selecting either spelling finds both snippets.
    state().setSidebarSelection(LibrarySelection::tag(QStringLiteral("Cafe\u0301")));
    EXPECT_EQ(visibleTitles(), (QStringList {"Composed", "Decomposed"}));
    EXPECT_EQ(LibrarySelection::tag(QStringLiteral("Caf\u00e9")), LibrarySelection::tag(QStringLiteral("Cafe\u0301")));
    EXPECT_FALSE(LibrarySelection::tag(QStringLiteral("Work")) == LibrarySelection::tag(QStringLiteral("work")));
}

TEST_F(LibraryScopeTest, ASelectionHiddenByScopeOrSearchComesBack)
{
    // Last by title in the scope of all snippets.
    Snippet *zulu = state().visibleSnippets().last();
    state().setSelectedSnippetId(zulu->uuid());
    EXPECT_EQ(state().selectedSnippet(), zulu);

    state().setSidebarSelection(LibrarySelection::folder(projects->uuid()));
    EXPECT_EQ(state().selectedSnippet(), nullptr);
    // The chosen id is kept while the snippet is out of sight; selectedSnippet() gives null only
    // because it looks among the visible ones. Clearing the id here would lose the selection when
    // the scope returns.
    EXPECT_EQ(state().selectedSnippetId(), zulu->uuid());
    state().setSidebarSelection(LibrarySelection::all());
    EXPECT_EQ(state().selectedSnippet(), zulu);

    state().setSearchText(QStringLiteral("Deploy"));
    EXPECT_EQ(state().selectedSnippet(), nullptr);
    state().clearSearch();
    EXPECT_EQ(state().selectedSnippet(), zulu);

    // "Search all snippets" widens the scope and keeps the search.
    state().setSidebarSelection(LibrarySelection::tag(QStringLiteral("work")));
    state().setSearchText(QStringLiteral("Zulu"));
    EXPECT_TRUE(state().visibleSnippets().isEmpty());
    state().searchAll();
    EXPECT_EQ(visibleTitles(), QStringList {"Zulu"});
    EXPECT_EQ(state().searchText(), QStringLiteral("Zulu"));
}

// Where each command puts a snippet or folder, through the library service's one rule.
TEST_F(LibraryFixture, EveryCommandGivesTheSortIndexOfItsRule)
{
    struct Row
    {
        const char *name;
        // A function and not a value, because the row's data may be created only after
        // freshStore() has replaced the store. Pointers made while the table is built would belong
        // to the old container.
        std::function<qint64()> run;
        qint64 expected;
    };
    // Makes a folder with one snippet at each given index and commits, so that the command under
    // test finds them in the state.
    const auto filled = [this](std::initializer_list<qint64> indexes) {
        SnippetFolder *f = folder(QStringLiteral("F"));
        for (qint64 i : indexes)
            snippet(QStringLiteral("s%1").arg(i), f, i);
        commit();
        return f;
    };
    // Runs the command in the folder's scope, or in all snippets for null, and returns what the
    // command selected.
    const auto newIn = [this](SnippetFolder *f) {
        state().setSidebarSelection(f ? LibrarySelection::folder(f->uuid()) : LibrarySelection::all());
        state().createNewSnippet();
        return state().selectedSnippet();
    };
    // A snippet entering a folder gets the highest index there plus one, or 0 if the folder is
    // empty: 0, 3, 4 gives 5, which counting the snippets would not. Without a folder it gets 0.
    // New folders also take the highest index plus one but start at 1.
    const Row rows[] = {
        {"new in a folder of 0, 3, 4",
            [&] {
                return newIn(filled({0, 3, 4}))->sortIndex();
            },
            5},
        {"new in an empty folder", [&] { return newIn(filled({}))->sortIndex(); }, 0},
        {"new in all", [&] { return newIn(nullptr)->sortIndex(); }, 0},
        {"new in a folder that is gone",
            [&] {
                state().setSidebarSelection(LibrarySelection::folder(QUuid::createUuid()));
                state().createNewSnippet();
                // The scope names a folder that does not exist, so the new snippet is not among
                // the visible ones and selectedSnippet() would be null. It is looked up by its id.
                Snippet *made = *m_library->snippetWithId(*state().selectedSnippetId());
                EXPECT_EQ(made->folder(), nullptr);
                return made->sortIndex();
            },
            0},
        {"duplicate in a folder of 0..3",
            [&] {
                SnippetFolder *f = filled({0, 1, 2, 3});
                state().setSidebarSelection(LibrarySelection::folder(f->uuid()));
                Snippet *source = state().visibleSnippets().first();
                state().duplicateSnippet(source);
                // The copy goes to the end of the folder, at 4, and does not push the source or
                // its neighbours aside.
                EXPECT_EQ(source->sortIndex(), 0);
                return state().selectedSnippet()->sortIndex();
            },
            4},
        {"duplicate unfiled",
            [&] {
                Snippet *source = snippet(QStringLiteral("u"), nullptr, 0);
                commit();
                state().duplicateSnippet(source);
                EXPECT_EQ(state().selectedSnippet()->folder(), nullptr);
                return state().selectedSnippet()->sortIndex();
            },
            0},
        {"move into a folder of 0 and 7",
            [&] {
                SnippetFolder *f = filled({0, 7});
                Snippet *moving = snippet(QStringLiteral("m"), nullptr, 3);
                commit();
                const QDateTime before = moving->updatedAt();
                // Without this step the move would stamp the time the snippet already has, and the
                // comparison below could not hold.
                m_clock.advance(std::chrono::seconds(5));
                state().moveSnippet(moving, f);
                EXPECT_EQ(moving->folder(), f);
                EXPECT_GT(moving->updatedAt(), before);
                return moving->sortIndex();
            },
            8},
        {"move into an empty folder",
            [&] {
                SnippetFolder *f = filled({});
                Snippet *moving = snippet(QStringLiteral("m"), nullptr, 3);
                commit();
                state().moveSnippet(moving, f);
                return moving->sortIndex();
            },
            0},
        {"move to no folder",
            [&] {
                SnippetFolder *f = filled({0, 1, 2});
                Snippet *moving = f->snippets().last();
                // The last of 0, 1, 2; its index goes back to 0 when it leaves the folder.
                state().moveSnippet(moving, nullptr);
                EXPECT_EQ(moving->folder(), nullptr);
                return moving->sortIndex();
            },
            0},
        {"new folder with none",
            [&] {
                state().createFolder();
                return state().currentFolder()->sortIndex();
            },
            1},
        {"new folder with only Captured",
            [&] {
                // The store's own folder for captured snippets does not count, so the first folder
                // a user makes still gets 1.
                context().insert(QuorvelleStore::makeInboxFolder(m_clock));
                commit();
                state().createFolder();
                return state().currentFolder()->sortIndex();
            },
            1},
        {"new folder after 0, 1 and 5",
            [&] {
                folder(QStringLiteral("a"), 0);
                folder(QStringLiteral("b"), 1);
                folder(QStringLiteral("c"), 5);
                commit();
                state().createFolder();
                return state().currentFolder()->sortIndex();
            },
            6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an empty store, since the folders left by one would change the index the
        // next one expects.
        freshStore();
        EXPECT_EQ(row.run(), row.expected);
        EXPECT_FALSE(state().errorMessage());
        EXPECT_FALSE(context().hasChanges()) << "the command saves";
    }
}

TEST_F(LibraryFixture, ANewFolderIsSavedShownAndRenamedInPlace)
{
    state().createFolder();
    SnippetFolder *made = state().currentFolder();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), QStringLiteral("New Folder"));
    // The state marks the new folder for renaming, so the sidebar can open its name for typing at
    // once.
    EXPECT_EQ(state().renamingFolderId(), made->uuid());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet_folder WHERE name = 'New Folder'")).toInt(), 1);

    // The typed name reaches the file with the next save only.
    made->setName(QStringLiteral("Drafts"));
    // The heading reads the name from the folder object, so it follows the typing before any save.
    EXPECT_EQ(state().scopeTitle(), QStringLiteral("Drafts"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet_folder WHERE name = 'Drafts'")).toInt(), 0);
    state().windowClosed();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet_folder WHERE name = 'Drafts'")).toInt(), 1);
}

// A reorder writes 0, 1, 2 and so on over the whole folder in its new order. It is no edit of the
// snippets, so their updatedAt stays.
TEST_F(LibraryFixture, ReorderRenumbersTheVisibleFolderFromZero)
{
    struct Row
    {
        const char *name;
        QStringList moved;
        // The snippet to insert in front of; no value means the end of the folder.
        std::optional<QString> before;
        QStringList order;
    };
    // In the last two rows the target is itself among the moved ones, which leaves the order as it
    // was. The gaps are closed all the same: B goes from 5 to 1.
    const Row rows[] = {
        {"D before B", {"D"}, "B", {"A", "D", "B", "C"}},
        {"A and C to the end", {"A", "C"}, std::nullopt, {"B", "D", "A", "C"}},
        {"B on B", {"B"}, "B", {"A", "B", "C", "D"}},
        {"A and B on A", {"A", "B"}, "A", {"A", "B", "C", "D"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        freshStore();
        SnippetFolder *f = folder(QStringLiteral("F"));
        QHash<QString, Snippet *> byTitle;
        // Gaps, so that indexes of 0 to 3 afterwards prove a renumbering. For "D before B" the
        // result is A 0, D 1, B 2, C 3.
        const qint64 gapped[] = {0, 5, 9, 12};
        int i = 0;
        for (const char *title : {"A", "B", "C", "D"})
            byTitle.insert(title, snippet(title, f, gapped[i++]));
        commit();
        QHash<QString, QDateTime> updated;
        for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it)
            updated.insert(it.key(), it.value()->updatedAt());
        // Time passes before the reorder, so a changed updatedAt would show.
        m_clock.advance(std::chrono::seconds(5));

        state().setSidebarSelection(LibrarySelection::folder(f->uuid()));
        QList<QUuid> moved;
        for (const QString &title : row.moved)
            moved.append(byTitle.value(title)->uuid());
        state().reorderSnippets(moved, row.before ? std::optional(byTitle.value(*row.before)->uuid()) : std::nullopt);

        EXPECT_EQ(visibleTitles(), row.order);
        for (qsizetype position = 0; position < row.order.size(); ++position) {
            const Snippet *s = byTitle.value(row.order[position]);
            EXPECT_EQ(s->updatedAt(), updated.value(row.order[position]));
            // Read from the file, which shows that the reorder was saved and not just applied in
            // memory.
            EXPECT_EQ(
                stored(QStringLiteral("SELECT sort_index FROM snippet WHERE title = ?"), {s->title()}).toLongLong(),
                position);
        }
    }
}

TEST_F(LibraryFixture, ReorderDoesNothingOutsideAFolderOrWhileSearching)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    Snippet *a = snippet(QStringLiteral("A"), f, 0);
    Snippet *b = snippet(QStringLiteral("B"), f, 1);
    commit();
    // The first call is made in the scope of all snippets, where the order follows titles. The
    // second is made in the folder, but with a search that shows only part of it, so a renumbering
    // would have no complete order to work from.
    state().reorderSnippets({b->uuid()}, a->uuid());
    state().setSidebarSelection(LibrarySelection::folder(f->uuid()));
    state().setSearchText(QStringLiteral("B"));
    state().reorderSnippets({b->uuid()}, a->uuid());
    EXPECT_EQ(a->sortIndex(), 0);
    EXPECT_EQ(b->sortIndex(), 1);
}

TEST_F(LibraryFixture, NewSnippetsTakeTheScopeAndClearTheSearch)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    commit();
    struct Row
    {
        const char *name;
        LibrarySelection scope;
        QStringList tags;
        bool filed;
    };
    const Row rows[] = {
        {"all", LibrarySelection::all(), {}, false},
        {"folder", LibrarySelection::folder(f->uuid()), {}, true},
        {"tag", LibrarySelection::tag(QStringLiteral("Work")), {QStringLiteral("Work")}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        state().setSidebarSelection(row.scope);
        // Matches nothing, so the new snippet could not be seen or selected if the command left
        // the search in place.
        state().setSearchText(QStringLiteral("nothing matches this"));
        state().createNewSnippet();
        EXPECT_EQ(state().searchText(), QString());
        Snippet *made = state().selectedSnippet();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->title(), QStringLiteral("New Snippet"));
        EXPECT_EQ(made->body(), QString());
        EXPECT_EQ(made->trigger(), QString());
        // In a tag's scope the snippet has to carry the tag, or it would not be listed where it
        // was made.
        EXPECT_EQ(made->tags(), row.tags);
        EXPECT_TRUE(made->isMonospaced());
        EXPECT_EQ(made->useCount(), 0);
        EXPECT_EQ(made->createdAt(), made->updatedAt());
        // The manual clock stands still during the command, so the times can be compared for
        // equality.
        EXPECT_EQ(made->createdAt(), m_clock.now());
        EXPECT_EQ(made->folder() != nullptr, row.filed);
        EXPECT_EQ(state().visibleSnippets().last(), made) << "listed, last in a folder";
    }
}

TEST_F(LibraryFixture, ADuplicateCopiesTheContentAndNothingOfItsUse)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    Snippet *source = snippet(QStringLiteral("Report"), f, 0, {QStringLiteral("b"), QStringLiteral("a")}, "body {{x}}");
    // From here on the source gets a trigger, a use count, a last use and an origin, none of which
    // the copy may take over. The font is set away from the default of new snippets, so that a
    // copied value can be told from a default.
    source->setTrigger(QStringLiteral("/report"));
    source->setUseCount(12);
    source->setLastUsedAt(QDateTime(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC));
    source->setSourceAppName(QStringLiteral("Editor"));
    source->setSourceBundleID(QStringLiteral("org.example.Editor"));
    source->setIsMonospaced(false);
    commit();
    // Sets the copy's dates apart from the source's.
    m_clock.advance(std::chrono::minutes(1));

    state().duplicateSnippet(source);
    Snippet *copy = state().selectedSnippet();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->uuid(), source->uuid());
    EXPECT_EQ(copy->title(), QStringLiteral("Report Copy"));
    EXPECT_EQ(copy->trigger(), QString());
    EXPECT_EQ(copy->body(), source->body());
    EXPECT_EQ(copy->tags(), source->tags());
    EXPECT_FALSE(copy->isMonospaced());
    EXPECT_EQ(copy->useCount(), 0);
    EXPECT_FALSE(copy->lastUsedAt());
    EXPECT_FALSE(copy->sourceAppName());
    EXPECT_FALSE(copy->sourceBundleID());
    EXPECT_EQ(copy->folder(), f);
    EXPECT_EQ(copy->createdAt(), m_clock.now());
    EXPECT_EQ(copy->updatedAt(), m_clock.now());

    state().duplicateSnippet(copy);
    // The suffix is simply added to the title again; copies are not numbered.
    EXPECT_EQ(state().selectedSnippet()->title(), QStringLiteral("Report Copy Copy"));
}

TEST_F(LibraryFixture, NewFromTheClipboardTakesItsTitleFromTheText)
{
    struct Row
    {
        const char *name;
        std::optional<QString> clipboard;
        std::optional<QString> title;
    };
    // Longer than a title may become: the first 60 characters are kept, while the body keeps all
    // 100.
    const QString hundred = QString(100, QLatin1Char('x'));
    // Blanks, line breaks and a NUL count as no text. Otherwise the title is the first line with
    // something in it, trimmed: "\n  word  \nmore" gives "word".
    const Row rows[] = {
        {"no text", std::nullopt, std::nullopt},
        {"blanks and line breaks", QStringLiteral("  \n\t \r\n"), std::nullopt},
        {"NUL only", QString(QChar(0)), std::nullopt},
        {"a word after a blank line", QStringLiteral("\n  word  \nmore"), QStringLiteral("word")},
        {"a 100-character line", hundred, QString(60, QLatin1Char('x'))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share a store, so the message and selection of the row before are cleared, and
        // the count is compared with its value at the start of the row.
        state().setErrorMessage(std::nullopt);
        state().setSelectedSnippetId(std::nullopt);
        const qsizetype before = state().snippetCount();
        state().readClipboard = [&] { return row.clipboard; };
        state().createSnippetFromClipboard();
        if (!row.title) {
            EXPECT_EQ(state().errorMessage(), QStringLiteral("The clipboard has no text to capture."));
            EXPECT_EQ(state().snippetCount(), before);
            continue;
        }
        EXPECT_FALSE(state().errorMessage());
        ASSERT_TRUE(state().selectedSnippet());
        EXPECT_EQ(state().selectedSnippet()->title(), *row.title);
        // The body is the clipboard text as it came, with its blank line and spaces; only the
        // title is trimmed.
        EXPECT_EQ(state().selectedSnippet()->body(), *row.clipboard);
    }
}

TEST_F(LibraryFixture, DeletingKeepsOrClearsTheSelectionAndTheScope)
{
    SnippetFolder *f = folder(QStringLiteral("F"));
    Snippet *a = snippet(QStringLiteral("A"), f, 4);
    Snippet *b = snippet(QStringLiteral("B"), f, 7);
    commit();
    state().setSidebarSelection(LibrarySelection::folder(f->uuid()));
    state().setSelectedSnippetId(a->uuid());
    // B is not the selected snippet, so the selection stays on A. Deleting A itself then clears
    // the id as well, and does not move on to a neighbour.
    state().deleteSnippet(b);
    EXPECT_EQ(state().selectedSnippet(), a);
    state().deleteSnippet(a);
    EXPECT_FALSE(state().selectedSnippetId());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet")).toInt(), 0);

    Snippet *c = snippet(QStringLiteral("C"), f, 3);
    SnippetFolder *other = folder(QStringLiteral("Other"));
    commit();
    // Another folder than the one in scope, so the scope stays.
    state().deleteFolder(other);
    EXPECT_EQ(state().currentFolder(), f);
    // Deleting the folder in scope falls back to all snippets. Its snippets survive without a
    // folder and keep their index, here 3, unlike a move to no folder, which sets it to 0.
    state().deleteFolder(f);
    EXPECT_EQ(state().sidebarSelection(), LibrarySelection::all());
    EXPECT_EQ(visibleTitles(), QStringList {"C"});
    EXPECT_EQ(c->folder(), nullptr);
    EXPECT_EQ(c->sortIndex(), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM snippet_folder")).toInt(), 0);
}

TEST_F(LibraryFixture, AFailedSaveKeepsTheChangeAndTheNextCommandStoresIt)
{
    // Writes on the main connection fail from here on, while reads and changes in memory go on
    // working.
    setReadOnly(true);
    state().createNewSnippet();
    ASSERT_TRUE(state().errorMessage());
    EXPECT_TRUE(state().errorMessage()->startsWith(QStringLiteral("Your last change could not be saved. ")))
        << qPrintable(*state().errorMessage());
    // Something has to follow the fixed sentence, namely the reason the store gave.
    EXPECT_GT(state().errorMessage()->size(), QStringLiteral("Your last change could not be saved. ").size());
    ASSERT_TRUE(state().selectedSnippet()) << "the new snippet stays on screen";
    const QUuid made = state().selectedSnippet()->uuid();
    EXPECT_EQ(state().snippetCount(), 1);

    setReadOnly(false);
    state().setErrorMessage(std::nullopt);
    // The command's own save also writes the snippet left over from the failed one, so both are in
    // the file afterwards.
    state().createFolder();
    EXPECT_FALSE(state().errorMessage());
    // A new container knows nothing of the old context, so what is found now was read from the
    // file.
    reopen();
    EXPECT_TRUE(*m_library->snippetWithId(made));
    EXPECT_EQ(state().folders().size(), 1);
}

TEST_F(LibraryFixture, ClosingTheWindowSavesTypedEdits)
{
    Snippet *s = snippet(QStringLiteral("Before"));
    commit();
    s->setTitle(QStringLiteral("After"));
    // An edit by itself does not reach the file; closing the window is what saves it.
    EXPECT_EQ(stored(QStringLiteral("SELECT title FROM snippet")).toString(), QStringLiteral("Before"));
    state().windowClosed();
    EXPECT_EQ(stored(QStringLiteral("SELECT title FROM snippet")).toString(), QStringLiteral("After"));
}

TEST_F(LibraryFixture, RequestsAreServedOnceWhileTheWindowIsShown)
{
    m_requests.setPendingNewSnippet(true);
    EXPECT_EQ(state().snippetCount(), 0) << "a closed window serves nothing";
    // Showing the window serves what was requested while it was closed and takes the request back,
    // so that it is not served twice.
    state().windowShown();
    EXPECT_FALSE(m_requests.pendingNewSnippet());
    EXPECT_EQ(state().snippetCount(), 1);
    EXPECT_EQ(state().selectedSnippet()->title(), QStringLiteral("New Snippet"));

    m_requests.setPendingNewSnippet(true);
    // With the window shown, the request is served within the setter's call: the flag is already
    // down here, with no turn of the event loop.
    EXPECT_FALSE(m_requests.pendingNewSnippet());
    EXPECT_EQ(state().snippetCount(), 2);

    m_requests.setOnboardingRequested(true);
    EXPECT_FALSE(m_requests.isOnboardingRequested());
    EXPECT_TRUE(state().isShowingOnboarding());
}

TEST_F(LibraryFixture, OnboardingShowsUntilItsSheetGoesAway)
{
    // A settings file in the test's own folder, which keeps the user's settings out of the test
    // and starts with onboarding not completed.
    QSettings defaults(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    AppSettings settings(&defaults);
    // A state of its own, because the fixture's state is built without settings. The fixture's
    // state is never shown here, so it serves none of the shared requests.
    LibraryWindowState withSettings(*m_library, &m_requests, &settings);
    withSettings.windowShown();
    EXPECT_TRUE(withSettings.isShowingOnboarding());
    // Closing the sheet is what records onboarding as completed. That is why showing the window a
    // second time leaves it away.
    withSettings.onboardingClosed();
    EXPECT_FALSE(withSettings.isShowingOnboarding());
    EXPECT_TRUE(settings.hasCompletedOnboarding());
    withSettings.windowClosed();
    withSettings.windowShown();
    EXPECT_FALSE(withSettings.isShowingOnboarding());
}

TEST_F(LibraryFixture, AnOldSaveSheetClosingLeavesTheNewerDraft)
{
    const ScratchpadSnippetDraft first {QUuid::createUuid(), QStringLiteral("one")};
    const ScratchpadSnippetDraft second {QUuid::createUuid(), QStringLiteral("two")};
    m_requests.setPendingScratchpadSnippet(first);
    m_requests.setPendingScratchpadSnippet(second);
    // The first sheet reports its closing late, when the second draft is already pending. The id
    // decides: a draft is dropped only by its own sheet.
    state().scratchpadSheetClosed(first.id);
    ASSERT_TRUE(m_requests.pendingScratchpadSnippet());
    EXPECT_EQ(m_requests.pendingScratchpadSnippet()->id, second.id);
    state().scratchpadSheetClosed(second.id);
    EXPECT_FALSE(m_requests.pendingScratchpadSnippet());

    // Saved in a tag scope: the draft is cleared and the snippet carries the tag.
    m_requests.setPendingScratchpadSnippet(first);
    state().setSidebarSelection(LibrarySelection::tag(QStringLiteral("notes")));
    state().saveScratchpadSnippet(QStringLiteral("Saved"), QStringLiteral("  one  "));
    EXPECT_FALSE(m_requests.pendingScratchpadSnippet());
    ASSERT_TRUE(state().selectedSnippet());
    // The spaces around the text are kept.
    EXPECT_EQ(state().selectedSnippet()->body(), QStringLiteral("  one  "));
    EXPECT_EQ(state().selectedSnippet()->tags(), QStringList {QStringLiteral("notes")});
}

TEST_F(LibraryFixture, PushesLandingMeanwhileAreListedInOneRefresh)
{
    // Done before the spy exists, so that the refresh inside commit() is not counted.
    commit();
    QSignalSpy refreshed(&state(), &LibraryWindowState::visibleSnippetsChanged);
    for (int i = 0; i < 5; ++i) {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = m_clock.now();
        payload.content = QStringLiteral("pushed %1").arg(i);
        // Stored through the library and not by a command of the state, which therefore has to
        // notice the change itself.
        ASSERT_TRUE(m_library->storePushedSnippet(payload).hasValue());
    }
    EXPECT_EQ(state().snippetCount(), 0) << "not before the event loop turns";
    EXPECT_EVENTUALLY(state().snippetCount() == 5);
    // Five changes in a row lead to a single refresh on the next turn of the event loop, so a
    // burst of pushes does not rebuild the list each time.
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(visibleTitles().first(), QStringLiteral("pushed 0"));
}

class LibraryExportTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        SnippetFolder *f = folder(QStringLiteral("F"));
        edited = snippet(QStringLiteral("Saved title"), f, 0, {QStringLiteral("t")}, QStringLiteral("body"));
        snippet(QStringLiteral("Loose"));
        commit();
        ASSERT_TRUE(m_exports.isValid());
    }
    // What the exporter itself makes of the context at the clock's present time. The clock does
    // not move between the export and this call, so the bytes can be compared as a whole.
    QByteArray expected(LibraryWindowState::ExportFormat format)
    {
        const auto library = LibraryExporter::snapshot(context(), m_clock.now());
        EXPECT_TRUE(library.hasValue());
        return format == LibraryWindowState::ExportFormat::json
            ? LibraryExporter::jsonData(*library)
            : LibraryExporter::markdown(*library, QTimeZone::systemTimeZone()).toUtf8();
    }
    Snippet *edited = nullptr;
    // Apart from the store's folder, so that a listing shows nothing but what an export wrote.
    QTemporaryDir m_exports;
};

TEST_F(LibraryExportTest, WritesTheExportersBytesWithUnsavedEditsAndReplacesAFile)
{
    using Format = LibraryWindowState::ExportFormat;
    EXPECT_EQ(LibraryWindowState::suggestedExportName(Format::json), QStringLiteral("Quorvelle Library.json"));
    EXPECT_EQ(LibraryWindowState::suggestedExportName(Format::markdown), QStringLiteral("Quorvelle Library.md"));

    // An empty path stands for a cancelled file dialog.
    state().exportLibrary(Format::json, QString());
    EXPECT_TRUE(QDir(m_exports.path()).isEmpty()) << "a cancelled dialog writes nothing";

    // Left unsaved on purpose: the export has to take the snippet from the context and not from
    // the file.
    edited->setTitle(QStringLiteral("Typed, not saved"));
    for (const Format format : {Format::json, Format::markdown}) {
        const QString path = m_exports.filePath(LibraryWindowState::suggestedExportName(format));
        {
            // A file already at the path. Comparing all bytes below shows that it was replaced and
            // that nothing of it remains before or after the export.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an older file, longer than nothing");
        }
        state().exportLibrary(format, path);
        EXPECT_FALSE(state().errorMessage());
        const QByteArray bytes = fileBytes(path);
        EXPECT_EQ(bytes, expected(format));
        EXPECT_TRUE(bytes.contains("Typed, not saved"));
    }
    // The typed title is still waiting for a save, so exporting has no side effect on the store.
    EXPECT_TRUE(context().hasChanges()) << "the export saves nothing";
}

TEST_F(LibraryExportTest, AnUnwritableFolderGivesTheMessageAndNoFile)
{
    // A file where the folder should be: root may write anywhere else.
    const QString blocker = m_exports.filePath(QStringLiteral("not-a-folder"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    state().exportLibrary(LibraryWindowState::ExportFormat::json, blocker + QStringLiteral("/Quorvelle Library.json"));
    ASSERT_TRUE(state().errorMessage());
    EXPECT_TRUE(state().errorMessage()->startsWith(QStringLiteral("The export failed. ")));
    EXPECT_GT(state().errorMessage()->size(), QStringLiteral("The export failed. ").size());
    // Just the blocking file is left, with neither a partial export nor a temporary file beside
    // it.
    EXPECT_EQ(QDir(m_exports.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList {"not-a-folder"});
}

TEST_F(LibraryFixture, ASearchFindsWhatTheEditorJustTyped)
{
    Snippet *s = snippet(QStringLiteral("Before"));
    snippet(QStringLiteral("Other"));
    commit();
    state().setSelectedSnippetId(s->uuid());
    state().setSearchText(QStringLiteral("Oth"));
    EXPECT_EQ(visibleTitles(), QStringList {"Other"});
    // Changed in memory only and outside the results of "Oth". The longer "Othe" has to find it
    // all the same, so narrowing may not rely on the earlier results alone once a snippet has
    // changed.
    s->setTitle(QStringLiteral("Otherwise"));
    state().setSearchText(QStringLiteral("Othe"));
    EXPECT_EQ(visibleTitles().size(), 2);
}

// Typing narrows the last ranking and backspacing widens it again; a save between keystrokes
// brings its snippet into the next one. Each step ranks as the plain ranking of the scope does.
TEST_F(LibraryFixture, TypingForwardBackAndAcrossASaveRanksAsTheScopeDoes)
{
    for (const char *title : {"Deploy server", "Deploy release", "Debug build", "Weekly report"})
        snippet(QString::fromUtf8(title));
    commit();
    // A second state, never searching, holds the scope in its order.
    LibraryWindowState scope(*m_library, nullptr, nullptr);
    // The reference result: the whole scope ranked from scratch for the query, with nothing
    // carried over from an earlier one.
    const auto ranked = [&scope](const QString &query) {
        QList<SnippetSummary> summaries;
        for (const Snippet *s : scope.visibleSnippets())
            summaries.append(s->summary());
        QStringList titles;
        for (const SnippetSummary &summary : SnippetSearch::rank(query, summaries))
            titles.append(summary.title);
        return titles;
    };
    // The steps go from d to dep, back to de and forward again, save a matching "Deploy notes"
    // just before depl, then clear the field and start over, ending with a jump from "deploy r"
    // back to d.
    const struct
    {
        QString typed;
        QString addedBefore;
    } steps[] = {{"d", {}}, {"de", {}}, {"dep", {}}, {"de", {}}, {"dep", {}}, {"depl", "Deploy notes"}, {"deplo", {}},
        {"", {}}, {"deploy", {}}, {"deploy r", {}}, {"d", {}}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        if (!step.addedBefore.isEmpty()) {
            snippet(step.addedBefore);
            commit();
            // commit() refreshes the fixture's state only; the second one has to be told, or the
            // reference would lack the new snippet.
            scope.refresh();
        }
        state().setSearchText(step.typed);
        // Two empty lists would also be equal, so this makes sure that each comparison has
        // something to compare.
        EXPECT_FALSE(visibleTitles().isEmpty());
        EXPECT_EQ(visibleTitles(), ranked(step.typed));
    }
}
