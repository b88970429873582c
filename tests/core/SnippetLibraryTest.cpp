/*
 * Drives a SnippetLibrary against a real SQLite store and checks where snippets and folders are
 * placed, what a push or capture writes, and what is left when a save fails. The fixture owns a
 * clock, a container and a library; helpers put rows in through the container's main context, the
 * library acts on that same context, and results are read back as objects or by SQL. Reopening
 * drops the context but keeps the file, which separates what was written from what was merely in
 * memory. Starting afresh moves to a new file, so table rows that need an empty store do that
 * first. Failures come from a replaced save action or from a trigger inside SQLite.
 */
#include "StoreFixture.h"

#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "kit/InboxPayload.h"
#include "tests/support/LibraryPlacementCases.h"
#include "tests/support/ManualScheduler.h"

#include <QSignalSpy>

#include <functional>

namespace {

// Has milliseconds, so a store that kept whole seconds would fail the comparison after a reopen.
// It is the payload's own time, apart from m_clock, so the tests can tell which of the two a field
// was taken from.
const QDateTime pushTime(QDate(2026, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);

// Each call makes a new id, so two calls with the same content are two separate pushes; to deliver
// one push twice, keep the payload and pass it again. Title, trigger and tags stay at their
// defaults, and no folder means the snippet is unfiled.
InboxPayload pushed(const QString &content, const std::optional<QString> &folder = std::nullopt)
{
    InboxPayload payload;
    payload.id = QUuid::createUuid();
    payload.createdAt = pushTime;
    payload.content = content;
    payload.folder = folder;
    return payload;
}

// Refuses, inside SQLite, to store a snippet with this body: the save fails as a full disk would.
QString refuseBody(const QString &body)
{
    // The body goes into the SQL text as it stands, so pass one without a single quote. The
    // trigger watches the snippet table alone, so folder rows can still be written while it is in
    // place, and its fixed name is what a test drops to let saves through again.
    return QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON snippet WHEN NEW.body = '%1' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .arg(body);
}

} // namespace

// A library over a real store file, with a clock that moves only when told.
class SnippetLibraryTest : public StoreFixture
{
protected:
    void SetUp() override { fresh(); }

    // A new, empty library of its own.
    void fresh()
    {
        // The number is part of path(), so raising it first makes the reopen below start on a file
        // no earlier round has used.
        ++m_round;
        reopen();
    }
    // The same library in a new container, whose context knows none of the rows yet.
    void reopen()
    {
        // The library works on the container's main context, so it goes before the container does.
        // Both are gone before the same file is opened again. Objects fetched earlier belong to
        // the old context, which is why tests carry UUIDs across a reopen and look the objects up
        // again.
        m_library.reset();
        m_container.reset();
        auto container = QuorvelleStore::makeContainer(path());
        ASSERT_TRUE(container.hasValue());
        m_container = std::move(container).value();
        m_library = std::make_unique<SnippetLibrary>(m_container->mainContext(), m_clock);
    }
    // Changes only when fresh() raises m_round: the first round gives library1/Quorvelle.store,
    // the next library2/Quorvelle.store. A reopen leaves the number alone and so returns to the
    // same file.
    QString path() const { return m_folder.filePath(QStringLiteral("library%1/Quorvelle.store").arg(m_round)); }

    ModelContext &context() { return m_container->mainContext(); }
    SnippetLibrary &library() { return *m_library; }

    // Saves through the context directly, not through the library, so a save action set on the
    // library has no part in it. The save covers the whole context, so other pending edits are
    // written too.
    SnippetFolder *storedFolder(const QString &name, qint64 sortIndex, bool isInbox = false)
    {
        SnippetFolder *folder = context().insert(SnippetFolder::create(name, sortIndex, isInbox, m_clock));
        EXPECT_TRUE(context().save().hasValue());
        return folder;
    }

    // The title is made from the index, so index 17 gives "s17" and a test can recognise the row
    // by its title. A null folder stores the snippet unfiled.
    Snippet *storedSnippet(qint64 sortIndex, SnippetFolder *folder)
    {
        Snippet *snippet = context().insert(Snippet::create(QStringLiteral("s%1").arg(sortIndex), QString(),
            QStringLiteral("body"), {}, false, sortIndex, folder, std::nullopt, std::nullopt, m_clock));
        EXPECT_TRUE(context().save().hasValue());
        return snippet;
    }

    // Asks the database by SQL instead of reading the context's objects, so a value that is only
    // pending in memory does not pass for a stored one.
    QVariant stored(const QString &sql, const QVariantList &bound = {}) { return scalar(*m_container, sql, bound); }

    // The form bound to the uuid column. QUuid writes lower case, and SQLite compares text
    // case-sensitively by default, so the upper-casing matters for a match.
    static QString uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    // Lives through fresh() and reopen(), so advances add up within a test. Being declared before
    // the container and the library, it is destroyed after them.
    ManualScheduler m_clock;
    int m_round = 0;
    std::unique_ptr<ModelContainer> m_container;
    std::unique_ptr<SnippetLibrary> m_library;
};

// Where a new snippet goes, for each caller: a push (which names the "Captured" folder in another
// case and with blanks around it, so the inbox folder is found by name as any folder is), a
// capture (which finds it by its flag) and the library window's direct question.
TEST_F(SnippetLibraryTest, EveryCallerPutsANewSnippetLastInItsFolder)
{
    enum class Caller { push, capture, direct };
    int round = 0;
    for (const LibraryPlacementCases::SnippetPlace &row : LibraryPlacementCases::snippetPlaces()) {
        for (const Caller caller : {Caller::push, Caller::capture, Caller::direct}) {
            // A capture takes no folder argument and goes to the inbox folder, so a row about
            // unfiled snippets has no capture case.
            if (row.unfiled && caller == Caller::capture)
                continue;
            const char *callerName = caller == Caller::push ? "push" : caller == Caller::capture ? "capture" : "direct";
            SCOPED_TRACE(std::string(row.name) + " / " + callerName);
            // The caller before this one may have added a snippet, which would shift the next
            // place, so each combination gets its own store.
            fresh();
            SnippetFolder *captured = storedFolder(QStringLiteral("Captured"), 0, true);
            storedFolder(QStringLiteral("Other"), 1);
            for (const qint64 sortIndex : row.existing)
                storedSnippet(sortIndex, row.unfiled ? nullptr : captured);
            SnippetFolder *target = row.unfiled ? nullptr : captured;

            std::optional<qint64> placed;
            SnippetFolder *placedIn = nullptr;
            switch (caller) {
            case Caller::push: {
                auto snippet = library().storePushedSnippet(pushed(QStringLiteral("text %1").arg(++round),
                    row.unfiled ? std::nullopt : std::optional<QString>(QStringLiteral("  cAPTURED\t"))));
                ASSERT_TRUE(snippet.hasValue());
                // Read by SQL, so the expected place must have reached the row and not just the
                // returned object.
                placed = stored(
                    QStringLiteral("SELECT sort_index FROM snippet WHERE uuid=?"), {uuidText((*snippet)->uuid())})
                             .toLongLong();
                placedIn = (*snippet)->folder();
                break;
            }
            case Caller::capture: {
                auto snippet
                    = library().storeCapturedSnippet(QStringLiteral("captured text"), std::nullopt, std::nullopt);
                ASSERT_TRUE(snippet.hasValue());
                placed = stored(
                    QStringLiteral("SELECT sort_index FROM snippet WHERE uuid=?"), {uuidText((*snippet)->uuid())})
                             .toLongLong();
                placedIn = (*snippet)->folder();
                break;
            }
            case Caller::direct: {
                // Only asks for the place; nothing is inserted here.
                auto index = library().nextSortIndex(target);
                ASSERT_TRUE(index.hasValue());
                placed = *index;
                placedIn = target;
                break;
            }
            }
            EXPECT_EQ(placed, row.expected);
            EXPECT_EQ(placedIn, target);
            // Still the two folders made above: a push that failed to match "  cAPTURED\t" to
            // "Captured" would have made a third.
            EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder")).toInt(), 2);
        }
    }
}

// The last place counts what this context holds, saved or not, as the library window sees it
// while an edit is unsaved.
TEST_F(SnippetLibraryTest, TheLastPlaceCountsUnsavedEdits)
{
    struct Case
    {
        const char *name;
        // Receives the context, the "Work" folder and the four snippets in the order 0, 3, 7, 12.
        // It must not save, since the answer is wanted while the edit is pending.
        std::function<void(ModelContext &, SnippetFolder *, const QList<Snippet *> &)> edit;
        qint64 expected;
    };
    // Every case starts from "Work" holding 0, 3 and 7 (the first three snippets) and "Other"
    // holding 12 (the fourth).
    const Case cases[] = {
        {"an unsaved snippet filed there",
            [](ModelContext &context, SnippetFolder *folder, const QList<Snippet *> &) {
                context.insert(Snippet::create(QStringLiteral("new"), {}, {}, {}, false, 9, folder));
            },
            10},
        {"the highest moved out, unsaved",
            [](ModelContext &, SnippetFolder *, const QList<Snippet *> &snippets) { snippets[2]->setFolder(nullptr); },
            4},
        {"the highest removed, unsaved",
            [](ModelContext &context, SnippetFolder *, const QList<Snippet *> &snippets) {
                context.remove(snippets[2]);
            },
            4},
        {"one raised in memory",
            [](ModelContext &, SnippetFolder *, const QList<Snippet *> &snippets) { snippets[0]->setSortIndex(20); },
            21},
        {"the highest lowered in memory",
            [](ModelContext &, SnippetFolder *, const QList<Snippet *> &snippets) { snippets[2]->setSortIndex(1); }, 4},
        {"one moved in from another folder",
            [](ModelContext &, SnippetFolder *folder, const QList<Snippet *> &snippets) {
                snippets[3]->setFolder(folder);
            },
            13},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        fresh();
        SnippetFolder *folder = storedFolder(QStringLiteral("Work"), 1);
        SnippetFolder *other = storedFolder(QStringLiteral("Other"), 2);
        QList<QUuid> ids;
        for (const qint64 sortIndex : {0, 3, 7})
            ids.append(storedSnippet(sortIndex, folder)->uuid());
        ids.append(storedSnippet(12, other)->uuid());
        // A fresh context knows none of the rows: the answer comes from the store.
        reopen();
        // The old pointer went with the old context. Taking the first folder relies on the fetch
        // returning "Work" before "Other", which the next check confirms.
        folder = context().fetch<SnippetFolder>()->first();
        ASSERT_EQ(folder->name(), QStringLiteral("Work"));
        // No snippet has been loaded yet, so the 7 behind this 8 can only come from the stored
        // rows.
        EXPECT_EQ(*library().nextSortIndex(folder), 8);
        // Loads all four snippets into the context, so that the edit has objects to change.
        QList<Snippet *> snippets;
        for (const QUuid &id : std::as_const(ids))
            snippets.append(*library().snippetWithId(id));
        row.edit(context(), folder, snippets);
        EXPECT_EQ(*library().nextSortIndex(folder), row.expected);
    }

    // A folder never saved holds only what is in memory.
    SnippetFolder *unsaved = context().insert(SnippetFolder::create(QStringLiteral("Unsaved"), 5, false));
    // An empty folder starts at 0, and a single snippet at 2 makes the next place 3: gaps below
    // the highest index are not filled.
    EXPECT_EQ(*library().nextSortIndex(unsaved), 0);
    context().insert(Snippet::create(QStringLiteral("in it"), {}, {}, {}, false, 2, unsaved));
    EXPECT_EQ(*library().nextSortIndex(unsaved), 3);
}

// A new folder goes after every folder (the inbox folder included); 1, not 0, in a library
// without folders. The "Captured" folder a capture makes is the one exception: it comes first.
TEST_F(SnippetLibraryTest, ANewFolderGoesAfterEveryFolder)
{
    for (const bool throughPush : {true, false}) {
        for (const LibraryPlacementCases::FolderPlace &row : LibraryPlacementCases::folderPlaces()) {
            SCOPED_TRACE(std::string(row.name) + (throughPush ? " / push" : " / direct"));
            fresh();
            int count = 0;
            // The folder at index 0, if the row has one, is the one flagged as inbox, so the rows
            // also cover a library whose inbox folder takes part in the count.
            for (const qint64 sortIndex : row.folders)
                storedFolder(QStringLiteral("F%1").arg(count++), sortIndex, sortIndex == 0);
            SnippetFolder *made = nullptr;
            if (throughPush) {
                auto snippet = library().storePushedSnippet(pushed(QStringLiteral("x"), QStringLiteral("New")));
                ASSERT_TRUE(snippet.hasValue());
                made = (*snippet)->folder();
                EXPECT_EQ((*snippet)->sortIndex(), 0);
            } else {
                // Asking for the index reserves nothing, so the insert below arrives at the same
                // value by itself.
                EXPECT_EQ(*library().nextFolderSortIndex(), row.expected);
                made = *library().insertFolder(QStringLiteral("New"));
                // insertFolder leaves the folder pending, and the SQL check further down needs it
                // written.
                ASSERT_TRUE(context().save().hasValue());
            }
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->name(), QStringLiteral("New"));
            EXPECT_FALSE(made->isInbox());
            // The folder is stamped by the clock even when a push made it; pushTime applies to the
            // snippet alone.
            EXPECT_EQ(made->createdAt(), m_clock.now());
            EXPECT_EQ(stored(QStringLiteral("SELECT sort_index FROM snippet_folder WHERE name='New'")).toLongLong(),
                row.expected);
        }
    }

    fresh();
    // By the general rule the next folder would get 4, so the 0 expected below shows that the
    // inbox folder is placed differently.
    storedFolder(QStringLiteral("Work"), 3);
    // Sets the new folder's creation time apart from that of "Work".
    m_clock.advance(std::chrono::minutes(5));
    auto captured = library().storeCapturedSnippet(QStringLiteral("text"), std::nullopt, std::nullopt);
    ASSERT_TRUE(captured.hasValue());
    SnippetFolder *inbox = (*captured)->folder();
    EXPECT_EQ(inbox->name(), QStringLiteral("Captured"));
    EXPECT_TRUE(inbox->isInbox());
    EXPECT_EQ(inbox->sortIndex(), 0);
    EXPECT_EQ(inbox->createdAt(), m_clock.now());
    EXPECT_EQ((*captured)->sortIndex(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder WHERE is_inbox=1")).toInt(), 1);
}

TEST_F(SnippetLibraryTest, APushedFolderNameIsFoundWithoutRegardToCaseOrMade)
{
    storedFolder(QStringLiteral("Captured"), 0, true);
    storedFolder(QStringLiteral("Work"), 1);
    // Letters outside ASCII, which SQLite's built-in NOCASE comparison does not fold.
    storedFolder(QStringLiteral("Ünïcode"), 2);
    for (const LibraryPlacementCases::FolderName &row : LibraryPlacementCases::folderNames()) {
        SCOPED_TRACE(row.name);
        auto choice = library().folderNamed(row.pushedName);
        ASSERT_TRUE(choice.hasValue());
        // A row with neither a found nor a made name stands for a pushed name that selects no
        // folder: the call succeeds with an empty choice and makes nothing.
        if (row.found.isEmpty() && row.made.isEmpty()) {
            EXPECT_EQ(*choice, SnippetLibrary::FolderChoice {});
            continue;
        }
        ASSERT_NE(choice->folder, nullptr);
        EXPECT_EQ(choice->madeNow, !row.made.isEmpty());
        EXPECT_EQ(choice->folder->name(), row.found.isEmpty() ? row.made : row.found);
        if (choice->madeNow) {
            // An id of 0 marks an object that has never been saved, so folderNamed inserts the
            // folder but leaves saving to its caller.
            EXPECT_EQ(choice->folder->persistentId(), 0);
            EXPECT_EQ(choice->folder->sortIndex(), 3);
            // Takes the pending folder out again, so every row sees just the folders at 0, 1 and 2
            // and a made one gets 3. It also lets the final check find the context unchanged.
            context().remove(choice->folder);
        }
    }
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(SnippetLibraryTest, APushedSnippetKeepsThePushsFields)
{
    // The first fields after the name go into the payload; the expected ones are what the stored
    // snippet must hold.
    struct Case
    {
        const char *name;
        std::optional<QString> title;
        QString content;
        std::optional<QString> trigger;
        QStringList tags;
        QString expectedTitle;
        QString expectedTrigger;
        QStringList expectedTags;
    };
    // In the last row "#a, b" splits into "#a" and " b", giving "a" and "b"; the second "a" is a
    // repeat; " ##c ," loses its blanks and one #, giving "#c", and the empty piece after the
    // comma is dropped. Trimming a given title removes blanks, the no-break space included, but
    // not a line break, while a derived title skips blank lines.
    const Case cases[] = {
        {"blanks trimmed from title and trigger", QStringLiteral(" \tHello\u00a0"), QStringLiteral("body"),
            QStringLiteral("  /hi "), {}, QStringLiteral("Hello"), QStringLiteral("/hi"), {}},
        {"a line break in the title stays", QStringLiteral("\nHello"), QStringLiteral("body"), std::nullopt, {},
            QStringLiteral("\nHello"), QString(), {}},
        {"no title: the first non-blank line", std::nullopt, QStringLiteral("\n  \n  First line \nsecond"),
            std::nullopt, {}, QStringLiteral("First line"), QString(), {}},
        {"a blank title counts as none", QStringLiteral("   "), QStringLiteral("Only line"), std::nullopt, {},
            QStringLiteral("Only line"), QString(), {}},
        {"nothing to derive a title from", std::nullopt, QStringLiteral(" \n\t\n"), std::nullopt, {},
            QStringLiteral("Untitled"), QString(), {}},
        {"tags split at commas, one # dropped, repeats dropped", std::nullopt, QStringLiteral("x"), std::nullopt,
            {QStringLiteral("#a, b"), QStringLiteral("a"), QStringLiteral(" ##c ,")}, QStringLiteral("x"), QString(),
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("#c")}},
    };
    // Moves the clock off its starting time, so that a snippet stamped by the clock instead of the
    // payload would show.
    m_clock.advance(std::chrono::hours(3));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        InboxPayload payload = pushed(row.content);
        payload.title = row.title;
        payload.trigger = row.trigger;
        payload.tags = row.tags;
        auto made = library().storePushedSnippet(payload);
        ASSERT_TRUE(made.hasValue());
        const QUuid id = payload.id;
        // The fields are checked on an object read from the file, so each has made the trip
        // through the store.
        reopen();
        Snippet *snippet = *library().snippetWithId(id);
        ASSERT_NE(snippet, nullptr);
        EXPECT_EQ(snippet->title(), row.expectedTitle);
        EXPECT_EQ(snippet->trigger(), row.expectedTrigger);
        EXPECT_EQ(snippet->tags(), row.expectedTags);
        // The body stays exactly as pushed, blank lines and outer blanks included, even when the
        // title is derived from it.
        EXPECT_EQ(snippet->body(), row.content);
        EXPECT_TRUE(snippet->isMonospaced());
        EXPECT_EQ(snippet->useCount(), 0);
        EXPECT_FALSE(snippet->lastUsedAt().has_value());
        EXPECT_EQ(snippet->createdAt(), pushTime);
        EXPECT_EQ(snippet->updatedAt(), pushTime);
        EXPECT_EQ(snippet->sourceAppName(), QStringLiteral("Command Line"));
        EXPECT_EQ(snippet->sourceBundleID(), std::nullopt);
        EXPECT_EQ(snippet->folder(), nullptr);
    }
}

TEST_F(SnippetLibraryTest, APayloadDeliveredTwiceMakesOneSnippet)
{
    const InboxPayload payload = pushed(QStringLiteral("once"), QStringLiteral("Work"));
    auto first = library().storePushedSnippet(payload);
    ASSERT_TRUE(first.hasValue());
    // The new context has not seen the first delivery, so the second must be recognised from the
    // stored row by its id.
    reopen();
    // Made after the reopen because the spy listens to one context object, and the reopen replaces
    // it.
    QSignalSpy inserted(&context(), &ModelContext::objectsInserted);
    auto second = library().storePushedSnippet(payload);
    ASSERT_TRUE(second.hasValue());
    // A repeated delivery counts as success and returns the snippet already there; a caller cannot
    // tell it from a first delivery by the result alone.
    EXPECT_EQ((*second)->uuid(), payload.id);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder")).toInt(), 1);
}

TEST_F(SnippetLibraryTest, ACaptureIsFiledLastInTheInboxFolderFoundByItsFlag)
{
    SnippetFolder *inbox = storedFolder(QStringLiteral("Renamed by the user"), 0, true);
    // A decoy: it has the usual name but not the flag, so a lookup by name would file the capture
    // here.
    storedFolder(QStringLiteral("Captured"), 1);
    // The captures must follow this one, at 5 and then 6.
    storedSnippet(4, inbox);
    m_clock.advance(std::chrono::seconds(90));
    const QString text
        = QStringLiteral("\n  A captured line that is rather long, longer than sixty characters in all \nmore");
    auto first = library().storeCapturedSnippet(text, QStringLiteral("Editor"), QStringLiteral("org.example.Editor"));
    ASSERT_TRUE(first.hasValue());
    auto second = library().storeCapturedSnippet(QStringLiteral("next"), std::nullopt, std::nullopt);
    ASSERT_TRUE(second.hasValue());
    const QUuid firstId = (*first)->uuid();
    const QUuid secondId = (*second)->uuid();
    reopen();
    Snippet *snippet = *library().snippetWithId(firstId);
    ASSERT_NE(snippet, nullptr);
    EXPECT_EQ(snippet->folder()->name(), QStringLiteral("Renamed by the user"));
    EXPECT_EQ(snippet->sortIndex(), 5);
    // The first non-blank line, trimmed and cut to 60 characters, which ends it inside the word
    // "characters". The body keeps the whole text.
    EXPECT_EQ(snippet->title(), QStringLiteral("A captured line that is rather long, longer than sixty chara"));
    EXPECT_EQ(snippet->body(), text);
    EXPECT_EQ(snippet->trigger(), QString());
    EXPECT_TRUE(snippet->tags().isEmpty());
    EXPECT_TRUE(snippet->isMonospaced());
    EXPECT_EQ(snippet->sourceAppName(), QStringLiteral("Editor"));
    EXPECT_EQ(snippet->sourceBundleID(), QStringLiteral("org.example.Editor"));
    EXPECT_EQ(snippet->createdAt(), m_clock.now());
    EXPECT_EQ(snippet->updatedAt(), m_clock.now());
    EXPECT_EQ((*library().snippetWithId(secondId))->sortIndex(), 6);
}

TEST_F(SnippetLibraryTest, RecordingAUseCountsItAndStampsItWithTheClock)
{
    Snippet *snippet = storedSnippet(0, nullptr);
    // Kept to show later that recording a use leaves the modification time alone; the two-hour
    // advance makes the two times differ.
    const QDateTime changed = snippet->updatedAt();
    const QUuid id = snippet->uuid();
    reopen();
    m_clock.advance(std::chrono::hours(2));
    EXPECT_TRUE(*library().recordUse(id));
    EXPECT_TRUE(*library().recordUse(id));
    // An unknown id gives a successful result holding false, not an error.
    EXPECT_FALSE(*library().recordUse(QUuid::createUuid()));
    // recordUse saves by itself, so nothing is pending after the calls.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(stored(QStringLiteral("SELECT use_count FROM snippet")).toInt(), 2);
    EXPECT_EQ(
        stored(QStringLiteral("SELECT last_used_at FROM snippet")).toLongLong(), m_clock.now().toMSecsSinceEpoch());
    EXPECT_EQ(stored(QStringLiteral("SELECT updated_at FROM snippet")).toLongLong(), changed.toMSecsSinceEpoch());

    // A failed save reports and leaves the count in the context, for the next save to write.
    library().saveMainContext
        = [] { return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed))); };
    auto failed = library().recordUse(id);
    ASSERT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().kind(), StoreError::Kind::SaveFailed);
    EXPECT_TRUE(context().hasChanges());
    // Two uses are in the store and the third exists only in memory, so the context's object reads
    // 3.
    EXPECT_EQ((*library().snippetWithId(id))->useCount(), 3);
}

TEST_F(SnippetLibraryTest, TheLookupByUuidReadsOneRowAndSeesWhatTheContextHolds)
{
    SnippetFolder *folder = storedFolder(QStringLiteral("Work"), 1);
    QList<QUuid> ids;
    // Odd indexes go into "Work" and even ones stay unfiled, so the snippet at 17 also shows that
    // its folder comes along.
    for (int i = 0; i < 50; ++i)
        ids.append(storedSnippet(i, i % 2 ? folder : nullptr)->uuid());
    reopen();
    Snippet *found = *library().snippetWithId(ids[17]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title(), QStringLiteral("s17"));
    EXPECT_EQ(found->folder()->name(), QStringLiteral("Work"));
    // Only that row (and its folder) was read, not the library.
    EXPECT_EQ(context().findChildren<Snippet *>().size(), 1);
    // A second lookup gives the same object, not another copy of the row.
    EXPECT_EQ(*library().snippetWithId(ids[17]), found);
    EXPECT_EQ(*library().snippetWithId(QUuid::createUuid()), nullptr);

    Snippet *pending = context().insert(Snippet::create(QStringLiteral("pending"), {}, {}, {}, false, 0));
    EXPECT_EQ(*library().snippetWithId(pending->uuid()), pending);
    Snippet *removed = *library().snippetWithId(ids[3]);
    context().remove(removed);
    // The row is still in the store because the removal is unsaved, yet the lookup goes by the
    // context and finds nothing.
    EXPECT_EQ(*library().snippetWithId(ids[3]), nullptr);
    const QUuid renamed = QUuid::createUuid();
    found->setUuid(renamed);
    // The stored row still carries the old id. The pending id decides, so the old one no longer
    // matches and the new one does.
    EXPECT_EQ(*library().snippetWithId(ids[17]), nullptr);
    EXPECT_EQ(*library().snippetWithId(renamed), found);
}

TEST_F(SnippetLibraryTest, AnObserverHearsOnceOfEachPushAndCaptureAndNothingOfAFailedSave)
{
    storedFolder(QStringLiteral("Captured"), 0, true);
    QSignalSpy inserted(&context(), &ModelContext::objectsInserted);
    // Reads the object list from the latest signal. It needs at least one signal to have arrived,
    // so the count is asserted before each use.
    const auto lastInserted = [&] { return inserted.last().at(0).value<QList<PersistentModel *>>(); };

    auto push = library().storePushedSnippet(pushed(QStringLiteral("pushed"), QStringLiteral("Work")));
    ASSERT_TRUE(push.hasValue());
    ASSERT_EQ(inserted.count(), 1);
    // One notice covers both the snippet and the "Work" folder made for it. The capture further
    // down finds its folder already there, so its notice names the snippet alone.
    EXPECT_EQ(lastInserted().size(), 2);
    EXPECT_TRUE(lastInserted().contains(*push));
    EXPECT_TRUE(lastInserted().contains((*push)->folder()));

    auto capture = library().storeCapturedSnippet(QStringLiteral("captured"), std::nullopt, std::nullopt);
    ASSERT_TRUE(capture.hasValue());
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(lastInserted(), QList<PersistentModel *> {*capture});

    // Failed saves, inside SQLite and through the save action a drain passes: no notice, and
    // neither the snippet nor the folder made for it stays in the context or the store.
    RawDatabase raw(path());
    ASSERT_EQ(raw.exec({refuseBody(QStringLiteral("refused"))}), QString());
    const auto failingDrainSave = [] {
        return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("full"))));
    };
    // The first round fails in SQLite for both calls. In the second the push fails through the
    // action it is given; a capture takes no such action, so it fails on the trigger again.
    for (const bool drainSave : {false, true}) {
        SCOPED_TRACE(drainSave ? "the drain's save" : "the main save");
        auto failedPush = library().storePushedSnippet(pushed(QStringLiteral("refused"), QStringLiteral("Fresh")),
            drainSave ? SnippetLibrary::SaveAction(failingDrainSave) : SnippetLibrary::SaveAction());
        ASSERT_FALSE(failedPush.hasValue());
        auto failedCapture = library().storeCapturedSnippet(QStringLiteral("refused"), std::nullopt, std::nullopt);
        ASSERT_FALSE(failedCapture.hasValue());
        EXPECT_EQ(inserted.count(), 2);
        EXPECT_FALSE(context().hasChanges());
        // What the two successful calls left: two snippets, and the folders "Captured" and "Work".
        // "Fresh" must not be among them.
        EXPECT_EQ(context().fetch<Snippet>()->size(), 2);
        EXPECT_EQ(context().fetch<SnippetFolder>()->size(), 2);
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder")).toInt(), 2);

    // The file waits in the inbox; once saving works again the same payload lands, heard once.
    ASSERT_EQ(raw.exec({QStringLiteral("DROP TRIGGER refuse")}), QString());
    ASSERT_TRUE(library().storePushedSnippet(pushed(QStringLiteral("refused"), QStringLiteral("Fresh"))).hasValue());
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder WHERE name='Fresh'")).toInt(), 1);
}

TEST_F(SnippetLibraryTest, ACapturedFolderWhoseSaveFailedIsSavedWithTheNextCapture)
{
    library().saveMainContext
        = [] { return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed))); };
    ASSERT_FALSE(library().storeCapturedSnippet(QStringLiteral("first"), std::nullopt, std::nullopt).hasValue());
    // The failed capture takes its snippet back out but leaves the new inbox folder pending in the
    // context, unlike a failed push, which removes the folder it made.
    SnippetFolder *pending = *QuorvelleStore::inboxFolder(context());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->persistentId(), 0);

    // With no action set, the library goes back to its ordinary save.
    library().saveMainContext = nullptr;
    auto second = library().storeCapturedSnippet(QStringLiteral("second"), std::nullopt, std::nullopt);
    ASSERT_TRUE(second.hasValue());
    EXPECT_EQ((*second)->folder(), pending);
    // Place 0 shows that the first, failed snippet no longer counts in the folder.
    EXPECT_EQ((*second)->sortIndex(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder WHERE is_inbox=1")).toInt(), 1);
    // group_concat joins all bodies, so this one text proves both that a single row exists and
    // which one it is.
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(body) FROM snippet")).toString(), QStringLiteral("second"));

    // A snippet whose own save fails leaves; the folder saved for it stays.
    fresh();
    RawDatabase raw(path());
    ASSERT_EQ(raw.exec({refuseBody(QStringLiteral("refused"))}), QString());
    ASSERT_FALSE(library().storeCapturedSnippet(QStringLiteral("refused"), std::nullopt, std::nullopt).hasValue());
    EXPECT_FALSE(context().hasChanges());
    // The folder is saved before the snippet, in a save of its own that the trigger does not
    // touch, so it survives when the snippet is refused.
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet_folder WHERE is_inbox=1")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 0);
}
