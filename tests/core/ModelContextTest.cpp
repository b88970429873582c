/*
 * Exercises the model objects and the ModelContext that stores them, from creation through insert,
 * edit, remove, save and fetch to a reopened store. Most tests open a container through the
 * fixture, hand objects to its main context as unique_ptrs and keep working with the raw pointers
 * that insert returns. Changes stay pending in the context until save, which writes them in one go
 * or leaves them all pending. Results are checked twice where it matters: on the live objects, and
 * with SQL on the stored rows. Tests that need a failure or a foreign writer use a second
 * connection to the same file, often with a trigger that aborts a chosen statement.
 */
#include "StoreFixture.h"

#include "core/ScratchpadDelivery.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "tests/support/ManualScheduler.h"

#include <QMetaProperty>
#include <QSignalSpy>

namespace {

// The caller owns the result and normally moves it into ModelContext::insert. The folder is only
// pointed to, so it must be kept alive elsewhere. Sort indexes default to 0, so tests that depend
// on order have to pass their own.
std::unique_ptr<Snippet> makeSnippet(const QString &title, qint64 sortIndex = 0, SnippetFolder *folder = nullptr)
{
    return Snippet::create(title, QStringLiteral("/t"), QStringLiteral("body"), {}, false, sortIndex, folder);
}

// Keeps the order of the input, so comparing the result checks the order of a fetch as well as its
// contents.
QStringList titles(const QList<Snippet *> &snippets)
{
    QStringList list;
    for (const Snippet *snippet : snippets)
        list.append(snippet->title());
    return list;
}

} // namespace

class ModelContextTest : public StoreFixture
{
};

TEST_F(ModelContextTest, SnippetCreationRemovesNulFromItsTextsOnly)
{
    ManualScheduler clock;
    // A string of length one that holds U+0000, not an empty string; concatenation keeps it
    // because QString carries its own length.
    const QString nul(QChar(0));
    auto snippet = Snippet::create(QStringLiteral("a") + nul + QStringLiteral("b"), QStringLiteral("/x\u00e9"),
        nul + QStringLiteral("body") + nul, {QStringLiteral("x"), nul, QStringLiteral("x")}, true, 7, nullptr,
        QStringLiteral("App") + nul, QString(), clock);
    EXPECT_EQ(snippet->title(), QStringLiteral("ab"));
    // The bytes of the precomposed letter are compared, so a creation step that normalised the
    // trigger to "e" plus a combining accent would fail here.
    EXPECT_EQ(snippet->trigger().toUtf8(), QStringLiteral("/x\u00e9").toUtf8());
    EXPECT_EQ(snippet->body(), QStringLiteral("body"));
    // Cleaning works inside each tag and does not tidy the list: the tag that was only U+0000
    // becomes an empty tag, and the duplicate "x" and the order stay.
    EXPECT_EQ(snippet->tags(), (QStringList {QStringLiteral("x"), QString(), QStringLiteral("x")}));
    EXPECT_EQ(snippet->sourceAppName(), QStringLiteral("App") + nul);
    EXPECT_EQ(snippet->sourceBundleID(), QString());
    EXPECT_TRUE(snippet->isMonospaced());
    EXPECT_EQ(snippet->sortIndex(), 7);
    EXPECT_EQ(snippet->useCount(), 0);
    EXPECT_FALSE(snippet->lastUsedAt().has_value());
    // Exact equality is possible because the time comes from the scheduler passed to create, which
    // this test never advances.
    EXPECT_EQ(snippet->createdAt(), clock.now());
    EXPECT_EQ(snippet->createdAt(), snippet->updatedAt());
    EXPECT_FALSE(snippet->uuid().isNull());
    EXPECT_NE(snippet->uuid(), makeSnippet(QStringLiteral("other"))->uuid());
    EXPECT_EQ(snippet->modelContext(), nullptr);
}

TEST_F(ModelContextTest, EveryStoredValueSurvivesAReopen)
{
    // The 987 milliseconds are there to catch a stored format that rounds to whole seconds.
    const QDateTime used = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1, 987), Qt::UTC);
    // Copied out by value, so the comparison after the reopen does not need an object from the
    // first container.
    QUuid snippetId;
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        SnippetFolder *folder = context.insert(SnippetFolder::create(QStringLiteral("Work"), 3, true));
        Snippet *snippet = context.insert(
            Snippet::create(QStringLiteral("T \U0001F600"), QStringLiteral("/t"), QStringLiteral("line\n{{x}}"),
                {QStringLiteral("b"), QString(), QStringLiteral("b")}, true, -5, folder, QString(), std::nullopt));
        snippet->setUseCount(3);
        snippet->setLastUsedAt(used);
        snippetId = snippet->uuid();
        context.insert(ScratchpadNote::create(QStringLiteral("draft"), used));
        ASSERT_TRUE(context.save().hasValue());
        // The save assigns the row id to the live object. An object without a stored row has id 0,
        // as the failed-save test checks.
        EXPECT_GT(snippet->persistentId(), 0);
        EXPECT_FALSE(context.hasChanges());
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    auto snippets = context.fetch<Snippet>();
    ASSERT_TRUE(snippets.hasValue());
    ASSERT_EQ(snippets->size(), 1);
    const Snippet *snippet = snippets->first();
    EXPECT_EQ(snippet->uuid(), snippetId);
    EXPECT_EQ(snippet->title(), QStringLiteral("T \U0001F600"));
    EXPECT_EQ(snippet->body(), QStringLiteral("line\n{{x}}"));
    EXPECT_EQ(snippet->tags(), (QStringList {QStringLiteral("b"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(snippet->isMonospaced());
    EXPECT_EQ(snippet->sortIndex(), -5);
    EXPECT_EQ(snippet->useCount(), 3);
    EXPECT_EQ(snippet->lastUsedAt(), used);
    // Still equal although the use count and the last use were set after creation: recording a use
    // does not count as an update of the snippet.
    EXPECT_EQ(snippet->createdAt(), snippet->updatedAt());
    // An empty source name and no source name stay apart.
    ASSERT_TRUE(snippet->sourceAppName().has_value());
    EXPECT_TRUE(snippet->sourceAppName()->isEmpty());
    EXPECT_FALSE(snippet->sourceBundleID().has_value());
    ASSERT_NE(snippet->folder(), nullptr);
    EXPECT_EQ(snippet->folder()->name(), QStringLiteral("Work"));
    EXPECT_TRUE(snippet->folder()->isInbox());
    EXPECT_EQ(snippet->folder()->sortIndex(), 3);
    // The relationship is restored in both directions and to the same object, since the folder
    // lists the very pointer the fetch returned.
    EXPECT_EQ(snippet->folder()->snippets(), QList<Snippet *> {snippets->first()});
    auto notes = context.fetch<ScratchpadNote>();
    ASSERT_TRUE(notes.hasValue());
    ASSERT_EQ(notes->size(), 1);
    EXPECT_EQ(notes->first()->text(), QStringLiteral("draft"));
    EXPECT_EQ(notes->first()->updatedAt(), used);
}

// Texts come back from the file as they were set, U+0000 included (only creation removes it,
// and not from the source name). A lone surrogate, which has no UTF-8 form, comes back as U+FFFD
// and takes no neighbour with it.
TEST_F(ModelContextTest, TextsComeBackCharacterForCharacter)
{
    const QString nul(QChar(0));
    // Neither surrogate has a partner: the high one is followed by "x" and the low one by "y".
    // Four code units go in and four come out, with each surrogate replaced by one U+FFFD.
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x") + QString(QChar(0xDC00)) + QStringLiteral("y");
    const QString replaced = QStringLiteral("\uFFFDx\uFFFDy");
    // Only the last row expects a different text back. The row with "e" and U+0301 would expose
    // normalisation, and its emoji with a skin tone would expose damage to valid surrogate pairs.
    const struct
    {
        QString written;
        QString read;
    } rows[] = {
        {QStringLiteral("App") + nul + QStringLiteral("z"), QStringLiteral("App") + nul + QStringLiteral("z")},
        {nul, nul},
        {QStringLiteral("a\u2028b\"\\/\r\n\t"), QStringLiteral("a\u2028b\"\\/\r\n\t")},
        {QStringLiteral("e\u0301 \U0001F44D\U0001F3FD \u6771"), QStringLiteral("e\u0301 \U0001F44D\U0001F3FD \u6771")},
        {lone, replaced},
    };
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        for (const auto &row : rows) {
            Snippet *snippet = context.insert(Snippet::create(
                QStringLiteral("t"), QString(), QString(), {}, false, 0, nullptr, row.written, row.written));
            // These three are set after creation because create would strip the U+0000 from them.
            // The two source names can go through create, which leaves them as they are.
            snippet->setTitle(row.written);
            snippet->setTrigger(row.written);
            snippet->setBody(row.written);
        }
        context.insert(SnippetFolder::create(lone, 0, false));
        context.insert(ScratchpadNote::create(lone, QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(context.save().hasValue());
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    auto snippets = context.fetch<Snippet>();
    ASSERT_EQ(snippets->size(), qsizetype(std::size(rows)));
    // Snippet i is compared with row i, so the loop relies on a fetch without sortBy returning the
    // snippets in the order they were inserted.
    for (qsizetype i = 0; i < snippets->size(); ++i) {
        SCOPED_TRACE(i);
        const Snippet *snippet = snippets->at(i);
        const QString &read = rows[i].read;
        EXPECT_EQ(snippet->title(), read);
        EXPECT_EQ(snippet->trigger(), read);
        EXPECT_EQ(snippet->body(), read);
        EXPECT_EQ(snippet->sourceAppName(), read);
        EXPECT_EQ(snippet->sourceBundleID(), read);
    }
    EXPECT_EQ(context.fetch<SnippetFolder>()->first()->name(), replaced);
    EXPECT_EQ(context.fetch<ScratchpadNote>()->first()->text(), replaced);
}

// Every set notifies, also of an equal value, and touches no other property of the object.
TEST_F(ModelContextTest, EverySetNotifiesOnlyItsOwnProperty)
{
    auto folder = SnippetFolder::create(QStringLiteral("F"), 0, false);
    std::vector<std::unique_ptr<QObject>> objects;
    // The snippet keeps the folder's address. Moving the unique_ptr into the list afterwards does
    // not move the folder itself, so the pointer stays good.
    objects.push_back(makeSnippet(QStringLiteral("s"), 0, folder.get()));
    objects.push_back(ScratchpadNote::create(QStringLiteral("n"), QDateTime::currentDateTimeUtc()));
    objects.push_back(ScratchpadDelivery::create(QUuid::createUuid()));
    objects.push_back(std::move(folder));
    for (const auto &object : objects) {
        const QMetaObject *meta = object->metaObject();
        int writable = 0;
        // Starting at propertyOffset leaves out inherited properties, so only those declared by
        // the object's own class are tried.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isWritable())
                continue;
            ++writable;
            // New spies for each property under test, so the counts start from zero and earlier
            // writes do not add to them.
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            // Read-only properties are watched too, so a setter that also signals one of them is
            // caught. For the same reason a writable property cannot share its notify signal with
            // another property of the class.
            for (int j = meta->propertyOffset(); j < meta->propertyCount(); ++j)
                spies.push_back(std::make_unique<QSignalSpy>(object.get(), meta->property(j).notifySignal()));
            const QVariant same = property.read(object.get());
            // The value just read is written back twice, so nothing changes and two notifications
            // are still expected. A setter that returned early on an equal value would give a
            // count of 0.
            ASSERT_TRUE(property.write(object.get(), same)) << meta->className() << "." << property.name();
            ASSERT_TRUE(property.write(object.get(), same));
            for (int j = meta->propertyOffset(); j < meta->propertyCount(); ++j) {
                EXPECT_EQ(spies[j - meta->propertyOffset()]->count(), j == i ? 2 : 0)
                    << meta->className() << "." << property.name() << " -> " << meta->property(j).name();
            }
        }
        // Without this, a class with no writable property would skip all the checks above and
        // pass.
        EXPECT_GT(writable, 0) << meta->className();
    }
}

TEST_F(ModelContextTest, MovingASnippetKeepsBothFoldersConsistent)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    SnippetFolder *a = context.insert(SnippetFolder::create(QStringLiteral("A"), 0, false));
    SnippetFolder *b = context.insert(SnippetFolder::create(QStringLiteral("B"), 1, false));
    Snippet *snippet = context.insert(makeSnippet(QStringLiteral("s"), 0, a));
    EXPECT_EQ(a->snippets(), QList<Snippet *> {snippet});
    // The spies are attached after the snippet was filed in A, so that first filing is not
    // counted.
    QSignalSpy aChanged(a, &SnippetFolder::snippetsChanged);
    QSignalSpy bChanged(b, &SnippetFolder::snippetsChanged);
    // One call updates the snippet and both folders' lists, and each folder signals once.
    snippet->setFolder(b);
    EXPECT_TRUE(a->snippets().isEmpty());
    EXPECT_EQ(b->snippets(), QList<Snippet *> {snippet});
    EXPECT_EQ(aChanged.count(), 1);
    EXPECT_EQ(bChanged.count(), 1);
    ASSERT_TRUE(context.save().hasValue());
    // The snippet goes from B to no folder to A without a save in between, so the next save has to
    // write the final state rather than any of the steps.
    snippet->setFolder(nullptr);
    EXPECT_TRUE(b->snippets().isEmpty());
    snippet->setFolder(a);
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT folder_id FROM snippet")).toLongLong(), a->persistentId());
}

TEST_F(ModelContextTest, RemovingAFolderLeavesItsSnippetsUnfiled)
{
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        SnippetFolder *folder = context.insert(SnippetFolder::create(QStringLiteral("F"), 0, false));
        for (int i = 0; i < 3; ++i)
            context.insert(makeSnippet(QStringLiteral("s%1").arg(i), 10 + i, folder));
        // Saved and closed here so that the folder is loaded from the file below, where its list
        // of snippets is not yet in memory.
        ASSERT_TRUE(context.save().hasValue());
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    auto folders = context.fetch<SnippetFolder>();
    ASSERT_TRUE(folders.hasValue());
    ASSERT_EQ(folders->size(), 1);
    SnippetFolder *folder = folders->first();
    // The folder's stored snippets are read on first use, before any snippet was fetched.
    const QList<Snippet *> filed = folder->snippets();
    ASSERT_EQ(filed.size(), 3);
    // The list taken above is a separate copy, so it still names the three snippets after the
    // folder is removed. Removal takes effect on the objects at once, before any save.
    context.remove(folder);
    EXPECT_TRUE(folder->isDeleted());
    for (const Snippet *snippet : filed) {
        EXPECT_EQ(snippet->folder(), nullptr);
        EXPECT_FALSE(snippet->isDeleted());
    }
    EXPECT_TRUE(context.fetch<SnippetFolder>()->isEmpty());
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet WHERE folder_id IS NULL")).toInt(), 3);
    // Unfiling changes the folder only; the sort indexes keep their values from creation.
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT group_concat(sort_index) FROM snippet")).toString(),
        QStringLiteral("10,11,12"));
    // The removed object stays alive, marked.
    EXPECT_TRUE(folder->isDeleted());
    EXPECT_EQ(folder->name(), QStringLiteral("F"));

    Snippet *gone = filed.first();
    // The new folder is itself unsaved, so the snippet is refiled and then removed before the
    // refiling ever reaches the file.
    gone->setFolder(context.insert(SnippetFolder::create(QStringLiteral("G"), 1, false)));
    SnippetFolder *other = gone->folder();
    context.remove(gone);
    EXPECT_TRUE(other->snippets().isEmpty());
    ASSERT_TRUE(context.save().hasValue());
    // Three snippets were stored and one was removed; the removed folder took none with it.
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 2);
}

TEST_F(ModelContextTest, FetchSeesPendingInsertsAndHidesPendingDeletes)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // Inserted with the larger sort index first, so that insertion order and sort order differ.
    Snippet *b = context.insert(makeSnippet(QStringLiteral("b"), 2));
    Snippet *a = context.insert(makeSnippet(QStringLiteral("a"), 1));
    ASSERT_TRUE(context.save().hasValue());
    Snippet *c = context.insert(makeSnippet(QStringLiteral("c"), 3));
    // From here b is stored but due for deletion and c is pending without a row. A fetch that only
    // read the table would return b and miss c.
    context.remove(b);

    FetchDescriptor<Snippet> bySortIndex;
    bySortIndex.sortBy = [](const Snippet &x, const Snippet &y) { return x.sortIndex() < y.sortIndex(); };
    EXPECT_EQ(titles(*context.fetch(bySortIndex)), (QStringList {QStringLiteral("a"), QStringLiteral("c")}));
    // With b hidden, sorting puts a (1) before c (3), so a limit of one yields a.
    bySortIndex.fetchLimit = 1;
    EXPECT_EQ(titles(*context.fetch(bySortIndex)), QStringList {QStringLiteral("a")});
    FetchDescriptor<Snippet> filtered;
    // The predicate receives objects, not rows, which is why it can also judge the unsaved c.
    filtered.predicate = [](const Snippet &snippet) { return snippet.title() != QLatin1String("a"); };
    EXPECT_EQ(*context.fetch(filtered), QList<Snippet *> {c});

    // One object per row: unsaved edits are never replaced by stored values.
    a->setTitle(QStringLiteral("edited"));
    auto again = context.fetch<Snippet>();
    EXPECT_TRUE(again->contains(a));
    EXPECT_EQ(a->title(), QStringLiteral("edited"));
    EXPECT_TRUE(a->hasSameIdentity(again->first()));
}

TEST_F(ModelContextTest, AStoredUuidIsUpdatedInsteadOfAdded)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Snippet *first = context.insert(makeSnippet(QStringLiteral("first")));
    ASSERT_TRUE(context.save().hasValue());
    const qint64 row = first->persistentId();

    SnippetFolder *home = context.insert(SnippetFolder::create(QStringLiteral("home"), 0, false));
    first->setFolder(home);
    ASSERT_TRUE(context.save().hasValue());
    auto replacement = makeSnippet(QStringLiteral("second"));
    // The uuid has to match before the insert and save. At that point first is still alive in the
    // context, so two objects claim the same stored row.
    replacement->setUuid(first->uuid());
    Snippet *second = context.insert(std::move(replacement));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 1);
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT title FROM snippet")).toString(), QStringLiteral("second"));
    // The row is reused rather than deleted and added again, so its id stays valid for whatever
    // refers to it.
    EXPECT_EQ(second->persistentId(), row);
    EXPECT_TRUE(first->isDeleted());
    EXPECT_EQ(*context.fetch<Snippet>(), QList<Snippet *> {second});
    // The replacement was created without a folder and its own state wins: it does not inherit
    // home, and first is taken out of home's list.
    EXPECT_TRUE(home->snippets().isEmpty());

    // A folder that takes over a stored row takes over its snippets as well.
    SnippetFolder *folder = context.insert(SnippetFolder::create(QStringLiteral("old"), 0, false));
    second->setFolder(folder);
    // Neither this snippet nor second is ever handed to the successor folder; the save has to find
    // both and move them over.
    Snippet *unknownToTheNewFolder = context.insert(makeSnippet(QStringLiteral("third"), 0, folder));
    ASSERT_TRUE(context.save().hasValue());
    auto renamed = SnippetFolder::create(QStringLiteral("renamed"), 0, false);
    renamed->setUuid(folder->uuid());
    SnippetFolder *successor = context.insert(std::move(renamed));
    // Snippets that pointed to the old folder must follow the row to its new object, or they would
    // keep pointing to one that is marked deleted.
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_TRUE(folder->isDeleted());
    EXPECT_EQ(second->folder(), successor);
    EXPECT_EQ(unknownToTheNewFolder->folder(), successor);
    EXPECT_EQ(successor->snippets().size(), 2);
    // The home folder still has its row and is filtered out. Had the successor been added instead
    // of taking over, the result would name both "old" and "renamed".
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT group_concat(name) FROM snippet_folder WHERE name <> 'home'"))
                  .toString(),
        QStringLiteral("renamed"));

    // For deliveries the payload id is what identifies a row. The second save brings two objects
    // with the payload already stored, so it must resolve a clash with the row and a clash between
    // the two pending ones.
    const QUuid payload = QUuid::createUuid();
    context.insert(ScratchpadDelivery::create(payload));
    ASSERT_TRUE(context.save().hasValue());
    context.insert(ScratchpadDelivery::create(payload));
    context.insert(ScratchpadDelivery::create(payload));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM scratchpad_delivery")).toInt(), 1);
    EXPECT_EQ(context.fetch<ScratchpadDelivery>()->size(), 1);
}

TEST_F(ModelContextTest, AFailedSaveRollsBackAndKeepsEveryChangePending)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Snippet *edited = context.insert(makeSnippet(QStringLiteral("edited")));
    Snippet *removed = context.insert(makeSnippet(QStringLiteral("removed")));
    ASSERT_TRUE(context.save().hasValue());

    // A separate connection sees only what was committed, which makes it a fair witness of the
    // rollback.
    RawDatabase raw(container->storeFile());
    // Only a snippet titled "new" is refused, so the other changes in the same save could succeed
    // on their own. They must be undone together with it.
    ASSERT_EQ(raw.exec({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON snippet WHEN NEW.title = 'new' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")}),
        QString());
    // One save now carries a new folder, a new snippet in it, an edit and a removal, so each kind
    // of change has to survive the failure.
    SnippetFolder *folder = context.insert(SnippetFolder::create(QStringLiteral("F"), 0, false));
    Snippet *added = context.insert(makeSnippet(QStringLiteral("new"), 0, folder));
    edited->setTitle(QStringLiteral("changed"));
    context.remove(removed);

    auto failed = context.save();
    ASSERT_FALSE(failed.hasValue());
    EXPECT_EQ(failed.error().kind(), StoreError::Kind::SaveFailed);
    EXPECT_TRUE(failed.error().localizedDescription().contains(QLatin1String("refused")));
    EXPECT_TRUE(context.hasChanges());
    // An id left over from the undone insert would name a row that does not exist, and the retry
    // could then mistake the object for a stored one.
    EXPECT_EQ(added->persistentId(), 0);
    EXPECT_EQ(folder->persistentId(), 0);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT group_concat(title) FROM snippet ORDER BY id")).toString(),
        QStringLiteral("edited,removed"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM snippet_folder")).toInt(), 0);

    ASSERT_EQ(raw.exec({QStringLiteral("DROP TRIGGER refuse")}), QString());
    // The retry repeats no edit or insert: the context must still hold all four changes from
    // before the failure.
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT group_concat(title) FROM snippet ORDER BY id")).toString(),
        QStringLiteral("changed,new"));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT folder_id FROM snippet WHERE title='new'")).toLongLong(),
        folder->persistentId());
}

TEST_F(ModelContextTest, ASnippetFiledOutsideItsContextIsNotSaved)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // This folder is never inserted, so it has no row that the snippet's folder_id could refer to.
    auto stray = SnippetFolder::create(QStringLiteral("stray"), 0, false);
    Snippet *snippet = context.insert(makeSnippet(QStringLiteral("s"), 0, stray.get()));
    // The save reports the problem instead of quietly storing the snippet as unfiled.
    auto refused = context.save();
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().kind(), StoreError::Kind::InvalidRelationship);
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 0);
    // Dropping the stray folder unfiles the snippet; then it saves.
    stray.reset();
    // Destroying a folder clears the pointer in its snippets, which is what keeps them from
    // pointing to freed memory.
    EXPECT_EQ(snippet->folder(), nullptr);
    EXPECT_TRUE(context.save().hasValue());
}

TEST_F(ModelContextTest, RemovingAPendingInsertUndoesIt)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Snippet *snippet = context.insert(makeSnippet(QStringLiteral("s")));
    // The insert and the removal cancel out, leaving nothing to save. The pointer remains usable
    // and marked as deleted, as it does for a stored object.
    context.remove(snippet);
    EXPECT_TRUE(snippet->isDeleted());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_TRUE(context.fetch<Snippet>()->isEmpty());
    EXPECT_TRUE(context.save().hasValue());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 0);
}

// Later fetches read only the rows they do not know yet; rows written or deleted through
// another connection still show.
TEST_F(ModelContextTest, LaterFetchesSeeRowsWrittenElsewhere)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Snippet *own = context.insert(makeSnippet(QStringLiteral("own")));
    ASSERT_TRUE(context.save().hasValue());
    ASSERT_EQ(context.fetch<Snippet>()->size(), 1);

    RawDatabase raw(container->storeFile());
    // An ASSERT inside the lambda leaves only the lambda, not the test; the size checks after each
    // call would then show the shortfall.
    auto addRows = [&raw](int count) {
        for (int i = 0; i < count; ++i) {
            // randomblob(16) gives every row its own 32-digit uuid, so the rows do not collide
            // with each other.
            ASSERT_EQ(raw.exec({QStringLiteral("INSERT INTO snippet (uuid,title,trigger_text,body,tags,is_monospaced,"
                                               "sort_index,use_count,created_at,updated_at) VALUES "
                                               "(upper(hex(randomblob(16))),'other','','','[]',0,0,0,1,1)")}),
                QString());
        }
    };
    addRows(2);
    // One own row plus two foreign ones; the next batch brings it to 3 + 40 = 43. Together they
    // cover few and many unknown rows compared with those already known.
    EXPECT_EQ(context.fetch<Snippet>()->size(), 3);
    addRows(40);
    auto all = context.fetch<Snippet>();
    ASSERT_EQ(all->size(), 43);
    // Compared by pointer: the row known before is still represented by the same object, not by a
    // fresh one.
    EXPECT_EQ(all->first(), own);
    // This object is not removed through the context, so the fetch itself has to notice that its
    // row is gone and leave it out.
    ASSERT_EQ(raw.exec({QStringLiteral("DELETE FROM snippet WHERE title='own'")}), QString());
    EXPECT_EQ(context.fetch<Snippet>()->size(), 42);
}

// An edit writes the columns that were set and no others, so unrelated indexes stay untouched.
TEST_F(ModelContextTest, ASaveWritesOnlyTheColumnsThatWereSet)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Snippet *snippet = context.insert(makeSnippet(QStringLiteral("s")));
    ASSERT_TRUE(context.save().hasValue());
    RawDatabase raw(container->storeFile());
    // SQLite fires an UPDATE OF trigger when a listed column appears in the SET clause, even if
    // its value stays the same. Rewriting the whole row with unchanged values would therefore
    // abort.
    ASSERT_EQ(raw.exec({QStringLiteral("CREATE TRIGGER watch BEFORE UPDATE OF uuid, folder_id, body ON snippet "
                                       "BEGIN SELECT RAISE(ABORT, 'untouched column written'); END")}),
        QString());
    snippet->setTitle(QStringLiteral("t"));
    snippet->setUseCount(4);
    EXPECT_TRUE(context.save().hasValue());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT title || use_count FROM snippet")).toString(), QStringLiteral("t4"));
    // The counter-check: setting a watched column makes the save fail, which proves that the
    // trigger works and that the success above means something.
    snippet->setBody(QStringLiteral("b"));
    EXPECT_FALSE(context.save().hasValue());
}

TEST_F(ModelContextTest, ASaveTellsObserversWhatItWroteAndAFailedSaveSaysNothing)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    QStringList notices;
    // The cast is valid only because this test inserts nothing but snippets. Each signal becomes
    // one line, such as "inserted kept,gone", so a single list records both contents and order.
    const auto describe = [&](const QString &what, const QList<PersistentModel *> &objects) {
        QStringList names;
        for (const PersistentModel *object : objects)
            names.append(static_cast<const Snippet *>(object)->title());
        notices.append(what + QLatin1Char(' ') + names.join(QLatin1Char(',')));
    };
    QObject::connect(&context, &ModelContext::objectsInserted,
        [&](const QList<PersistentModel *> &objects) { describe(QStringLiteral("inserted"), objects); });
    QObject::connect(&context, &ModelContext::objectsUpdated,
        [&](const QList<PersistentModel *> &objects) { describe(QStringLiteral("updated"), objects); });
    QObject::connect(&context, &ModelContext::objectsRemoved,
        [&](const QList<PersistentModel *> &objects) { describe(QStringLiteral("removed"), objects); });
    QObject::connect(&context, &ModelContext::saved, [&] { notices.append(QStringLiteral("saved")); });

    // With nothing pending the save succeeds without any signal, not even saved.
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(notices, QStringList());

    Snippet *kept = context.insert(makeSnippet(QStringLiteral("kept")));
    Snippet *gone = context.insert(makeSnippet(QStringLiteral("gone")));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(notices, (QStringList {QStringLiteral("inserted kept,gone"), QStringLiteral("saved")}));

    notices.clear();
    // The edit comes first, then the removal, then the insert, yet the notices are expected as
    // inserted, updated, removed, saved. Their order is fixed by the save and not by the calls.
    kept->setTitle(QStringLiteral("edited"));
    context.remove(gone);
    context.insert(makeSnippet(QStringLiteral("added")));
    // Inserted and dropped before any save: never stored, so never told.
    context.remove(context.insert(makeSnippet(QStringLiteral("dropped"))));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(notices,
        (QStringList {QStringLiteral("inserted added"), QStringLiteral("updated edited"),
            QStringLiteral("removed gone"), QStringLiteral("saved")}));

    notices.clear();
    RawDatabase raw(container->storeFile());
    ASSERT_EQ(raw.exec({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON snippet WHEN NEW.title = 'refused' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")}),
        QString());
    context.insert(makeSnippet(QStringLiteral("refused")));
    // A valid edit waits beside the refused insert, so a notice sent before the whole save had
    // succeeded would show up here.
    kept->setTitle(QStringLiteral("again"));
    ASSERT_FALSE(context.save().hasValue());
    EXPECT_EQ(notices, QStringList());

    // A newer object that takes over a stored row replaces the older one for observers.
    ASSERT_EQ(raw.exec({QStringLiteral("DROP TRIGGER refuse")}), QString());
    // Both leftover changes are stored now, which gives kept the title "again"; the removal notice
    // below uses that title. The notices of this save are then cleared.
    ASSERT_TRUE(context.save().hasValue());
    notices.clear();
    auto replacement = makeSnippet(QStringLiteral("replacement"));
    replacement->setUuid(kept->uuid());
    context.insert(std::move(replacement));
    ASSERT_TRUE(context.save().hasValue());
    // Observers are told of a different object, so the takeover counts as one insert and one
    // removal, although the table only had a row updated.
    EXPECT_EQ(notices,
        (QStringList {
            QStringLiteral("inserted replacement"), QStringLiteral("removed again"), QStringLiteral("saved")}));
}

TEST_F(ModelContextTest, AStoreOfAnEarlierReleaseGainsTheFolderOrderIndexWhenOpened)
{
    {
        // The first open creates a complete current store, which is then turned into an older one
        // by taking the index away.
        auto container = openStore();
        ASSERT_TRUE(container);
    }
    {
        // No container is open at this point, so the path comes from the fixture.
        RawDatabase raw(storePath());
        // Dropping the index leaves user_version untouched, so the next open cannot tell from that
        // number that the index is missing.
        ASSERT_EQ(raw.exec({QStringLiteral("DROP INDEX snippet_by_folder_order")}), QString());
    }
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_EQ(scalar(*container,
                  QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                 "name='snippet_by_folder_order'"))
                  .toInt(),
        1);
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA user_version")).toInt(), 2);
}
