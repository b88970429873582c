// Pushes and captures placed by the coordinator, on a real library file, against the same tables
// as the library service's own test; and what an observer of the library hears of them.
#include "app/AppCoordinator.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "kit/QuorvelleInbox.h"
#include "tests/support/LibraryPlacementCases.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests store through the coordinator and read back through a second container on the same file,
// so they see what was saved and not what is only in memory. Each call of fresh() begins a new
// round with its own library and inbox, so rows of a table cannot affect each other.
class LibraryPlacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that was not created.
        ASSERT_TRUE(m_folder.isValid());
        m_preferences
            = std::make_unique<QSettings>(m_folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        m_settings = std::make_unique<AppSettings>(m_preferences.get());
        // Captures go to the folder marked as inbox, which is why the tests that capture store
        // such a folder first.
        m_settings->setCaptureDestination(CaptureDestination::inbox);
        fresh();
    }

    // A new, empty library file with a coordinator over it.
    void fresh()
    {
        // Counted up first, because both paths below are built from it. SetUp makes round 1, and a
        // test that calls fresh() itself goes on with library2 and Inbox2.
        ++m_round;
        // The previous coordinator ends before the next library is opened.
        m_coordinator.reset();
        auto container = QuorvelleStore::makeContainer(storeFile());
        ASSERT_TRUE(container.hasValue());
        AppCoordinator::Dependencies dependencies;
        dependencies.container = std::move(container.value());
        dependencies.settings = m_settings.get();
        dependencies.inboxDirectory = inboxDirectory();
        m_coordinator = std::make_unique<AppCoordinator>(std::move(dependencies));
        // Keeps the first text of each toast, in order, so that a test can compare the whole list;
        // the second argument is dropped.
        m_coordinator->injectedToast = [this](const QString &message, const QString &) { m_toasts << message; };
        m_toasts.clear();
    }
    QString storeFile() const { return m_folder.filePath(QStringLiteral("library%1/Quorvelle.store").arg(m_round)); }
    QString inboxDirectory() const { return m_folder.filePath(QStringLiteral("Inbox%1").arg(m_round)); }
    ModelContext &context() { return m_coordinator->container()->mainContext(); }

    // Saves at once, so the folder is in the file before a push or capture looks for its place.
    // The pointer belongs to the current round and must not be used after fresh().
    SnippetFolder *storedFolder(const QString &name, qint64 sortIndex, bool isInbox = false)
    {
        SnippetFolder *folder = context().insert(SnippetFolder::create(name, sortIndex, isInbox));
        EXPECT_TRUE(context().save().hasValue());
        return folder;
    }
    // A null folder stores the snippet unfiled.
    void storedSnippet(qint64 sortIndex, SnippetFolder *folder)
    {
        context().insert(Snippet::create(
            QStringLiteral("s%1").arg(sortIndex), QString(), QStringLiteral("body"), {}, false, sortIndex, folder));
        EXPECT_TRUE(context().save().hasValue());
    }

    // A push as the tool makes it: a payload file in the inbox and its doorbell.
    QString push(const QString &content, const std::optional<QString> &folder)
    {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 30, 0), Qt::UTC);
        payload.destination = InboxPayload::Destination::snippet;
        payload.content = content;
        payload.folder = folder;
        // Write returns the file name, which serves both as the doorbell and as the result, so a
        // caller can check whether the file is still waiting.
        const Expected<QString, QString> written = QuorvelleInbox::write(payload, inboxDirectory());
        EXPECT_TRUE(written.hasValue());
        m_coordinator->handleInboxDoorbell(written.value());
        return written.value();
    }
    // Goes straight to the coordinator: a capture has no payload file and no doorbell.
    void capture(const QString &text) { m_coordinator->storeCapturedText({text, std::nullopt, std::nullopt}); }

    // What the file holds, read by a container of its own.
    struct Stored
    {
        // The -1 values and the empty name stay for a snippet without a folder, which sets it
        // apart from one in a folder at index 0.
        qint64 sortIndex = -1;
        QString folderName;
        qint64 folderSortIndex = -1;
        bool folderIsInbox = false;
    };
    // Gives the first snippet with exactly this body, or nothing if the file holds none. The
    // values are copied into Stored because the objects belong to a container that ends with this
    // call.
    std::optional<Stored> storedWithBody(const QString &body)
    {
        auto reopened = QuorvelleStore::makeContainer(storeFile());
        EXPECT_TRUE(reopened.hasValue());
        // EXPECT records a failure and goes on, so the missing container needs this return before
        // it is used.
        if (!reopened)
            return std::nullopt;
        const QList<Snippet *> all = reopened.value()->mainContext().fetch<Snippet>().value();
        for (const Snippet *snippet : all) {
            if (snippet->body() != body)
                continue;
            Stored stored;
            stored.sortIndex = snippet->sortIndex();
            if (const SnippetFolder *folder = snippet->folder())
                stored = {snippet->sortIndex(), folder->name(), folder->sortIndex(), folder->isInbox()};
            return stored;
        }
        return std::nullopt;
    }
    // Counts folders when the argument is true and snippets when it is false, again from the file.
    qsizetype storedCount(bool folders)
    {
        auto reopened = QuorvelleStore::makeContainer(storeFile());
        EXPECT_TRUE(reopened.hasValue());
        ModelContext &stored = reopened.value()->mainContext();
        return folders ? stored.fetch<SnippetFolder>()->size() : stored.fetch<Snippet>()->size();
    }

    // Members are destroyed in reverse order: the coordinator goes before the settings it points
    // to, those go before the preferences they were built on, and the temporary folder goes after
    // them all.
    QTemporaryDir m_folder;
    int m_round = 0;
    std::unique_ptr<QSettings> m_preferences;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<AppCoordinator> m_coordinator;
    QStringList m_toasts;
};

TEST_F(LibraryPlacement, PushesAndCapturesGoLastInTheirFolder)
{
    for (const LibraryPlacementCases::SnippetPlace &row : LibraryPlacementCases::snippetPlaces()) {
        for (const bool pushed : {true, false}) {
            // Captures have a destination folder here, so the unfiled rows apply to pushes alone.
            if (row.unfiled && !pushed)
                continue;
            SCOPED_TRACE(std::string(row.name) + (pushed ? " / push" : " / capture"));
            fresh();
            SnippetFolder *captured = storedFolder(QStringLiteral("Captured"), 0, true);
            storedFolder(QStringLiteral("Other"), 1);
            for (const qint64 sortIndex : row.existing)
                storedSnippet(sortIndex, row.unfiled ? nullptr : captured);

            const QString body = QStringLiteral("new text");
            if (pushed) {
                // The inbox folder by its name, in another case and with blanks around it.
                push(body, row.unfiled ? std::nullopt : std::optional<QString>(QStringLiteral("  cAPTURED\t")));
                EXPECT_EQ(m_toasts, QStringList {QStringLiteral("Added snippet")});
            } else {
                capture(body);
                EXPECT_EQ(m_toasts, QStringList {QStringLiteral("Saved to Captured folder")});
            }
            const std::optional<Stored> stored = storedWithBody(body);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->sortIndex, row.expected);
            EXPECT_EQ(stored->folderName, row.unfiled ? QString() : QStringLiteral("Captured"));
            // Still the two folders made above: the oddly written name found Captured and did not
            // create a third.
            EXPECT_EQ(storedCount(true), 2);
        }
    }
}

TEST_F(LibraryPlacement, AFolderMadeForAPushGoesAfterEveryFolder)
{
    for (const LibraryPlacementCases::FolderPlace &row : LibraryPlacementCases::folderPlaces()) {
        SCOPED_TRACE(row.name);
        fresh();
        int count = 0;
        // The folders are named F0, F1 and so on in the order of the row; the one with sort index
        // 0 is the inbox.
        for (const qint64 sortIndex : row.folders)
            storedFolder(QStringLiteral("F%1").arg(count++), sortIndex, sortIndex == 0);
        push(QStringLiteral("x"), QStringLiteral("New"));
        const std::optional<Stored> stored = storedWithBody(QStringLiteral("x"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->folderName, QStringLiteral("New"));
        EXPECT_EQ(stored->folderSortIndex, row.expected);
        EXPECT_FALSE(stored->folderIsInbox);
        // The new folder holds nothing else, so its first snippet starts at 0.
        EXPECT_EQ(stored->sortIndex, 0);
    }
}

TEST_F(LibraryPlacement, APushedFolderNameIsFoundWithoutRegardToCaseOrMade)
{
    for (const LibraryPlacementCases::FolderName &row : LibraryPlacementCases::folderNames()) {
        SCOPED_TRACE(row.name);
        fresh();
        // Three folders at 0, 1 and 2: a name that is found leaves the count at 3, and one that is
        // made brings it to 4 and lands at index 3.
        storedFolder(QStringLiteral("Captured"), 0, true);
        storedFolder(QStringLiteral("Work"), 1);
        // The accented letters test that ignoring case is not limited to ASCII.
        storedFolder(QStringLiteral("Ünïcode"), 2);
        push(QStringLiteral("pushed"), row.pushedName);
        const std::optional<Stored> stored = storedWithBody(QStringLiteral("pushed"));
        ASSERT_TRUE(stored.has_value());
        // A row fills in either the existing folder's name or the name of the one to be made.
        EXPECT_EQ(stored->folderName, row.found.isEmpty() ? row.made : row.found);
        EXPECT_EQ(storedCount(true), row.made.isEmpty() ? 3 : 4);
        if (!row.made.isEmpty()) {
            EXPECT_EQ(stored->folderSortIndex, 3);
        }
    }
}

// An open list learns of what lands without being told by whoever stored it: one insertion
// notice per push and per capture; a save that fails says nothing and leaves nothing behind.
TEST_F(LibraryPlacement, AnObserverHearsOnceOfEachPushAndCaptureAndNothingOfAFailedSave)
{
    storedFolder(QStringLiteral("Captured"), 0, true);
    // Attached after the folder was saved, so that insertion is not among the counted notices.
    QSignalSpy inserted(&context(), &ModelContext::objectsInserted);
    // Needs at least one recorded signal, so the count is asserted before each use.
    const auto lastInserted = [&] { return inserted.last().at(0).value<QList<PersistentModel *>>(); };

    push(QStringLiteral("pushed"), QStringLiteral("Work"));
    ASSERT_EQ(inserted.count(), 1);
    // The folder Work did not exist, so the single notice carries both the new folder and the
    // snippet.
    EXPECT_EQ(lastInserted().size(), 2);
    capture(QStringLiteral("captured"));
    ASSERT_EQ(inserted.count(), 2);
    ASSERT_EQ(lastInserted().size(), 1);
    EXPECT_EQ(qobject_cast<Snippet *>(lastInserted().first())->body(), QStringLiteral("captured"));

    // From here on every save made through this hook fails, for the push as well as for the
    // capture.
    m_coordinator->library()->saveMainContext = [] {
        return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("full"))));
    };
    m_toasts.clear();
    // The folder Fresh does not exist either, so the failed save must take back a new folder as
    // well as a new snippet.
    const QString waiting = push(QStringLiteral("refused push"), QStringLiteral("Fresh"));
    capture(QStringLiteral("refused capture"));
    // The failed push gives two toasts, one for the item and one for the import as a whole; the
    // failed capture gives one.
    EXPECT_EQ(m_toasts,
        (QStringList {QStringLiteral("Could not save a pushed item"),
            QStringLiteral("1 pushed item could not be imported"), QStringLiteral("Could not save the capture")}));
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_FALSE(context().hasChanges());
    // What remains are the snippets "pushed" and "captured" and the folders Captured and Work,
    // first in memory and then in the file.
    EXPECT_EQ(context().fetch<Snippet>()->size(), 2);
    EXPECT_EQ(context().fetch<SnippetFolder>()->size(), 2);
    EXPECT_EQ(storedCount(false), 2);
    EXPECT_EQ(storedCount(true), 2);
    // The push waits in the inbox for the next try.
    EXPECT_TRUE(QFile::exists(QDir(inboxDirectory()).filePath(waiting)));
}

} // namespace
