/*
 * Checks which writes to the pending window requests send a change signal, and that written values
 * read back. The first test is a table: each row names a signal, a function that does the writes
 * and the number of signals expected, and runs on a fresh object watched by a spy. The second test
 * looks at the initial values, sets all four, then reads them.
 */
#include "core/WindowRequests.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

// Each value tells its watchers of a real change only, so a window that serves a request by
// clearing it is not woken again for nothing; a scratchpad draft is the exception: each write is
// a new request of the save sheet, also one equal to the last.
TEST(WindowRequestsTest, EachValueNotifiesWhenItsRulesSay)
{
    // One draft for the whole table, so both writes in the row "the same draft twice" carry the
    // same id. The lambdas hold it by reference, and they run before this function ends.
    const ScratchpadSnippetDraft draft {QUuid::createUuid(), QStringLiteral("body")};
    struct Case
    {
        const char *name;
        // A pointer to the signal, so each row can have the spy watch a different one.
        void (WindowRequests::*signal)();
        // Does all the writes of the row; the spy is already listening when it runs.
        std::function<void(WindowRequests &)> write;
        // The total over all writes of the row, not per write.
        int notices;
    };
    // The flags start false and the optional values empty, so writing that state again is no
    // change and gives 0, and setting then clearing gives 2. The draft is counted by writes
    // instead: even an empty draft written over an empty one gives 1.
    const Case cases[] = {
        {"a new-snippet request", &WindowRequests::pendingNewSnippetChanged,
            [](WindowRequests &r) { r.setPendingNewSnippet(true); }, 1},
        {"the same new-snippet request again", &WindowRequests::pendingNewSnippetChanged,
            [](WindowRequests &r) { r.setPendingNewSnippet(true), r.setPendingNewSnippet(true); }, 1},
        {"no new-snippet request, as before", &WindowRequests::pendingNewSnippetChanged,
            [](WindowRequests &r) { r.setPendingNewSnippet(false); }, 0},
        {"served: set, then cleared", &WindowRequests::pendingNewSnippetChanged,
            [](WindowRequests &r) { r.setPendingNewSnippet(true), r.setPendingNewSnippet(false); }, 2},
        {"an onboarding request", &WindowRequests::isOnboardingRequestedChanged,
            [](WindowRequests &r) { r.setOnboardingRequested(true), r.setOnboardingRequested(true); }, 1},
        {"no onboarding request, as before", &WindowRequests::isOnboardingRequestedChanged,
            [](WindowRequests &r) { r.setOnboardingRequested(false); }, 0},
        {"a draft", &WindowRequests::pendingScratchpadSnippetChanged,
            [&](WindowRequests &r) { r.setPendingScratchpadSnippet(draft); }, 1},
        {"the same draft twice", &WindowRequests::pendingScratchpadSnippetChanged,
            [&](WindowRequests &r) { r.setPendingScratchpadSnippet(draft), r.setPendingScratchpadSnippet(draft); }, 2},
        {"no draft, as before", &WindowRequests::pendingScratchpadSnippetChanged,
            [](WindowRequests &r) { r.setPendingScratchpadSnippet(std::nullopt); }, 1},
        {"a stopped paste", &WindowRequests::interruptedPasteChanged,
            [](WindowRequests &r) {
                r.setInterruptedPaste(ExpandedSnippet {QStringLiteral("t"), 2});
            },
            1},
        {"the same stopped paste again", &WindowRequests::interruptedPasteChanged,
            [](WindowRequests &r) {
                // The two writes pass separately built objects, so the single notice shows that
                // the comparison goes by content.
                r.setInterruptedPaste(ExpandedSnippet {QStringLiteral("t"), 2});
                r.setInterruptedPaste(ExpandedSnippet {QStringLiteral("t"), 2});
            },
            1},
        {"a stopped paste differing in its caret rewind only", &WindowRequests::interruptedPasteChanged,
            [](WindowRequests &r) {
                r.setInterruptedPaste(ExpandedSnippet {QStringLiteral("t"), 2});
                // The text is unchanged and only the rewind goes from 2 to 0. A comparison of the
                // text alone would give one notice here instead of two.
                r.setInterruptedPaste(ExpandedSnippet {QStringLiteral("t"), 0});
            },
            2},
        {"no stopped paste, as before", &WindowRequests::interruptedPasteChanged,
            [](WindowRequests &r) { r.setInterruptedPaste(std::nullopt); }, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // A new object per row, so no value or signal count carries over from the row before.
        WindowRequests requests;
        QSignalSpy spy(&requests, row.signal);
        row.write(requests);
        EXPECT_EQ(spy.count(), row.notices);
    }
}

TEST(WindowRequestsTest, TheValuesReadBackAsWritten)
{
    WindowRequests requests;
    EXPECT_FALSE(requests.pendingNewSnippet());
    EXPECT_FALSE(requests.isOnboardingRequested());
    EXPECT_FALSE(requests.pendingScratchpadSnippet().has_value());
    EXPECT_FALSE(requests.interruptedPaste().has_value());

    const ScratchpadSnippetDraft draft {QUuid::createUuid(), QStringLiteral("scratch")};
    // All four are set before the first is read, so a setter that overwrote another value would be
    // noticed.
    requests.setPendingNewSnippet(true);
    requests.setOnboardingRequested(true);
    requests.setPendingScratchpadSnippet(draft);
    requests.setInterruptedPaste(ExpandedSnippet {QStringLiteral("text"), 3});
    EXPECT_TRUE(requests.pendingNewSnippet());
    EXPECT_TRUE(requests.isOnboardingRequested());
    // Reads through Qt's property system by name. An unknown name gives an invalid variant, which
    // converts to false, so this also checks that the property is declared under this name.
    EXPECT_TRUE(requests.property("pendingNewSnippet").toBool());
    // The next lines dereference the optional, so an empty one has to end the test here.
    ASSERT_TRUE(requests.pendingScratchpadSnippet().has_value());
    EXPECT_EQ(requests.pendingScratchpadSnippet()->id, draft.id);
    EXPECT_EQ(requests.pendingScratchpadSnippet()->body, draft.body);
    EXPECT_EQ(requests.interruptedPaste(), (ExpandedSnippet {QStringLiteral("text"), 3}));
}
