/*
 * Checks how the clipboard is borrowed and given back: a borrow snapshots the user's contents and
 * yields a token, our own write is recorded under that token, and a restore puts the snapshot
 * back. The recorded change count decides whether the clipboard still holds our write; if it has
 * moved on, the user's newer contents stay. A newer borrow outdates older tokens. Reads may be
 * held back by the fake port, so a borrow can complete later than its call.
 */
#include "services/PasteboardBorrower.h"

#include "tests/support/BorrowNow.h"
#include "tests/support/FakeClipboardPort.h"

#include <gtest/gtest.h>

namespace {

const QString richType = QStringLiteral("text/html");

// Two formats in a fixed order, so that comparing the lists also catches a restore that drops or
// reorders one.
QList<ClipboardFormat> userContents()
{
    return {
        {ClipboardPort::plainTextType, QByteArrayLiteral("user text")}, {richType, QByteArrayLiteral("<b>user</b>")}};
}

class PasteboardBorrowerTest : public ::testing::Test
{
protected:
    // The write has to come before the record, because the borrower notes the change count that
    // this write produced. Recording first would note the count of the user's contents.
    void ourWrite(qint64 token, const QString &text = QStringLiteral("ours"))
    {
        clipboard.write({{ClipboardPort::plainTextType, text.toUtf8()}});
        borrower.recordOwnWrite(token);
    }

    FakeClipboardPort clipboard;
    PasteboardBorrower borrower {clipboard};
};

TEST_F(PasteboardBorrowerTest, RestoresEveryFormatInOrderAndRecordsTheRestoration)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrowNow(borrower);
    // One copy by the user makes one item, with both formats as its representations.
    ASSERT_EQ(borrower.original()->items.size(), 1);
    EXPECT_EQ(borrower.original()->items[0].representations, userContents());
    ourWrite(token);
    const qint64 owned = clipboard.changeCount();

    EXPECT_TRUE(borrower.restore(token));
    EXPECT_EQ(clipboard.formats(), userContents());
    ASSERT_TRUE(borrower.lastRestoration());
    // The restoration keeps the count on both sides of its write: before is the count of our
    // write, after is the count the restore itself produced.
    EXPECT_EQ(borrower.lastRestoration()->before, owned);
    EXPECT_EQ(borrower.lastRestoration()->after, clipboard.changeCount());
    EXPECT_FALSE(borrower.original());
    EXPECT_FALSE(borrower.ownedChangeCount());
}

TEST_F(PasteboardBorrowerTest, AUserCopyAfterOurWriteIsKept)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrowNow(borrower);
    ourWrite(token);
    // This copy moves the change count past the recorded one, so the restore writes nothing. It
    // still drops the snapshot and the recorded count.
    clipboard.userCopiesText(QStringLiteral("newer"));

    EXPECT_FALSE(borrower.restore(token));
    EXPECT_EQ(clipboard.text(), QStringLiteral("newer"));
    EXPECT_FALSE(borrower.original());
    EXPECT_FALSE(borrower.ownedChangeCount());
}

TEST_F(PasteboardBorrowerTest, ANestedBorrowKeepsTheUsersSnapshotAndOutdatesTheOlderToken)
{
    clipboard.userCopies(userContents());
    const qint64 first = borrowNow(borrower);
    ourWrite(first, QStringLiteral("first"));
    const int readsAfterFirst = clipboard.reads;
    const qint64 second = borrowNow(borrower);
    EXPECT_EQ(clipboard.reads, readsAfterFirst) << "no snapshot of our own write";

    // An outdated token is refused without ending the newer borrow: the snapshot survives, and the
    // second token restores the user's contents rather than "first".
    EXPECT_FALSE(borrower.restore(first));
    EXPECT_EQ(clipboard.text(), QStringLiteral("first"));
    ourWrite(second, QStringLiteral("second"));
    EXPECT_TRUE(borrower.restore(second));
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(PasteboardBorrowerTest, RestoreWithoutARecordedWriteWritesNothingButEndsTheBorrow)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrowNow(borrower);
    // With no recorded write there is nothing of ours to replace, so the change count must not
    // move.
    const qint64 before = clipboard.changeCount();
    EXPECT_FALSE(borrower.restore(token));
    EXPECT_EQ(clipboard.changeCount(), before);
    EXPECT_FALSE(borrower.original());
    // A write recorded after the borrow ended is not ours to replace later.
    borrower.recordOwnWrite(token);
    EXPECT_FALSE(borrower.ownedChangeCount());
}

TEST_F(PasteboardBorrowerTest, AnEmptyClipboardComesBackEmpty)
{
    const qint64 token = borrowNow(borrower);
    // An empty clipboard gives a snapshot with zero items, which is not the same as having no
    // snapshot: it can be restored, and restoring it leaves the clipboard without an owner.
    EXPECT_TRUE(borrower.original()->items.isEmpty());
    ourWrite(token);
    EXPECT_TRUE(borrower.restore(token));
    EXPECT_FALSE(clipboard.hasOwner());
    EXPECT_TRUE(clipboard.formats().isEmpty());
}

TEST_F(PasteboardBorrowerTest, ARefusedRestoreLeavesTheClipboardEmpty)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrowNow(borrower);
    ourWrite(token);
    // Our write went through before this, so only the restore is refused. It reports false, our
    // text does not stay behind, and the snapshot is gone.
    clipboard.refusesWrites = true;
    EXPECT_FALSE(borrower.restore(token));
    EXPECT_FALSE(clipboard.hasOwner());
    EXPECT_FALSE(borrower.original());
}

TEST_F(PasteboardBorrowerTest, CurrentTextIsTheUsersWhileWeOwnTheClipboard)
{
    clipboard.userCopies(userContents());
    EXPECT_EQ(currentTextNow(borrower), QStringLiteral("user text"));
    const qint64 token = borrowNow(borrower);
    ourWrite(token);
    EXPECT_EQ(currentTextNow(borrower), QStringLiteral("user text"));
    // Ends the first borrow, so that the next one takes a fresh snapshot instead of keeping "user
    // text".
    borrower.restore(token);

    // The saved first item without plain text gives none, not our text on the clipboard.
    clipboard.userCopies({{richType, QByteArrayLiteral("<i>x</i>")}});
    const qint64 second = borrowNow(borrower);
    ourWrite(second);
    EXPECT_EQ(currentTextNow(borrower), std::nullopt);
    // The count no longer matches our write, so the text is read from the clipboard again and not
    // from the snapshot.
    clipboard.userCopiesText(QStringLiteral("later"));
    EXPECT_EQ(currentTextNow(borrower), QStringLiteral("later"));
}

TEST(PasteboardSnapshotTest, PlainTextIsNoneForInvalidUtf8AndCountsUnreadableFormats)
{
    PasteboardSnapshot snapshot;
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so decoding has to give no text rather than
    // replacement characters. Below, 0xC3 0xA9 is the valid encoding of é.
    snapshot.items.append({{{ClipboardPort::plainTextType, QByteArray("\xff\xfe", 2)}}});
    EXPECT_EQ(snapshot.plainText(), std::nullopt);
    snapshot.items[0].representations[0].data = QByteArrayLiteral("h\xc3\xa9");
    EXPECT_EQ(snapshot.plainText(), QStringLiteral("hé"));

    FakeClipboardPort clipboard;
    clipboard.userCopiesText(QStringLiteral("x"));
    // Formats that could not be read are counted in the snapshot, not treated as a failed capture.
    clipboard.unreadableCount = 2;
    std::optional<PasteboardSnapshot> captured;
    PasteboardSnapshot::capture(clipboard, [&](std::optional<PasteboardSnapshot> s) { captured = std::move(s); });
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->unreadableRepresentationCount, 2);
    EXPECT_EQ(clipboard.readTimeouts, QList {PasteboardSnapshot::readTimeout});
}

// A hung owner: the borrow waits for the bounded read, then goes on without a snapshot, and the
// restore leaves the clipboard alone instead of emptying it.
TEST_F(PasteboardBorrowerTest, AClipboardThatCouldNotBeReadIsNeverRestored)
{
    clipboard.userCopies(userContents());
    clipboard.holdReads = true;
    std::optional<qint64> token;
    borrower.borrow([&](qint64 t) { token = t; });
    EXPECT_FALSE(token) << "the borrow waits for the read";
    // The read ends without contents. The borrow still hands out a token, so the caller can go on,
    // but there is no original to put back.
    clipboard.answerReads(false);
    ASSERT_TRUE(token);
    EXPECT_FALSE(borrower.original());

    ourWrite(*token);
    EXPECT_FALSE(borrower.ownedChangeCount()) << "nothing saved, so nothing is owned";
    clipboard.userCopies(userContents());
    EXPECT_FALSE(borrower.restore(*token));
    EXPECT_EQ(clipboard.formats(), userContents());
}

} // namespace
