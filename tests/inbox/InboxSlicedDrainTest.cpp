// The drain in slices: it yields between slices, holds payloads for one commit, deletes a file
// only once the commit that stored it went through, and folds a second request into itself.
#include "InboxFixture.h"

#include <gtest/gtest.h>

using Outcome = InboxService::Outcome;

namespace {

// A batch that records what it holds and what each commit took, and can be told to fail.
struct RecordingBatch
{
    QList<InboxPayload> held;
    QList<QList<InboxPayload>> commits;
    bool failCommit = false;
    // Called at each commit with what is held, before it is taken.
    std::function<void(const QList<InboxPayload> &)> atCommit;

    InboxService::Batch make()
    {
        return InboxService::Batch {
            [](const InboxPayload &payload) { return payload.destination == InboxPayload::Destination::snippet; },
            [this](const InboxPayload &payload) -> Expected<void, QString> {
                held << payload;
                return {};
            },
            [this]() -> Expected<void, QString> {
                if (atCommit)
                    atCommit(held);
                const QList<InboxPayload> taken = std::exchange(held, {});
                if (failCommit)
                    return unexpected(QStringLiteral("The disk is full."));
                commits << taken;
                return {};
            }};
    }
};

class InboxSlicedDrain : public InboxFixture
{
protected:
    // Runs the drain to its end; answers how many payloads the first slice, which runs at once,
    // delivered or committed, and the outcomes.
    std::pair<qsizetype, QList<Outcome>> drainToTheEnd()
    {
        std::optional<QList<Outcome>> result;
        m_service.drainInSlices([&](const QList<Outcome> &outcomes) { result = outcomes; });
        qsizetype first = m_delivered.size();
        for (const QList<InboxPayload> &commit : std::as_const(m_batch.commits))
            first += commit.size();
        // The rest waits for the loop.
        EXPECT_EQ(m_service.isDraining(), !result.has_value());
        m_scheduler.advance(std::chrono::milliseconds(0));
        EXPECT_FALSE(m_service.isDraining());
        return {first, result.value_or(QList<Outcome> {})};
    }

    QList<InboxPayload> putSnippets(int count)
    {
        QList<InboxPayload> items;
        for (int i = 0; i < count; ++i) {
            items << payload(QStringLiteral("item %1").arg(i));
            m_names.insert(items.last().id, putPayload(items.last()));
        }
        return items;
    }

    QHash<QUuid, QString> m_names;

    RecordingBatch m_batch;
};

} // namespace

TEST_F(InboxSlicedDrain, TakesEveryFileInSlicesThatYieldBetweenThem)
{
    struct Row
    {
        int files;
        int minimumFiles;
        int maximumFiles;
        int firstSlice;
    };
    // The manual clock stands still, so only the counts end a slice.
    for (const Row &row : {Row {0, 8, 1000, 0}, Row {5, 8, 1000, 5}, Row {20, 2, 6, 6}, Row {12, 3, 3, 3}}) {
        SCOPED_TRACE(row.files);
        m_delivered.clear();
        m_service.setSliceLimits({row.minimumFiles, row.maximumFiles, std::chrono::milliseconds(20)});
        const QList<InboxPayload> items = putSnippets(row.files);
        const auto [first, outcomes] = drainToTheEnd();
        EXPECT_EQ(first, row.firstSlice);
        ASSERT_EQ(outcomes.size(), row.files);
        for (int i = 0; i < row.files; ++i)
            EXPECT_TRUE(outcomes.contains(Outcome::ingested(items.at(i))));
        EXPECT_EQ(m_delivered.size(), row.files) << "without a batch each payload is delivered alone";
        EXPECT_TRUE(entriesOf(inboxPath()).isEmpty());
    }
}

TEST_F(InboxSlicedDrain, DeletesAFileOnlyAfterTheCommitThatStoredIt)
{
    m_service.setBatch(m_batch.make());
    m_service.setSliceLimits({4, 4, std::chrono::milliseconds(20)});
    const QList<InboxPayload> items = putSnippets(10);
    InboxPayload scratch = payload(QStringLiteral("to the scratchpad"));
    scratch.destination = InboxPayload::Destination::scratchpad;
    putPayload(scratch);
    int stillThere = 0;
    m_batch.atCommit = [&](const QList<InboxPayload> &held) {
        for (const InboxPayload &item : held)
            stillThere += QFile::exists(inPath(m_names.value(item.id)));
    };

    const auto [first, outcomes] = drainToTheEnd();
    EXPECT_EQ(stillThere, 10);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(outcomes.size(), 11);
    EXPECT_TRUE(outcomes.contains(Outcome::ingested(scratch)));
    // One commit per slice; the last one before the scratchpad payload, which was pushed last.
    QList<qsizetype> commits;
    for (const QList<InboxPayload> &commit : std::as_const(m_batch.commits))
        commits << commit.size();
    EXPECT_EQ(commits, (QList<qsizetype> {4, 4, 2}));
    EXPECT_EQ(m_delivered, QList<InboxPayload> {scratch}) << "a payload the batch cannot hold goes alone";
    EXPECT_TRUE(entriesOf(inboxPath()).isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(InboxSlicedDrain, AFailedCommitStoresEachPayloadAloneAndDefersOnlyWhatFails)
{
    m_service.setBatch(m_batch.make());
    m_batch.failCommit = true;
    const QList<InboxPayload> items = putSnippets(3);
    m_duringDelivery = [&](const InboxPayload &item) {
        m_deliveryFailure
            = item.id == items.at(1).id ? std::optional<QString>(QStringLiteral("Locked.")) : std::nullopt;
    };

    const QList<Outcome> outcomes = drainToTheEnd().second;
    EXPECT_EQ(outcomes.size(), 3);
    EXPECT_EQ(outcomes.count(Outcome::deferred()), 1);
    EXPECT_EQ(m_delivered.size(), 2);
    EXPECT_EQ(entriesOf(inboxPath()), QStringList {m_names.value(items.at(1).id)});
    EXPECT_TRUE(m_service.isRetryPending());
}

TEST_F(InboxSlicedDrain, ASecondRequestFoldsIntoTheRunningDrain)
{
    m_service.setSliceLimits({2, 2, std::chrono::milliseconds(20)});
    const InboxPayload failing = payload(QStringLiteral("deferred"));
    putPayload(failing);
    putSnippets(4);
    m_duringDelivery = [&](const InboxPayload &item) {
        m_deliveryFailure = item.id == failing.id ? std::optional<QString>(QStringLiteral("Locked.")) : std::nullopt;
    };
    int done = 0;
    QList<Outcome> result;
    m_service.drainInSlices([&](const QList<Outcome> &outcomes) {
        ++done;
        result = outcomes;
    });
    ASSERT_TRUE(m_service.isDraining());
    const InboxPayload late = payload(QStringLiteral("pushed during the drain"));
    putPayload(late);
    m_service.drainInSlices([&](const QList<Outcome> &) { ADD_FAILURE() << "folded into the running drain"; });
    while (m_scheduler.pendingCount() > 0 && m_service.isDraining())
        m_scheduler.advance(std::chrono::milliseconds(0));

    EXPECT_EQ(done, 1);
    EXPECT_TRUE(result.contains(Outcome::ingested(late)));
    // The deferred file is not offered again by the second listing.
    EXPECT_EQ(result.count(Outcome::deferred()), 1);
    EXPECT_EQ(result.size(), 6);
}
