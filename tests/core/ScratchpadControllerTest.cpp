/*
 * Tests how scratchpad text travels from the controller to the note object and on to the database
 * row, checking these stages separately. Time comes from a ManualScheduler, so the autosave delay
 * can be tested to the millisecond without waiting. Failures are produced either by a trigger in
 * the database or by a save function passed to appendDelivery(). The fixture works in memory; the
 * round-trip test at the end uses a file because it has to close and reopen the store.
 */
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/ScratchpadDelivery.h"
#include "core/ScratchpadNote.h"
#include "tests/support/ManualScheduler.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class ScratchpadControllerTest : public ::testing::Test
{
protected:
    // Opens an empty store and a controller with a 500 ms autosave delay. A fatal failure here
    // keeps the test body from running, so the tests can use both pointers unchecked.
    void SetUp() override
    {
        auto opened = QuorvelleStore::makeContainer(true);
        ASSERT_TRUE(opened) << opened.error().localizedDescription().toStdString();
        container = std::move(*opened);
        auto created = ScratchpadController::create(container->mainContext(), 500ms, scheduler);
        ASSERT_TRUE(created);
        scratchpad = std::move(*created);
    }

    // Uses the container's own connection by name, since a separate connection would not normally
    // see an in-memory database.
    QSqlDatabase database() const { return QSqlDatabase::database(container->connectionName()); }

    // Reads the stored row, past the context. A missing row gives "<no row>", so it cannot be
    // confused with an empty note. EXPECT is used because ASSERT works only in functions that
    // return void.
    QString storedText() const
    {
        QSqlQuery query(database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT text FROM scratchpad_note")));
        return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    }

    int storedDeliveries() const
    {
        QSqlQuery query(database());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM scratchpad_delivery")));
        return query.next() ? query.value(0).toInt() : -1;
    }

    // A write of the note that the database refuses, as a full disk would.
    void refuseWrites(bool refuse)
    {
        QSqlQuery query(database());
        if (refuse) {
            // Only updates of the note are refused. Its row exists from SetUp() on, so saving text
            // is an update, while inserts of delivery records still pass.
            ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON scratchpad_note "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END")))
                << query.lastError().text().toStdString();
        } else {
            // Dropping a missing trigger is an error, so this branch needs an earlier call with
            // true.
            ASSERT_TRUE(query.exec(QStringLiteral("DROP TRIGGER refuse")));
        }
    }

    // The order matters: members are destroyed in reverse, so the controller goes first, then the
    // container whose context it uses, and the scheduler last.
    ManualScheduler scheduler;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ScratchpadController> scratchpad;
};

TEST_F(ScratchpadControllerTest, StartsFromTheStoredNoteWithNothingScheduled)
{
    EXPECT_EQ(scratchpad->text(), "");
    EXPECT_FALSE(scratchpad->saveFailed());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // An empty text and not "<no row>": creating the controller has already stored a note.
    EXPECT_EQ(storedText(), "");
}

TEST_F(ScratchpadControllerTest, TenEditsLeadToOneWriteHalfASecondAfterTheLast)
{
    // Edits stay in the controller until a save, so this signal counts writes to the note and not
    // keystrokes.
    QSignalSpy written(&scratchpad->note(), &ScratchpadNote::textChanged);
    for (int i = 1; i <= 10; ++i) {
        scratchpad->setText(QString(i, QLatin1Char('x')));
        scheduler.advance(100ms);
    }
    // One second has passed, but the last edit was at 900 ms, only 100 ms ago. With 399 ms more it
    // is 499, still too early, and the next millisecond completes 500. A delay counted from the
    // first edit would have written at 500 ms.
    EXPECT_EQ(written.count(), 0);
    scheduler.advance(399ms);
    EXPECT_EQ(written.count(), 0);
    scheduler.advance(1ms);
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(storedText(), QString(10, QLatin1Char('x')));
    EXPECT_EQ(scratchpad->note().updatedAt(), scheduler.now());
}

TEST_F(ScratchpadControllerTest, AssigningAnEqualTextSchedulesNothing)
{
    QSignalSpy changed(scratchpad.get(), &ScratchpadController::textChanged);
    scratchpad->setText("");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ScratchpadControllerTest, NulIsRemovedAndOneWriteFollows)
{
    QSignalSpy written(&scratchpad->note(), &ScratchpadNote::textChanged);
    // The length is given because the text contains NUL, at which fromUtf16() would otherwise
    // stop.
    scratchpad->setText(QString::fromUtf16(u"a\u0000b\u0000", 4));
    EXPECT_EQ(scratchpad->text(), "ab");
    scheduler.advance(500ms);
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(storedText(), "ab");
}

TEST_F(ScratchpadControllerTest, SaveNowWithNothingToWrite)
{
    scratchpad->setText("draft");
    ASSERT_TRUE(scratchpad->saveNow());
    scratchpad->setText("draft2");
    // The text is back to what is stored. saveNow() must report success without writing and also
    // cancel the autosave that these edits scheduled.
    scratchpad->setText("draft");
    QSignalSpy written(&scratchpad->note(), &ScratchpadNote::textChanged);
    EXPECT_TRUE(scratchpad->saveNow());
    EXPECT_EQ(written.count(), 0);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ScratchpadControllerTest, FailedWriteIsUndoneFlaggedAndRetried)
{
    scratchpad->setText("kept");
    ASSERT_TRUE(scratchpad->saveNow());
    const QDateTime savedAt = scratchpad->note().updatedAt();

    refuseWrites(true);
    QSignalSpy flag(scratchpad.get(), &ScratchpadController::saveFailedChanged);
    // Moves the clock past the last save, so a timestamp left over from the failed write would
    // differ from savedAt.
    scheduler.advance(1s);
    scratchpad->setText("new words");
    scheduler.advance(500ms);
    EXPECT_TRUE(scratchpad->saveFailed());
    EXPECT_EQ(flag.count(), 1);
    // The note returns to its stored text and time, while the controller keeps the newer words so
    // that no typing is lost.
    EXPECT_EQ(scratchpad->note().text(), "kept");
    EXPECT_EQ(scratchpad->note().updatedAt(), savedAt);
    EXPECT_EQ(scratchpad->text(), "new words");
    EXPECT_EQ(storedText(), "kept");
    EXPECT_FALSE(scratchpad->saveNow());

    // The next change schedules another attempt; once the store accepts it the flag clears.
    refuseWrites(false);
    scratchpad->setText("new words!");
    scheduler.advance(500ms);
    EXPECT_FALSE(scratchpad->saveFailed());
    EXPECT_EQ(storedText(), "new words!");
}

TEST_F(ScratchpadControllerTest, RetryAfterAFailureWithoutFurtherEdits)
{
    refuseWrites(true);
    scratchpad->setText("draft");
    EXPECT_FALSE(scratchpad->saveNow());
    EXPECT_TRUE(scratchpad->saveFailed());
    refuseWrites(false);
    // The text still differs from the stored one, so saveNow() has something to write without a
    // new edit.
    EXPECT_TRUE(scratchpad->saveNow());
    EXPECT_FALSE(scratchpad->saveFailed());
    EXPECT_EQ(storedText(), "draft");
}

TEST_F(ScratchpadControllerTest, JoinRule)
{
    struct Row
    {
        const char *current;
        const char *addition;
        const char *expected;
    };
    // The end of the current text is filled up to two line breaks, where "\r\n" and U+2028 count
    // as one each: "one\r\n" gets a single "\n", and "one" gets two. Extra breaks stay, as do
    // trailing spaces and the spaces around the addition. A blank current text is replaced, and a
    // blank addition changes nothing; the ideographic space U+3000 is blank too.
    const Row rows[] = {
        {"one", "two", "one\n\ntwo"},
        {"one  ", "two", "one  \n\ntwo"},
        {"one\n", "two", "one\n\ntwo"},
        {"one\r\n", "two", "one\r\n\ntwo"},
        {"one\u2028", "two", "one\u2028\ntwo"},
        {"one\n\n", "two", "one\n\ntwo"},
        {"one\r\n\r\n\n", "two", "one\r\n\r\n\ntwo"},
        {"", "two", "two"},
        {" \n\t", "  two\n", "  two\n"},
        {"one", "", "one"},
        {"one", " \n\u3000", "one"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.current);
        EXPECT_EQ(ScratchpadController::joinedText(QString::fromUtf8(row.current), QString::fromUtf8(row.addition)),
            QString::fromUtf8(row.expected));
    }
}

TEST_F(ScratchpadControllerTest, AppendReturnsTheRangeOfTheAddedText)
{
    auto range = scratchpad->append(" first");
    ASSERT_TRUE(range);
    EXPECT_EQ(scratchpad->selectedOrAllText(range), " first");
    // The range runs from start to an exclusive end; " first" has six characters, its leading
    // space included.
    EXPECT_EQ(*range, (TextSelection {0, 6}));

    // The flag takes four UTF-16 units and the accent one of its own, so counting visible
    // characters would give the wrong range. The blank line put in between is not part of it.
    range = scratchpad->append(QString::fromUtf8("🇫🇷 e\u0301"));
    ASSERT_TRUE(range);
    EXPECT_EQ(scratchpad->text(), QString::fromUtf8(" first\n\n🇫🇷 e\u0301"));
    EXPECT_EQ(scratchpad->selectedOrAllText(range), QString::fromUtf8("🇫🇷 e\u0301"));

    // NUL characters are removed first, so nothing remains to add and no range is returned.
    EXPECT_FALSE(scratchpad->append(QString(3, QChar(0))));
    EXPECT_FALSE(scratchpad->append("  \n"));
}

TEST_F(ScratchpadControllerTest, ADeliveryIsAppendedOnce)
{
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(scratchpad->appendDelivery("pushed", id));
    EXPECT_EQ(storedText(), "pushed");
    EXPECT_EQ(storedDeliveries(), 1);
    // A delivery is saved at once together with its record, leaving no autosave behind.
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    QSignalSpy written(&scratchpad->note(), &ScratchpadNote::textChanged);
    // The id is already recorded, so the repeat counts as a success but adds nothing, although the
    // text is the same.
    ASSERT_TRUE(scratchpad->appendDelivery("pushed", id));
    EXPECT_EQ(scratchpad->text(), "pushed");
    EXPECT_EQ(written.count(), 0);
    EXPECT_EQ(storedDeliveries(), 1);

    // A blank push adds nothing but is still recorded.
    ASSERT_TRUE(scratchpad->appendDelivery("   ", QUuid::createUuid()));
    EXPECT_EQ(storedDeliveries(), 2);
    EXPECT_EQ(scratchpad->text(), "pushed");
}

TEST_F(ScratchpadControllerTest, AFailedDeliverySaveLeavesEverythingAsBefore)
{
    scratchpad->setText("mine");
    ASSERT_TRUE(scratchpad->saveNow());
    const QUuid id = QUuid::createUuid();
    const auto failing
        = [] { return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed))); };
    // The save function is passed in, so the failure strikes after the text and the record have
    // been prepared.
    const auto result = scratchpad->appendDelivery("pushed", id, failing);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), StoreError::Kind::SaveFailed);
    EXPECT_EQ(scratchpad->text(), "mine");
    EXPECT_EQ(scratchpad->note().text(), "mine");
    // The flag is left for failed saves of the draft; this error goes to the caller alone.
    EXPECT_FALSE(scratchpad->saveFailed());
    // A fetch sees pending inserts too, so an empty result shows that the record was taken out of
    // the context. Left there, the next save would store it and the retry below would be taken for
    // a repeat.
    auto records = container->mainContext().fetch<ScratchpadDelivery>(
        {[&](const ScratchpadDelivery &d) { return d.id() == id; }, {}, {}});
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->isEmpty());
    // The restored draft schedules an autosave; with nothing new it writes nothing.
    scheduler.advance(500ms);
    EXPECT_EQ(storedDeliveries(), 0);
    // The delivery can be tried again later.
    ASSERT_TRUE(scratchpad->appendDelivery("pushed", id));
    EXPECT_EQ(storedText(), "mine\n\npushed");
}

TEST_F(ScratchpadControllerTest, UnsavedEditsSurviveAFailedBlankDelivery)
{
    scratchpad->setText("typed but not saved yet");
    const auto failing
        = [] { return Expected<void, StoreError>(unexpected(StoreError(StoreError::Kind::SaveFailed))); };
    ASSERT_FALSE(scratchpad->appendDelivery("  ", QUuid::createUuid(), failing));
    // The autosave for the typed text must still be waiting after the failed delivery, or the
    // words would stay unsaved until the next edit.
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    scheduler.advance(500ms);
    EXPECT_EQ(storedText(), "typed but not saved yet");
    EXPECT_FALSE(scratchpad->saveFailed());
}

TEST_F(ScratchpadControllerTest, SelectedOrAllText)
{
    scratchpad->setText("hello world");
    EXPECT_EQ(scratchpad->selectedOrAllText(std::nullopt), "hello world");
    // An empty selection means the whole text, and so does one that reaches past the end, as 40
    // does with 11 characters. The range 6 to 11 is valid because the end is exclusive.
    EXPECT_EQ(scratchpad->selectedOrAllText(TextSelection {3, 3}), "hello world");
    EXPECT_EQ(scratchpad->selectedOrAllText(TextSelection {6, 40}), "hello world");
    EXPECT_EQ(scratchpad->selectedOrAllText(TextSelection {6, 11}), "world");
    EXPECT_EQ(scratchpad->selectedOrAllText(TextSelection {0, 5}), "hello");
}

TEST(ScratchpadRoundTripTest, TextSurvivesTheStoreUnchanged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("Quorvelle.store");
    // Chosen to reveal any rewriting on the way: mixed line endings, tabs, separate combining
    // marks in an order that Unicode normalization would change, and emoji joined from several
    // code points.
    const QString text = QString::fromUtf8(
        "line one\r\nline\ttwo\r\n\te\u0301\u0323 n\u0303\n👩‍👩‍👧 🇯🇵 ✋🏽\r\n");
    // Declared outside the block so that it outlives both controllers.
    ManualScheduler scheduler;
    {
        auto container = QuorvelleStore::makeContainer(file);
        ASSERT_TRUE(container);
        auto scratchpad = ScratchpadController::create((*container)->mainContext(), 500ms, scheduler);
        ASSERT_TRUE(scratchpad);
        (*scratchpad)->setText(text);
        // The clock is never advanced here, so only an explicit save stores the text before the
        // block closes the store.
        ASSERT_TRUE((*scratchpad)->saveNow());
    }
    auto container = QuorvelleStore::makeContainer(file);
    ASSERT_TRUE(container);
    auto scratchpad = ScratchpadController::create((*container)->mainContext(), 500ms, scheduler);
    ASSERT_TRUE(scratchpad);
    EXPECT_EQ((*scratchpad)->text(), text);
    EXPECT_EQ((*scratchpad)->text().toUtf8(), text.toUtf8());
}

} // namespace
