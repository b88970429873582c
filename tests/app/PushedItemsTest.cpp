// Pushed items on a real library file and a real inbox folder.
#include "app/AppCoordinator.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "kit/QuorvelleInbox.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Eventually.h"
#include "tests/support/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each call makes a new id, so a test that wants a redelivery has to pass the same payload twice
// instead of building it again. The creation time is fixed in UTC and can be compared exactly
// after a round trip through the file. Title, trigger, folder and tags are left for the test to
// set.
InboxPayload payloadWith(InboxPayload::Destination destination, const QString &content)
{
    InboxPayload payload;
    payload.id = QUuid::createUuid();
    payload.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 30, 0), Qt::UTC);
    payload.destination = destination;
    payload.content = content;
    payload.source = QStringLiteral("cli");
    return payload;
}

// The store and the inbox live in one temporary folder, and payloads are written there as files,
// then announced by a doorbell or found by a drain. Some tests hand a payload straight to the
// coordinator instead. Calling open() again builds a new coordinator on the same files, which
// shows what was really stored.
class PushedItems : public ::testing::Test
{
protected:
    // The coordinator is built but start() is not called, so the library begins without the seed's
    // samples and tests can count exact numbers of snippets and folders.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        open();
    }

    // withScratchpad is read here, so a change to it takes effect at the next open(). Snippets and
    // folders fetched before a reopening belong to the earlier context and have to be fetched
    // again.
    void open()
    {
        AppHarness::Parts parts;
        parts.storeFile = storeFile();
        parts.inboxDirectory = inboxDirectory();
        parts.scratchpad = withScratchpad;
        ASSERT_NE(harness.build(std::move(parts)), nullptr);
    }

    QString storeFile() const { return folder.filePath(QStringLiteral("Quorvelle.store")); }
    QString inboxDirectory() const { return folder.filePath(QStringLiteral("Inbox")); }
    ModelContext &context() { return coordinator->container()->mainContext(); }

    QList<Snippet *> snippets() { return context().fetch<Snippet>().value(); }
    QList<SnippetFolder *> folders() { return context().fetch<SnippetFolder>().value(); }

    // Returns the file's name relative to the inbox, the form handleInboxDoorbell() takes. A
    // failed write is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value, and gives an empty name.
    QString push(const InboxPayload &payload)
    {
        const Expected<QString, QString> written = QuorvelleInbox::write(payload, inboxDirectory());
        EXPECT_TRUE(written.hasValue());
        return written.hasValue() ? written.value() : QString();
    }

    // Declared before the harness and so destroyed after it: the coordinator lets go of the store
    // before the folder is deleted.
    QTemporaryDir folder;
    bool withScratchpad = false;
    AppHarness harness;
    std::unique_ptr<AppCoordinator> &coordinator = harness.coordinator;
    QStringList &toasts = harness.toasts;
};

TEST_F(PushedItems, APushBecomesASnippetInItsFolderAndIsSavedToTheFile)
{
    // The first two lines are blank and the title set below is only whitespace, so the title has
    // to come from the first line with text, "docker ps -a". The body keeps its blank lines.
    InboxPayload payload = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("\n  \ndocker ps -a\nmore"));
    payload.title = QStringLiteral(" \t ");
    // The trailing character is an ideographic space, which has to be trimmed like an ordinary
    // one.
    payload.trigger = QStringLiteral("  /dps\u3000");
    payload.folder = QStringLiteral("  Ops ");
    // "shell, #docker" is split at the comma and loses its #, the second docker is a duplicate and
    // the blank entry is dropped, which leaves shell and docker.
    payload.tags = {QStringLiteral("shell, #docker"), QStringLiteral("docker"), QStringLiteral(" ")};
    const QString file = push(payload);
    coordinator->handleInboxDoorbell(file);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Added snippet")});
    EXPECT_FALSE(QFile::exists(QDir(inboxDirectory()).filePath(file)));

    // Everything below is read through a new coordinator, so it comes from the file.
    open();
    const QList<Snippet *> stored = snippets();
    ASSERT_EQ(stored.size(), 1);
    const Snippet *snippet = stored.first();
    // The snippet takes over the payload's id, which lets a later delivery of the same payload be
    // recognised.
    EXPECT_EQ(snippet->uuid(), payload.id);
    EXPECT_EQ(snippet->title(), QStringLiteral("docker ps -a"));
    EXPECT_EQ(snippet->trigger(), QStringLiteral("/dps"));
    EXPECT_EQ(snippet->body(), payload.content);
    EXPECT_EQ(snippet->tags(), (QStringList {QStringLiteral("shell"), QStringLiteral("docker")}));
    EXPECT_TRUE(snippet->isMonospaced());
    EXPECT_EQ(snippet->sortIndex(), 0);
    EXPECT_EQ(snippet->useCount(), 0);
    EXPECT_EQ(snippet->createdAt(), payload.createdAt);
    EXPECT_EQ(snippet->updatedAt(), payload.createdAt);
    EXPECT_EQ(snippet->sourceAppName(), QStringLiteral("Command Line"));
    EXPECT_FALSE(snippet->sourceBundleID().has_value());
    ASSERT_NE(snippet->folder(), nullptr);
    EXPECT_EQ(snippet->folder()->name(), QStringLiteral("Ops"));
    // No folder existed before, and the new one gets index 1.
    EXPECT_EQ(snippet->folder()->sortIndex(), 1);
    EXPECT_FALSE(snippet->folder()->isInbox());
}

TEST_F(PushedItems, FoldersAreFoundRegardlessOfCaseAndSnippetsGoLast)
{
    // Seeding brings in the standard folders; "captured" in the loop below must find one of them,
    // or the folder count would change.
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context()).hasValue());
    SnippetFolder *work = context().insert(SnippetFolder::create(QStringLiteral("Work"), 3, false));
    ASSERT_TRUE(context().save().hasValue());
    const qsizetype folderCount = folders().size();

    for (const char *name : {"work", " WORK", "captured"}) {
        InboxPayload payload = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("text"));
        payload.folder = QString::fromUtf8(name);
        ASSERT_TRUE(coordinator->deliverInboxPayload(payload).hasValue()) << name;
    }
    EXPECT_EQ(folders().size(), folderCount);
    // From "work" and " WORK"; both find the folder despite case and the leading space.
    ASSERT_EQ(work->snippets().size(), 2);
    QList<qint64> indexes;
    for (const Snippet *snippet : work->snippets())
        indexes << snippet->sortIndex();
    // Sorted because the test does not rely on the order in which the folder lists its snippets.
    // The indexes must be 0 and 1, so the second push went behind the first.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (QList<qint64> {0, 1}));

    // A new folder goes after every folder.
    InboxPayload another = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("x"));
    another.folder = QStringLiteral("Later");
    ASSERT_TRUE(coordinator->deliverInboxPayload(another).hasValue());
    // Stays -1 if the folder is not found, which then fails the comparison below.
    qint64 laterIndex = -1;
    for (const SnippetFolder *folder : folders())
        if (folder->name() == QLatin1String("Later"))
            laterIndex = folder->sortIndex();
    // Work has the highest index, 3, so the new folder gets 4.
    EXPECT_EQ(laterIndex, 4);
}

TEST_F(PushedItems, ARedeliveredPayloadMakesOneSnippet)
{
    const InboxPayload payload = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("once"));
    ASSERT_TRUE(coordinator->deliverInboxPayload(payload).hasValue());
    // The user edits it before the file comes again: the edit stays.
    ASSERT_EQ(snippets().size(), 1);
    snippets().first()->setTitle(QStringLiteral("Renamed by the user"));
    ASSERT_TRUE(context().save().hasValue());
    // A repeat is reported as a success, not an error. Otherwise its file would count as failed.
    ASSERT_TRUE(coordinator->deliverInboxPayload(payload).hasValue());
    coordinator->handleInboxDoorbell(push(payload));
    ASSERT_EQ(snippets().size(), 1);
    EXPECT_EQ(snippets().first()->title(), QStringLiteral("Renamed by the user"));
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Added snippet")});
}

// Checks a refused save twice: with a save function passed in, and with a database that really
// rejects the write. In both cases memory must match the store afterwards, and the pushed file
// must stay for another try.
TEST_F(PushedItems, AFailedSaveLeavesNothingHalfMadeAndTheFileWaits)
{
    InboxPayload payload = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("kept for later"));
    payload.folder = QStringLiteral("New Folder");
    const auto failingSave
        = [] { return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed))); };
    EXPECT_FALSE(coordinator->deliverInboxPayload(payload, failingSave).hasValue());
    EXPECT_TRUE(snippets().isEmpty());
    EXPECT_TRUE(folders().isEmpty());
    // A successful save after the failure would write anything left over in the context. Reopening
    // then shows that neither the snippet nor its folder reached the file.
    ASSERT_TRUE(context().save().hasValue());
    withScratchpad = true;
    open();
    EXPECT_TRUE(snippets().isEmpty());
    EXPECT_TRUE(folders().isEmpty());

    // Through the inbox: a scratchpad push whose save the store refuses stays as a file, and is
    // counted as failed by the drain that follows its doorbell.
    const auto refuseNoteWrites = [&](const QString &statement) {
        {
            // A connection of its own beside the coordinator's. The inner block ends the lifetime
            // of the database and query objects first, because Qt expects none to be in use when
            // removeDatabase() is called.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusing"));
            database.setDatabaseName(storeFile());
            ASSERT_TRUE(database.open());
            QSqlQuery query(database);
            ASSERT_TRUE(query.exec(statement)) << qPrintable(query.lastError().text());
            database.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("refusing"));
    };
    // The trigger refuses updates and not inserts, so it works on a note row that is already
    // there.
    refuseNoteWrites(QStringLiteral(
        "CREATE TRIGGER refuse_note BEFORE UPDATE ON scratchpad_note BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const InboxPayload scratch = payloadWith(InboxPayload::Destination::scratchpad, QStringLiteral("draft"));
    const QString file = push(scratch);
    coordinator->handleInboxDoorbell(file);
    // The first toast is from the doorbell's own attempt, the second from the drain that finds the
    // same file still waiting.
    EXPECT_EQ(toasts,
        (QStringList {
            QStringLiteral("Could not save a pushed item"), QStringLiteral("1 pushed item could not be imported")}));
    EXPECT_TRUE(QFile::exists(QDir(inboxDirectory()).filePath(file)));
    // The append was taken back in memory too. Had it stayed, the retry below would add the draft
    // a second time.
    EXPECT_TRUE(coordinator->scratchpad()->text().isEmpty());

    // Once the store takes writes again, the waiting file is taken in, once.
    refuseNoteWrites(QStringLiteral("DROP TRIGGER refuse_note"));
    toasts.clear();
    coordinator->drainInbox();
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Imported 1 item from the command line")});
    EXPECT_EQ(coordinator->scratchpad()->text(), QStringLiteral("draft"));
    EXPECT_FALSE(QFile::exists(QDir(inboxDirectory()).filePath(file)));
}

// Four files wait: two good snippets, one with broken JSON and one for the scratchpad, which this
// coordinator was built without. That gives 2 imported and 2 failed in a single toast.
TEST_F(PushedItems, TheDrainAtStartTakesInWhatWaitedAndSumsItUp)
{
    push(payloadWith(InboxPayload::Destination::snippet, QStringLiteral("one")));
    push(payloadWith(InboxPayload::Destination::snippet, QStringLiteral("two")));
    QFile bad(
        QDir(inboxDirectory())
            .filePath(QStringLiteral("%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    push(payloadWith(InboxPayload::Destination::scratchpad, QStringLiteral("waits")));

    coordinator->start();
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Imported 2 items. 2 could not be imported.")});
    // The seed's samples and the two pushes.
    int pushed = 0;
    // The comparison adds 1 for a match and 0 otherwise, which leaves out the samples that start()
    // has seeded.
    for (const Snippet *snippet : snippets())
        pushed += snippet->sourceAppName() == QStringLiteral("Command Line");
    EXPECT_EQ(pushed, 2);
    // A doorbell for a file that is gone shows nothing; its drain still runs.
    toasts.clear();
    coordinator->handleInboxDoorbell(QStringLiteral("00000000-0000-0000-0000-000000000000.json"));
    // The one failure is the scratchpad push, which still waits in the inbox. The broken file is
    // not counted again.
    EXPECT_EQ(toasts, QStringList {QStringLiteral("1 pushed item could not be imported")});
}

TEST_F(PushedItems, AScratchpadPushIsAppendedOnceAndABadFileIsMovedAside)
{
    // SetUp has already built a coordinator without a scratchpad, so the flag needs a new open()
    // to take effect.
    withScratchpad = true;
    open();
    coordinator->scratchpad()->setText(QStringLiteral("notes"));
    ASSERT_TRUE(coordinator->scratchpad()->saveNow());
    const InboxPayload payload = payloadWith(InboxPayload::Destination::scratchpad, QStringLiteral("pushed"));
    coordinator->handleInboxDoorbell(push(payload));
    // The same payload again, as when deleting its file had failed: nothing is appended twice.
    coordinator->handleInboxDoorbell(push(payload));
    // The repeat shows the same toast as the first push although nothing was added, and its file
    // is removed like any delivered one.
    EXPECT_EQ(toasts, (QStringList {QStringLiteral("Added to Scratchpad"), QStringLiteral("Added to Scratchpad")}));
    EXPECT_EQ(coordinator->scratchpad()->text(), QStringLiteral("notes\n\npushed"));
    EXPECT_TRUE(QDir(inboxDirectory()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());

    const QString badName = QStringLiteral("%1.json").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    QFile bad(QDir(inboxDirectory()).filePath(badName));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Valid JSON, but an array and not a payload.
    bad.write("[]");
    bad.close();
    toasts.clear();
    coordinator->handleInboxDoorbell(badName);
    // Moved aside, so the drain that follows does not see it again.
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Could not read a pushed item")});
    EXPECT_FALSE(QFile::exists(bad.fileName()));
    // The file is kept under its own name in Rejected, so its content is not lost.
    EXPECT_TRUE(QFile::exists(QDir(inboxDirectory()).filePath(QStringLiteral("Rejected/") + badName)));

    // Stored in the file, not only in memory.
    open();
    auto note = QuorvelleStore::scratchpadNote(context());
    ASSERT_TRUE(note.hasValue());
    EXPECT_EQ(note.value()->text(), QStringLiteral("notes\n\npushed"));
}

} // namespace

TEST_F(PushedItems, ADoorbellDuringADrainIsFoldedIntoItsOneSummary)
{
    // The limits are small enough that six files do not fit in one slice. drainInbox() then
    // returns with the drain still running, which the ASSERT below makes sure of.
    coordinator->inbox().setSliceLimits({2, 2, std::chrono::milliseconds(20)});
    for (int i = 0; i < 6; ++i)
        push(payloadWith(InboxPayload::Destination::snippet, QStringLiteral("waiting %1").arg(i)));
    coordinator->drainInbox();
    ASSERT_TRUE(coordinator->inbox().isDraining());
    coordinator->handleInboxDoorbell(
        push(payloadWith(InboxPayload::Destination::snippet, QStringLiteral("pushed meanwhile"))));
    // The doorbell shows no toast of its own while a drain runs; its item is counted in the
    // summary, 6 + 1 = 7.
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EVENTUALLY(!coordinator->inbox().isDraining());
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Imported 7 items from the command line")});
    EXPECT_EQ(snippets().size(), 7);
}

TEST_F(PushedItems, AFailedCommitOfADrainUndoesItsWholeBatchAndTheFilesWait)
{
    // A folder inserted before the drain and not saved yet is not the drain's to take back.
    SnippetFolder *unsaved = context().insert(SnippetFolder::create(QStringLiteral("Unsaved"), 1, false));
    InboxPayload intoNew = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("into a new folder"));
    intoNew.folder = QStringLiteral("Made by the drain");
    InboxPayload intoUnsaved = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("into the unsaved"));
    // Matches the folder above regardless of case, so this push goes into a folder that exists so
    // far only in memory.
    intoUnsaved.folder = QStringLiteral("unsaved");
    const InboxPayload unfiled = payloadWith(InboxPayload::Destination::snippet, QStringLiteral("unfiled"));
    for (const InboxPayload &payload : {intoNew, intoUnsaved, unfiled})
        push(payload);
    int saves = 0;
    // Refuses each save and counts it. The lambda refers to a local variable, so it has to be
    // replaced before the test ends; the assignment further down does that.
    coordinator->library()->saveMainContext = [&saves] {
        ++saves;
        return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed)));
    };

    coordinator->drainInbox();
    EXPECT_EVENTUALLY(!coordinator->inbox().isDraining());
    EXPECT_EQ(toasts, QStringList {QStringLiteral("3 pushed items could not be imported")});
    // The batch's commit, then each push alone.
    EXPECT_EQ(saves, 4);
    EXPECT_TRUE(snippets().isEmpty());
    // The folder made for the first push is gone again, while the one inserted by the test
    // remains.
    EXPECT_EQ(folders(), QList<SnippetFolder *> {unsaved});
    EXPECT_EQ(QDir(inboxDirectory()).entryList({QStringLiteral("*.json")}, QDir::Files).size(), 3);

    // Puts a working save in place; the same three files are then imported without being pushed
    // again.
    coordinator->library()->saveMainContext = [this] { return context().save(); };
    toasts.clear();
    coordinator->drainInbox();
    EXPECT_EVENTUALLY(!coordinator->inbox().isDraining());
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Imported 3 items from the command line")});
    EXPECT_EQ(snippets().size(), 3);
    // Unsaved and the one made by the drain. The push without a folder name creates none.
    EXPECT_EQ(folders().size(), 2);
    EXPECT_TRUE(QDir(inboxDirectory()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
}
