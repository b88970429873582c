/*
 * Runs the library store against real SQLite files and, in a few cases, in-memory containers:
 * opening, upgrading, seeding, saving and refusing. The tests open a container, change models
 * through its ModelContext, then look at the outcome from outside as well, by SQL, file bytes or
 * file modes. RawDatabase is a second way into the same file, used to prepare or alter it behind
 * the model layer. Where a test must prove that something was stored, it drops the container first
 * and opens a new one, because a live context can also answer from objects not yet saved.
 */
#include "StoreFixture.h"

#include "core/ScratchpadDelivery.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "kit/AppIdentity.h"
#include "tests/support/ManualScheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// Returns the permission bits with the file type masked off, so a regular file with st_mode
// 0100600 gives 0600. A path that cannot be read gives -1, which equals no octal mode and
// therefore fails the comparison. stat() follows links, so a link reports the mode of its target.
int modeOf(const QString &path)
{
    // The word struct is required, because the function stat hides the type of the same name.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Orders a fetch by sort index and sets nothing else. Tests that pick snippets by position need
// it, since a plain fetch promises them no order.
FetchDescriptor<Snippet> bySortIndex()
{
    FetchDescriptor<Snippet> descriptor;
    descriptor.sortBy = [](const Snippet &a, const Snippet &b) { return a.sortIndex() < b.sortIndex(); };
    return descriptor;
}

// The tables of the first version, as that version wrote them.
const QStringList versionOneTables = {
    QStringLiteral("CREATE TABLE snippet_folder (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE, "
                   "name TEXT NOT NULL, sort_index INTEGER NOT NULL, is_inbox INTEGER NOT NULL, "
                   "created_at INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE snippet (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE, "
                   "title TEXT NOT NULL, trigger_text TEXT NOT NULL, body TEXT NOT NULL, tags TEXT NOT NULL, "
                   "is_monospaced INTEGER NOT NULL, sort_index INTEGER NOT NULL, use_count INTEGER NOT NULL, "
                   "last_used_at INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
                   "source_app_name TEXT, source_bundle_id TEXT, "
                   "folder_id INTEGER REFERENCES snippet_folder(id) ON DELETE SET NULL)"),
    QStringLiteral("CREATE INDEX snippet_by_folder ON snippet(folder_id)"),
    QStringLiteral("CREATE TABLE scratchpad_note (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL, "
                   "updated_at INTEGER NOT NULL)"),
};

} // namespace

class QuorvelleStoreTest : public StoreFixture
{
};

TEST_F(QuorvelleStoreTest, TheFolderIsPrivateAndTheStoreFileToo)
{
    EXPECT_EQ(
        QuorvelleStore::storeFile(), AppIdentity::applicationSupportDirectory() + QStringLiteral("/Quorvelle.store"));
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_EQ(modeOf(QFileInfo(storePath()).absolutePath()), 0700);
    EXPECT_EQ(modeOf(storePath()), 0600);
    // A row is saved first so that there is something in the write-ahead log. The log's mode has
    // to be read before the container is reset, because SQLite normally deletes the log when the
    // last connection closes.
    container->mainContext().insert(SnippetFolder::create(QStringLiteral("F"), 0, false));
    ASSERT_TRUE(container->mainContext().save().hasValue());
    ASSERT_TRUE(QFileInfo::exists(storePath() + QStringLiteral("-wal")));
    EXPECT_EQ(modeOf(storePath() + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // SQLite keeps WAL mode in the file, but foreign_keys and synchronous belong to a connection
    // and must be set at each open. They are therefore read through the container and not through
    // a separate RawDatabase connection. The value 2 for synchronous is FULL.
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA user_version")).toInt(), 2);
    container.reset();
    // An existing folder and library open again.
    EXPECT_TRUE(openStore());

    // A folder that cannot be made fails before SQLite is involved.
    QFile blocker(m_folder.filePath(QStringLiteral("blocker")));
    // Opening for writing creates the empty file. A regular file now stands where the path below
    // needs a directory, so creating the folder fails whatever rights the test runs with.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto refused
        = QuorvelleStore::makeContainer(m_folder.filePath(QStringLiteral("blocker/Quorvelle/Quorvelle.store")));
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().kind(), StoreError::Kind::CannotCreateFolder);
}

// Nothing that is not a library of ours is written to: the bytes stay exactly as they were.
TEST_F(QuorvelleStoreTest, AFileThatIsNotOursFailsAndStaysByteIdentical)
{
    // Writes a valid library with the given number of snippets. The container is local, so it is
    // closed when the lambda returns and the cases can then alter the file without an open
    // connection. An ASSERT in here leaves only the lambda, not the test that called it.
    auto writeLibrary = [this](int snippets) {
        auto container = openStore();
        for (int i = 0; i < snippets; ++i) {
            container->mainContext().insert(Snippet::create(
                QStringLiteral("t%1").arg(i), QString(), QString(4000, QLatin1Char('x')), {}, false, i));
        }
        ASSERT_TRUE(container->mainContext().save().hasValue());
    };
    // One unacceptable file: make() puts it at storePath(), and expected is the error kind that
    // opening must report.
    struct Case
    {
        const char *name;
        std::function<void()> make;
        StoreError::Kind expected;
    };
    const std::vector<Case> cases = {
        {"random bytes",
            [this] {
                // The fixed seed gives the same bytes on each run, so a failure can be repeated.
                QRandomGenerator random(42);
                // The buffer may start uninitialized because the loop overwrites each of its
                // bytes; bounded(256) yields 0 to 255.
                QByteArray bytes(8192, Qt::Uninitialized);
                for (char &byte : bytes)
                    byte = char(random.bounded(256));
                QFile file(storePath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            },
            StoreError::Kind::NotALibrary},
        {"short text",
            [this] {
                // Nine bytes, far less than the 100-byte header that a SQLite database starts
                // with.
                QFile file(storePath());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("my notes\n");
            },
            StoreError::Kind::NotALibrary},
        {"truncated library",
            [&] {
                // Fifty bodies of 4000 characters make at least 200000 bytes, which is why the
                // size check at 100000 holds. Cutting the file in half keeps the header at its
                // start but loses pages that the header still counts.
                writeLibrary(50);
                QFile file(storePath());
                ASSERT_GT(file.size(), 100000);
                ASSERT_TRUE(file.resize(file.size() / 2));
            },
            StoreError::Kind::NotALibrary},
        {"newer version",
            [&] {
                // A complete library whose version number is then raised to 3, one above the 2
                // that this code writes. Only the number differs, so the refusal must come from
                // the version check.
                writeLibrary(1);
                RawDatabase raw(storePath());
                ASSERT_EQ(raw.exec({QStringLiteral("PRAGMA user_version=3")}), QString());
            },
            StoreError::Kind::NewerVersion},
        {"another program's database",
            [this] {
                // A sound SQLite file whose version number was never set and so is 0. It shows
                // that being a database is not enough; the tables have to be ours too.
                RawDatabase raw(storePath());
                ASSERT_EQ(
                    raw.exec({QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT)")}), QString());
            },
            StoreError::Kind::NotALibrary},
        {"version 2 without its tables",
            [this] {
                // The version number is right, but there is only one table and it has a single
                // column. The number alone must not be taken as proof of a library.
                RawDatabase raw(storePath());
                ASSERT_EQ(raw.exec({QStringLiteral("CREATE TABLE snippet (id INTEGER PRIMARY KEY)"),
                              QStringLiteral("PRAGMA user_version=2")}),
                    QString());
            },
            StoreError::Kind::NotALibrary},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case starts from an empty folder. Without this, writeLibrary() would try to open
        // the unusable file left by the case before.
        QDir(QFileInfo(storePath()).absolutePath()).removeRecursively();
        // Several cases write with QFile or open SQLite directly, and neither creates missing
        // directories.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
        testCase.make();
        // Only the main file may decide the result. A log left behind could be replayed into the
        // main file during the open, which would change its bytes.
        for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(storePath() + side);
        const QByteArray before = fileBytes(storePath());
        // Catches a make() that stopped early, since a failed ASSERT inside it does not end this
        // loop.
        ASSERT_FALSE(before.isEmpty());
        auto container = QuorvelleStore::makeContainer(storePath());
        ASSERT_FALSE(container.hasValue());
        EXPECT_EQ(container.error().kind(), testCase.expected) << qPrintable(container.error().localizedDescription());
        EXPECT_FALSE(container.error().localizedDescription().isEmpty());
        // The refused open must not have changed a single byte, even in the cases where SQLite
        // itself can read the file.
        EXPECT_EQ(fileBytes(storePath()), before);
        // Comparing the main file is not enough, because in WAL mode a write lands in the log
        // first. An empty log is accepted; one with content would mean that something was written.
        EXPECT_FALSE(QFileInfo::exists(storePath() + QStringLiteral("-wal"))
            && QFileInfo(storePath() + QStringLiteral("-wal")).size() > 0);
    }
}

// Builds a version 1 file with plain SQL, so the old layout does not depend on today's models,
// then opens it and checks each column that was filled.
TEST_F(QuorvelleStoreTest, AVersionOneLibraryOpensWithItsRowsIntact)
{
    // SQLite creates a missing file but not a missing folder, and no container has been opened yet
    // to make it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
    const QUuid folderId = QUuid::createUuid();
    const QUuid filedId = QUuid::createUuid();
    {
        RawDatabase raw(storePath());
        ASSERT_EQ(raw.exec(versionOneTables), QString());
        QSqlQuery insert(raw.database());
        ASSERT_TRUE(
            insert.prepare(QStringLiteral("INSERT INTO snippet_folder (uuid,name,sort_index,is_inbox,created_at) "
                                          "VALUES (?,'Captured',0,1,1000)")));
        // Uuids go in as upper-case text without braces, like the literal used for the loose
        // snippet below. The later checks compare QUuid values, so letter case plays no part in
        // them.
        insert.bindValue(0, folderId.toString(QUuid::WithoutBraces).toUpper());
        ASSERT_TRUE(insert.exec());
        ASSERT_TRUE(insert.prepare(QStringLiteral(
            "INSERT INTO snippet (uuid,title,trigger_text,body,tags,is_monospaced,sort_index,use_count,last_used_at,"
            "created_at,updated_at,source_app_name,source_bundle_id,folder_id) VALUES "
            "(?,?,'/a','body a','[\"x\",\"y\"]',1,4,2,5000,1000,2000,'Terminal','org.term',?)")));
        // The placeholders are uuid, title and folder_id, in that order; the other values stand in
        // the statement itself.
        insert.bindValue(0, filedId.toString(QUuid::WithoutBraces).toUpper());
        insert.bindValue(1, QStringLiteral("filed"));
        // The folder above was the first row in its table, so AUTOINCREMENT gave it id 1.
        insert.bindValue(2, 1);
        ASSERT_TRUE(insert.exec());
        // This snippet leaves out last_used_at, both source columns and folder_id, so they are
        // NULL. The version is set to 1 here as well, which makes the next open take the file for
        // a version 1 library. The block then ends, and with it the use of the raw connection.
        ASSERT_EQ(raw.exec({QStringLiteral("INSERT INTO snippet (uuid,title,trigger_text,body,tags,is_monospaced,"
                                           "sort_index,use_count,created_at,updated_at) VALUES "
                                           "('2B0F6C1E-7A57-4C4B-9F1A-3E2D1C0B9A87','loose','','','[]',0,0,0,1,1)"),
                      QStringLiteral("INSERT INTO scratchpad_note (text,updated_at) VALUES ('draft',3000)"),
                      QStringLiteral("PRAGMA user_version=1")}),
            QString());
    }

    // The upgrade happens during this open; no separate call is needed.
    auto container = openStore();
    ASSERT_TRUE(container);
    ModelContext &context = container->mainContext();
    EXPECT_EQ(scalar(*container, QStringLiteral("PRAGMA user_version")).toInt(), 2);
    // An empty result, not an error, shows that the upgrade created the delivery table.
    EXPECT_TRUE(context.fetch<ScratchpadDelivery>()->isEmpty());
    // The sort indexes are 0 for the loose snippet and 4 for the filed one, so they come back at
    // positions 0 and 1.
    auto snippets = context.fetch(bySortIndex());
    ASSERT_EQ(snippets->size(), 2);
    const Snippet *filed = snippets->at(1);
    EXPECT_EQ(filed->uuid(), filedId);
    EXPECT_EQ(filed->title(), QStringLiteral("filed"));
    EXPECT_EQ(filed->trigger(), QStringLiteral("/a"));
    EXPECT_EQ(filed->tags(), (QStringList {QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_TRUE(filed->isMonospaced());
    EXPECT_EQ(filed->useCount(), 2);
    // Times are stored as milliseconds since the epoch and read as UTC: 5000 is five seconds after
    // it.
    EXPECT_EQ(filed->lastUsedAt(), QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC));
    EXPECT_EQ(filed->createdAt(), QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    EXPECT_EQ(filed->updatedAt(), QDateTime::fromMSecsSinceEpoch(2000, Qt::UTC));
    EXPECT_EQ(filed->sourceAppName(), QStringLiteral("Terminal"));
    EXPECT_EQ(filed->sourceBundleID(), QStringLiteral("org.term"));
    ASSERT_NE(filed->folder(), nullptr);
    EXPECT_EQ(filed->folder()->uuid(), folderId);
    // NULL columns come back as a null folder and an optional without a value, not as an empty
    // string.
    EXPECT_EQ(snippets->at(0)->folder(), nullptr);
    EXPECT_FALSE(snippets->at(0)->sourceAppName().has_value());
    auto inbox = QuorvelleStore::inboxFolder(context);
    ASSERT_TRUE(inbox.hasValue());
    // Compares pointers, not uuids: the inbox lookup and the snippet's own folder must lead to the
    // same object in the context.
    EXPECT_EQ(*inbox, filed->folder());
    EXPECT_EQ(context.fetch<ScratchpadNote>()->first()->text(), QStringLiteral("draft"));

    // The added table works, and a second open needs no migration.
    context.insert(ScratchpadDelivery::create(QUuid::createUuid()));
    ASSERT_TRUE(context.save().hasValue());
    // The container is released before the next open, so the counts below come from the file.
    container.reset();
    container = openStore();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->mainContext().fetch<ScratchpadDelivery>()->size(), 1);
    EXPECT_EQ(container->mainContext().fetch<Snippet>()->size(), 2);
}

// Seeds an empty library, checks the folder at once and the snippets after reopening, then seeds
// again.
TEST_F(QuorvelleStoreTest, SeedingFillsOnlyALibraryWithoutAnInboxFolder)
{
    // Passed as the clock, it makes the creation time predictable, so the test can demand equality
    // and not just a time close to now.
    ManualScheduler clock;
    auto container = openStore();
    ModelContext &context = container->mainContext();
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context, clock).hasValue());
    // Seeding saves by itself; the caller has nothing left to save.
    EXPECT_FALSE(context.hasChanges());

    auto folders = context.fetch<SnippetFolder>();
    ASSERT_EQ(folders->size(), 1);
    EXPECT_EQ(folders->first()->name(), QStringLiteral("Captured"));
    EXPECT_EQ(folders->first()->sortIndex(), 0);
    EXPECT_TRUE(folders->first()->isInbox());
    EXPECT_EQ(folders->first()->createdAt(), clock.now());

    // Describes one sample. length counts UTF-16 units of the body and lineFeeds its newline
    // characters: "docker ps" has 9 and 0. The numbers catch a changed or shortened body without
    // repeating each text here.
    struct Expected
    {
        QString title, trigger;
        QStringList tags;
        bool monospaced;
        qsizetype length, lineFeeds;
    };
    const QList<Expected> expected = {
        {QStringLiteral("Docker: list containers"), QStringLiteral("/docker"),
            {QStringLiteral("docker"), QStringLiteral("cli")}, true, 9, 0},
        {QStringLiteral("Code review prompt"), QStringLiteral("/review"),
            {QStringLiteral("ai"), QStringLiteral("prompt")}, false, 110, 2},
        {QStringLiteral("Git commit with message"), QStringLiteral("/gc"),
            {QStringLiteral("git"), QStringLiteral("cli")}, true, 26, 0},
        {QStringLiteral("Meeting follow-up"), QStringLiteral("/followup"), {QStringLiteral("email")}, false, 145, 6},
    };
    container.reset();
    container = openStore();
    auto snippets = container->mainContext().fetch(bySortIndex());
    ASSERT_EQ(snippets->size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Snippet *snippet = snippets->at(i);
        EXPECT_EQ(snippet->title(), expected[i].title);
        EXPECT_EQ(snippet->trigger(), expected[i].trigger);
        EXPECT_EQ(snippet->tags(), expected[i].tags);
        EXPECT_EQ(snippet->isMonospaced(), expected[i].monospaced);
        EXPECT_EQ(snippet->body().size(), expected[i].length);
        EXPECT_EQ(snippet->body().count(QLatin1Char('\n')), expected[i].lineFeeds);
        // Guards against a stray line break at the end, which would be inserted along with the
        // snippet.
        EXPECT_FALSE(snippet->body().endsWith(QLatin1Char('\n')));
        EXPECT_EQ(snippet->sortIndex(), i);
        EXPECT_EQ(snippet->useCount(), 0);
        EXPECT_EQ(snippet->folder(), nullptr);
        EXPECT_FALSE(snippet->sourceAppName().has_value());
        EXPECT_FALSE(snippet->sourceBundleID().has_value());
        // Both times must be equal on a snippet that has not been edited.
        EXPECT_EQ(snippet->createdAt(), snippet->updatedAt());
    }
    EXPECT_EQ(snippets->at(0)->body(), QStringLiteral("docker ps"));
    EXPECT_EQ(snippets->at(2)->body(), QStringLiteral("git commit -m \"{{cursor}}\""));
    EXPECT_TRUE(snippets->at(1)->body().endsWith(QLatin1String("severity.\n\n{{clipboard}}")));
    // Splitting at blank lines gives four parts. The three separators of two line feeds each
    // account for the 6 expected above.
    EXPECT_EQ(snippets->at(3)->body().split(QStringLiteral("\n\n")),
        (QStringList {QStringLiteral("Hi {{name=Sam}},"),
            QStringLiteral("Thanks for the {{meeting|planning session|check-in}} on {{date}}. My notes:"),
            QStringLiteral("{{notes:multiline}}"), QStringLiteral("Tell me if I missed anything.")}));

    // A second call adds nothing.
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(container->mainContext()).hasValue());
    // Counted by SQL, so these are stored rows and not objects in the context.
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 4);
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM snippet_folder")).toInt(), 1);
}

// Covers both directions: an inbox without snippets stops seeding, and snippets without an inbox
// do not.
TEST_F(QuorvelleStoreTest, TheInboxFolderAloneDecidesWhetherToSeed)
{
    {
        // An inbox folder and no snippets: nothing is added.
        auto container = QuorvelleStore::makeContainer(true);
        ModelContext &context = container.value()->mainContext();
        // Name and sort index differ from the seeded folder's "Captured" and 0, so only the inbox
        // flag can be what seeding recognizes.
        context.insert(SnippetFolder::create(QStringLiteral("Mine"), 5, true));
        ASSERT_TRUE(context.save().hasValue());
        ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context).hasValue());
        EXPECT_TRUE(context.fetch<Snippet>()->isEmpty());
        EXPECT_EQ(context.fetch<SnippetFolder>()->size(), 1);
    }
    // The samples but no inbox folder: the folder and four more samples, with new uuids.
    auto container = QuorvelleStore::makeContainer(true);
    ModelContext &context = container.value()->mainContext();
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context).hasValue());
    // The lookup returns a result that wraps a pointer. A failed lookup is an error, while a
    // missing inbox would be a null pointer, hence the separate check.
    SnippetFolder *inbox = *QuorvelleStore::inboxFolder(context);
    ASSERT_NE(inbox, nullptr);
    // The samples belong to no folder, so removing the inbox leaves all four in place.
    context.remove(inbox);
    ASSERT_TRUE(context.save().hasValue());
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context).hasValue());
    auto snippets = context.fetch<Snippet>();
    // Four samples from the first call and four from the second.
    ASSERT_EQ(snippets->size(), 8);
    QSet<QUuid> uuids;
    for (const Snippet *snippet : *snippets)
        uuids.insert(snippet->uuid());
    // Eight different uuids. The uuid column is UNIQUE in the tables above, so fixed uuids for the
    // samples would collide on the second seeding.
    EXPECT_EQ(uuids.size(), 8);
    EXPECT_NE(*QuorvelleStore::inboxFolder(context), nullptr);
}

// A failed save hands the error on and keeps what was inserted: a second call finds it pending
// (no second set of samples, no second note) and the next save that succeeds writes it once.
TEST_F(QuorvelleStoreTest, AFailedSeedOrNoteSaveKeepsItsInsertsForTheNextSave)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // A second connection to the same file. It can add triggers and count stored rows without
    // going through the context under test.
    RawDatabase raw(storePath());
    // RAISE(ABORT) makes each insert into these two tables fail. Inserts into snippet are not
    // refused, so a snippet row found later would reveal a save that was only partly undone.
    ASSERT_EQ(raw.exec({QStringLiteral("CREATE TRIGGER refuse_folder BEFORE INSERT ON snippet_folder "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  QStringLiteral("CREATE TRIGGER refuse_note BEFORE INSERT ON scratchpad_note "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")}),
        QString());

    auto seeded = QuorvelleStore::seedIfNeeded(context);
    ASSERT_FALSE(seeded.hasValue());
    EXPECT_EQ(seeded.error().kind(), StoreError::Kind::SaveFailed);
    // The folder from the failed seeding is still pending in this context, so the note joins the
    // inserts that are already waiting.
    auto note = QuorvelleStore::scratchpadNote(context);
    ASSERT_FALSE(note.hasValue());
    EXPECT_EQ(note.error().kind(), StoreError::Kind::SaveFailed);
    // A fetch also returns objects that are inserted but not yet stored, which is how the repeated
    // calls below find them.
    auto pendingNotes = context.fetch<ScratchpadNote>();
    ASSERT_EQ(pendingNotes->size(), 1);

    // The pending folder and note are found: nothing is added twice.
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context).hasValue());
    EXPECT_EQ(context.fetch<Snippet>()->size(), 4);
    EXPECT_EQ(context.fetch<SnippetFolder>()->size(), 1);
    auto again = QuorvelleStore::scratchpadNote(context);
    ASSERT_TRUE(again.hasValue());
    // The same object as before, not a second note with equal text.
    EXPECT_EQ(*again, pendingNotes->first());
    EXPECT_TRUE(context.hasChanges());
    // Four snippets in the context but none in the file: the failed save left no rows behind.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 0);

    ASSERT_EQ(raw.exec({QStringLiteral("DROP TRIGGER refuse_folder"), QStringLiteral("DROP TRIGGER refuse_note")}),
        QString());
    // One ordinary save writes everything that was held back, each row once.
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM snippet")).toInt(), 4);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM snippet_folder WHERE is_inbox=1")).toInt(), 1);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM scratchpad_note")).toInt(), 1);
}

// Creates the note with one call, gets the same object from the next, then checks a library that
// holds two notes.
TEST_F(QuorvelleStoreTest, TheScratchpadNoteIsFetchedOrCreatedOnce)
{
    ManualScheduler clock;
    ScratchpadNote *created = nullptr;
    {
        auto container = openStore();
        auto note = QuorvelleStore::scratchpadNote(container->mainContext(), clock);
        ASSERT_TRUE(note.hasValue());
        created = *note;
        EXPECT_TRUE(created->text().isEmpty());
        EXPECT_EQ(created->updatedAt(), clock.now());
        // Creating the note saves it too, so the row exists before anyone types.
        EXPECT_FALSE(container->mainContext().hasChanges());
        EXPECT_EQ(*QuorvelleStore::scratchpadNote(container->mainContext()), created);
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // A second row is added on purpose. The lookup must still return a note, and the count of 2 at
    // the end shows that it neither merges nor deletes.
    context.insert(ScratchpadNote::create(QStringLiteral("second"), clock.now()));
    ASSERT_TRUE(context.save().hasValue());
    auto note = QuorvelleStore::scratchpadNote(context);
    ASSERT_TRUE(note.hasValue());
    EXPECT_NE(*note, nullptr);
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(scalar(*container, QStringLiteral("SELECT count(*) FROM scratchpad_note")).toInt(), 2);
}

TEST_F(QuorvelleStoreTest, InMemoryContainersShareNothing)
{
    auto first = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(first.hasValue());
    // An in-memory container reports an empty path.
    EXPECT_TRUE(first.value()->storeFile().isEmpty());
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(first.value()->mainContext()).hasValue());
    auto second = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(second.hasValue());
    // The first container is still open and seeded here, so an empty second one shows that they do
    // not share a database.
    EXPECT_TRUE(second.value()->mainContext().fetch<Snippet>()->isEmpty());
    EXPECT_EQ(first.value()->mainContext().fetch<Snippet>()->size(), 4);
    // Neither container may create the library file at its usual place.
    EXPECT_FALSE(QFileInfo::exists(QuorvelleStore::storeFile()));
}

// Version 2 lists the models of version 1 in the same order and adds the delivery model at the
// end. List equality checks the order as well as the contents.
TEST_F(QuorvelleStoreTest, SchemaDescriptionsListTheirModelsInOrder)
{
    EXPECT_EQ(QuorvelleSchemaV1::versionIdentifier(), QVersionNumber(1, 0, 0));
    EXPECT_EQ(QuorvelleSchemaV2::versionIdentifier(), QVersionNumber(2, 0, 0));
    EXPECT_EQ(QuorvelleSchemaV1::models(),
        (QList<const QMetaObject *> {
            &Snippet::staticMetaObject, &SnippetFolder::staticMetaObject, &ScratchpadNote::staticMetaObject}));
    EXPECT_EQ(QuorvelleSchemaV2::models(),
        (QList<const QMetaObject *> {&Snippet::staticMetaObject, &SnippetFolder::staticMetaObject,
            &ScratchpadNote::staticMetaObject, &ScratchpadDelivery::staticMetaObject}));
    // Compares addresses: repeated calls must return the same list. The schemas below are compared
    // in the same way, so the plan and its stage have to point at the shared schema objects and
    // not at copies.
    EXPECT_EQ(&QuorvelleSchemaV1::models(), &QuorvelleSchemaV1::models());
    ASSERT_EQ(QuorvelleMigrationPlan::schemas().size(), 2);
    EXPECT_EQ(QuorvelleMigrationPlan::schemas()[0], &QuorvelleSchemaV1::schema());
    EXPECT_EQ(QuorvelleMigrationPlan::schemas()[1], &QuorvelleSchemaV2::schema());
    // Two versions need one step between them.
    ASSERT_EQ(QuorvelleMigrationPlan::stages().size(), 1);
    const MigrationStage &stage = QuorvelleMigrationPlan::stages().first();
    EXPECT_EQ(stage.kind, MigrationStage::Kind::Lightweight);
    EXPECT_EQ(stage.from, &QuorvelleSchemaV1::schema());
    EXPECT_EQ(stage.to, &QuorvelleSchemaV2::schema());
}

// A synced or moved data folder: the data folder is a link to a folder of the user's elsewhere.
TEST_F(QuorvelleStoreTest, ALinkedDataFolderOpensTheLibraryInItsTarget)
{
    const QString target = m_folder.filePath(QStringLiteral("synced/Quorvelle"));
    ASSERT_TRUE(QDir().mkpath(target));
    // A mode other than the 0700 that a newly made folder gets, so a change to the user's folder
    // would show.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0750), 0);
    // The link takes the place of the data folder itself, so nothing may exist at that path yet.
    ASSERT_TRUE(QFile::link(target, QFileInfo(storePath()).absolutePath()));
    auto container = openStore();
    ASSERT_TRUE(container);
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(container->mainContext()).hasValue());
    container.reset();
    // Looks in the target by its own path, which proves that the link was followed and not
    // replaced by a new folder.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Quorvelle.store")).isFile());
    EXPECT_EQ(modeOf(target), 0750);
    EXPECT_TRUE(openStore());
}

// Damaged pages in the middle pass the header and schema checks; the check at open finds them
// and leaves the file as it was.
TEST_F(QuorvelleStoreTest, DamagedPagesFailAtOpenAndStayAsTheyWere)
{
    {
        auto container = openStore();
        ASSERT_TRUE(container);
        // The shortest body, "body 0 " twelve times, has 84 characters. So 2000 snippets give at
        // least 168000 bytes, or 41 pages of 4096, well above the 20 required below.
        for (int i = 0; i < 2000; ++i) {
            container->mainContext().insert(Snippet::create(
                QStringLiteral("t%1").arg(i), QString(), QStringLiteral("body %1 ").arg(i).repeated(12), {}, false, i));
        }
        ASSERT_TRUE(container->mainContext().save().hasValue());
    }
    {
        QFile file(storePath());
        // ReadWrite keeps the content; WriteOnly alone would empty the file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 pages = file.size() / 4096;
        ASSERT_GT(pages, 20);
        QRandomGenerator random(11);
        QByteArray garbage(4096, Qt::Uninitialized);
        for (char &byte : garbage)
            byte = char(random.bounded(256));
        // The integer division comes first, so the offset is on a page boundary: 41 pages give
        // page 20 and offset 81920. That is far from the first page, which holds the header and
        // the start of the schema, and exactly one page is overwritten.
        ASSERT_TRUE(file.seek(pages / 2 * 4096));
        ASSERT_EQ(file.write(garbage), 4096);
    }
    const QByteArray before = fileBytes(storePath());

    // Without the check the library opens without a word.
    EXPECT_TRUE(ModelContainer::openFile(
        storePath(), QuorvelleStore::schema(), QuorvelleMigrationPlan::stages(), ModelContainer::Check::none)
                    .hasValue());
    // The unchecked container was a temporary and is gone by now. A separate copy of the bytes
    // tells a change made by that open from one made by the refused open.
    const QByteArray unchecked = fileBytes(storePath());

    auto refused = QuorvelleStore::makeContainer(storePath());
    ASSERT_FALSE(refused.hasValue());
    // Damaged, not NotALibrary: the file is recognized as a library before its pages are found to
    // be bad.
    EXPECT_EQ(refused.error().kind(), StoreError::Kind::Damaged);
    EXPECT_TRUE(refused.error().localizedDescription().startsWith(QStringLiteral("The library file is damaged. ")))
        << qPrintable(refused.error().localizedDescription());
    EXPECT_EQ(fileBytes(storePath()), unchecked);
    EXPECT_EQ(unchecked, before);
}
