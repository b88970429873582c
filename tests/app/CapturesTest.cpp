// Captured text stored at its destination, on a real library file.
#include "app/AppCoordinator.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/Snippet.h"
#include "core/ScratchpadNote.h"
#include "core/SnippetFolder.h"
#include "kit/QuorvelleInbox.h"
#include "kit/Unicode.h"
#include "tests/support/AppHarness.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Runs each test on its own temporary folder holding a settings file and a store file, with
// captures sent to the inbox folder. SetUp builds the coordinator through the harness and then
// seeds the store. Member order matters: the harness gets a raw pointer to the settings, which use
// the preferences, so members are destroyed from the harness back to the folder.
class Captures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        // The scratchpad tests further down leave the destination unset, and there captures go to
        // the scratchpad.
        settings->setCaptureDestination(CaptureDestination::inbox);
        AppHarness::Parts parts;
        parts.storeFile = folder.filePath(QStringLiteral("Quorvelle.store"));
        parts.settings = settings.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // the coordinator without checking it.
        ASSERT_NE(harness.build(std::move(parts)), nullptr);
        // Seeding has to follow the build, because context() goes through the coordinator that the
        // build makes.
        ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context()).hasValue());
    }

    ModelContext &context() { return coordinator->container()->mainContext(); }
    // Selects by isInbox(), not by name, so a renamed folder still counts. It returns a list so
    // that a test can tell none, one and a duplicate apart. Folders inserted but not yet saved are
    // found too. The loop variable hides the fixture's temporary folder of the same name.
    QList<SnippetFolder *> inboxFolders()
    {
        QList<SnippetFolder *> found;
        const QList<SnippetFolder *> all = context().fetch<SnippetFolder>().value();
        for (SnippetFolder *folder : all)
            if (folder->isInbox())
                found << folder;
        return found;
    }

    QTemporaryDir folder;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    AppHarness harness;
    // Refers to the harness's pointer itself, not to the coordinator, so it can be bound before
    // build() has made one. The harness must be declared above both references.
    std::unique_ptr<AppCoordinator> &coordinator = harness.coordinator;
    QStringList &toasts = harness.toasts;
};

TEST_F(Captures, GoIntoTheCapturedFolderLastAndKeepTheirSource)
{
    SnippetFolder *captured = QuorvelleStore::inboxFolder(context()).value();
    ASSERT_NE(captured, nullptr);
    // The user renamed it: it is still the one.
    captured->setName(QStringLiteral("Grabbed"));
    // Without the seeded snippets the highest index in the folder is known, and the filter on new
    // snippets below cannot pick up a seeded one.
    for (const Snippet *snippet : captured->snippets())
        context().remove(const_cast<Snippet *>(snippet));
    // Indexes with a gap and out of order tell the possible rules apart. Highest plus one gives 5,
    // while the count of snippets and the last inserted index plus one would both give 3.
    for (const qint64 index : {0, 4, 2})
        context().insert(
            Snippet::create(QStringLiteral("s"), QString(), QStringLiteral("b"), {}, false, index, captured));
    ASSERT_TRUE(context().save().hasValue());

    const QString longLine = QString(70, QLatin1Char('x'));
    // The blank lines in front must not become the title: the first line with visible text does,
    // cut from 70 characters to 60.
    coordinator->storeCapturedText({QStringLiteral("\n \n") + longLine + QStringLiteral("\nsecond"),
        QStringLiteral("Editor"), QStringLiteral("org.example.Editor")});
    coordinator->storeCapturedText({QStringLiteral("next"), std::nullopt, std::nullopt});
    // The wording stays "Captured" although the folder is now called "Grabbed".
    EXPECT_EQ(
        toasts, (QStringList {QStringLiteral("Saved to Captured folder"), QStringLiteral("Saved to Captured folder")}));

    QList<Snippet *> made;
    // Leaves out the three snippets inserted above, whose indexes are 0, 2 and 4.
    for (Snippet *snippet : captured->snippets())
        if (snippet->sortIndex() >= 5)
            made << snippet;
    ASSERT_EQ(made.size(), 2);
    // Sorting makes the checks independent of the order in which the folder lists its snippets.
    std::sort(made.begin(), made.end(), [](Snippet *a, Snippet *b) { return a->sortIndex() < b->sortIndex(); });
    EXPECT_EQ(made.at(0)->sortIndex(), 5);
    EXPECT_EQ(made.at(1)->sortIndex(), 6);
    EXPECT_EQ(made.at(0)->title(), QString(60, QLatin1Char('x')));
    EXPECT_TRUE(made.at(0)->trigger().isEmpty());
    EXPECT_TRUE(made.at(0)->tags().isEmpty());
    EXPECT_TRUE(made.at(0)->isMonospaced());
    EXPECT_EQ(made.at(0)->sourceAppName(), QStringLiteral("Editor"));
    EXPECT_EQ(made.at(0)->sourceBundleID(), QStringLiteral("org.example.Editor"));
    // Both times must be the same value; two separate clock readings could differ and make a fresh
    // capture look edited.
    EXPECT_EQ(made.at(0)->createdAt(), made.at(0)->updatedAt());
    // An unknown source stays without a value instead of becoming an empty string.
    EXPECT_FALSE(made.at(1)->sourceAppName().has_value());
}

TEST_F(Captures, RemakeTheCapturedFolderWhenTheUserDeletedIt)
{
    for (SnippetFolder *folder : inboxFolders())
        context().remove(folder);
    // The deletion is saved first, so the capture meets a library without any inbox folder.
    ASSERT_TRUE(context().save().hasValue());

    coordinator->storeCapturedText({QStringLiteral("text"), std::nullopt, std::nullopt});
    const QList<SnippetFolder *> folders = inboxFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders.first()->name(), QStringLiteral("Captured"));
    EXPECT_EQ(folders.first()->sortIndex(), 0);
    ASSERT_EQ(folders.first()->snippets().size(), 1);
    // An empty folder starts at index 0; highest plus one applies only once there is a snippet.
    EXPECT_EQ(folders.first()->snippets().first()->sortIndex(), 0);
}

TEST_F(Captures, AFailedSaveRemovesTheSnippetAndAPendingFolderIsNotMadeTwice)
{
    // The next save fails, once.
    bool failing = true;
    // Stands in for the coordinator's save. std::exchange returns the old flag and clears it, so
    // one call fails and later ones reach the real save. Setting the flag again arms another
    // failure. Direct calls to context().save() do not pass through here.
    coordinator->library()->saveMainContext = [&]() -> Expected<void, StoreError> {
        if (std::exchange(failing, false))
            return unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("disk full")));
        return context().save();
    };
    // The folder is there: only the snippet's own save fails, and the snippet leaves the context.
    SnippetFolder *seeded = QuorvelleStore::inboxFolder(context()).value();
    ASSERT_NE(seeded, nullptr);
    const qsizetype seededSnippets = seeded->snippets().size();
    coordinator->storeCapturedText({QStringLiteral("lost to a full disk"), std::nullopt, std::nullopt});
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Could not save the capture")});
    EXPECT_EQ(seeded->snippets().size(), seededSnippets);
    // A snippet left pending would be written by the next save that works, after the user was told
    // it had failed.
    EXPECT_FALSE(context().hasChanges());
    toasts.clear();

    // With no inbox folder left, the next capture needs two saves: one for the new folder, then
    // one for the snippet.
    for (SnippetFolder *folder : inboxFolders())
        context().remove(folder);
    ASSERT_TRUE(context().save().hasValue());
    const qsizetype snippetsBefore = context().fetch<Snippet>().value().size();

    // The new folder's own save fails: the capture stops there, though the next save would work.
    failing = true;
    coordinator->storeCapturedText({QStringLiteral("first"), std::nullopt, std::nullopt});
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Could not save the capture")});
    // Had the capture gone on, the second save would have worked and the count would be one
    // higher.
    EXPECT_EQ(context().fetch<Snippet>().value().size(), snippetsBefore);
    // The folder whose save failed waits in the context ...
    ASSERT_EQ(inboxFolders().size(), 1);

    coordinator->storeCapturedText({QStringLiteral("second"), std::nullopt, std::nullopt});
    // ... and the next capture uses it instead of making another.
    EXPECT_EQ(inboxFolders().size(), 1);
    // Only "second" is here; the text of the failed capture was not kept for later.
    EXPECT_EQ(inboxFolders().first()->snippets().size(), 1);
    EXPECT_EQ(toasts.last(), QStringLiteral("Saved to Captured folder"));
}

TEST(CapturesOnTheScratchpad, AreAppendedAfterABlankLineAndSavedAtOnce)
{
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    const QString storeFile = folder.filePath(QStringLiteral("Quorvelle.store"));
    {
        // The harness lives in an inner scope so that it is gone before the store file is opened
        // again below. Folder and settings are declared outside because they must outlast it.
        AppHarness harness;
        AppHarness::Parts parts;
        parts.storeFile = storeFile;
        parts.settings = &settings;
        parts.scratchpad = true;
        ASSERT_NE(harness.build(std::move(parts)), nullptr);
        AppCoordinator &coordinator = *harness.coordinator;
        const QStringList &toasts = harness.toasts;
        // Compared after the captures, to show that text for the scratchpad does not also become a
        // snippet.
        const qsizetype snippetsBefore = coordinator.container()->mainContext().fetch<Snippet>().value().size();

        coordinator.storeCapturedText({QStringLiteral("first"), std::nullopt, std::nullopt});
        coordinator.storeCapturedText({QStringLiteral("second\n"), std::nullopt, std::nullopt});
        // Text of nothing but white space is treated like no text at all: same message, and the
        // scratchpad stays as it was.
        coordinator.captureServicesText(QStringLiteral(" \n\t "));
        coordinator.captureServicesText(std::nullopt);
        EXPECT_EQ(toasts,
            (QStringList {QStringLiteral("Captured to Scratchpad"), QStringLiteral("Captured to Scratchpad"),
                QStringLiteral("Nothing selected"), QStringLiteral("Nothing selected")}));
        // The blank line goes between captures only: "first", two line breaks, then "second" with
        // its own final line break kept.
        EXPECT_EQ(coordinator.scratchpad()->text(), QStringLiteral("first\n\nsecond\n"));
        EXPECT_EQ(coordinator.container()->mainContext().fetch<Snippet>().value().size(), snippetsBefore);
    }
    // Saved at once, without the autosave's delay.
    auto reopened = QuorvelleStore::makeContainer(storeFile);
    ASSERT_TRUE(reopened.hasValue());
    // Read through a new container, so the text comes from the file and not from the first
    // context's memory.
    auto note = QuorvelleStore::scratchpadNote(reopened.value()->mainContext());
    ASSERT_TRUE(note.hasValue());
    EXPECT_EQ(note.value()->text(), QStringLiteral("first\n\nsecond\n"));
}

// Services text obeys a push's limit and message: 1 MB of UTF-8 is taken, one byte more is not.
TEST_F(Captures, ServicesTextBeyondAPushsLimitIsRefused)
{
    // Each é is one QString character but two bytes in UTF-8, so half the limit in characters
    // fills it exactly. Adding one "a" passes the limit in bytes while the character count is
    // still about half of it, so a check on QString's size would let it through.
    const QString atLimit = QString(QuorvelleInbox::maxContentBytes / 2, QChar(u'\u00E9'));
    const qsizetype before = context().fetch<Snippet>().value().size();
    coordinator->captureServicesText(atLimit);
    coordinator->captureServicesText(atLimit + QLatin1Char('a'));
    coordinator->captureServicesText(QString(20 * QuorvelleInbox::maxContentBytes, QLatin1Char('x')));
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Saved to Captured folder"),
            QStringLiteral("The text is too large. Quorvelle takes up to 1 MB in one push."),
            QStringLiteral("The text is too large. Quorvelle takes up to 1 MB in one push.")}));
    const QList<Snippet *> after = context().fetch<Snippet>().value();
    // Of the three texts only the first was stored; a refused one is not cut down to fit.
    ASSERT_EQ(after.size(), before + 1);
    for (const Snippet *snippet : after)
        EXPECT_LE(Unicode::utf8Length(snippet->body()), QuorvelleInbox::maxContentBytes);
}

// A capture whose scratchpad save fails says so, and the text stays in the editor to recover.
TEST(CapturesOnTheScratchpad, AFailedSaveKeepsTheTextAndSaysHowToRecoverIt)
{
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    const QString storeFile = folder.filePath(QStringLiteral("Quorvelle.store"));
    AppHarness harness;
    AppHarness::Parts parts;
    parts.storeFile = storeFile;
    parts.settings = &settings;
    parts.scratchpad = true;
    ASSERT_NE(harness.build(std::move(parts)), nullptr);
    AppCoordinator &coordinator = *harness.coordinator;
    const QStringList &toasts = harness.toasts;

    {
        // A second, named connection to the file the harness already has open. The block ends the
        // lives of the query and the database object before removeDatabase(), which Qt requires,
        // as the connection otherwise still counts as in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusing"));
        database.setDatabaseName(storeFile);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        // The trigger becomes part of the database file, so it also binds the coordinator's
        // connection. Each UPDATE of the note is then aborted by SQLite itself, and the failure
        // takes the real path through the save code.
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TRIGGER refuse_note BEFORE UPDATE ON scratchpad_note BEGIN SELECT RAISE(ABORT, 'refused'); END")))
            << qPrintable(query.lastError().text());
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refusing"));

    coordinator.storeCapturedText({QStringLiteral("precious"), std::nullopt, std::nullopt});
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Draft unsaved. Open Scratchpad to recover.")});
    EXPECT_EQ(coordinator.scratchpad()->text(), QStringLiteral("precious"));
    EXPECT_TRUE(coordinator.scratchpad()->saveFailed());

    // Quitting now answers that not everything was saved, and leaves the store alone.
    bool storeSaved = false;
    // This replacement reports success, so the false answer from saveBeforeQuit() can only come
    // from the unsaved scratchpad.
    coordinator.library()->saveMainContext = [&]() -> Expected<void, StoreError> {
        storeSaved = true;
        return {};
    };
    EXPECT_FALSE(coordinator.saveBeforeQuit());
    EXPECT_FALSE(storeSaved);
}

} // namespace
