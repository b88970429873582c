#include "services/PasteboardBorrower.h"

#include "tests/support/FakeClipboardPort.h"

#include <gtest/gtest.h>

namespace {

const QString richType = QStringLiteral("text/html");

QList<ClipboardFormat> userContents()
{
    return {
        {ClipboardPort::plainTextType, QByteArrayLiteral("user text")}, {richType, QByteArrayLiteral("<b>user</b>")}};
}

class PasteboardBorrowerTest : public ::testing::Test
{
protected:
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
    const qint64 token = borrower.borrow();
    ASSERT_EQ(borrower.original()->items.size(), 1);
    EXPECT_EQ(borrower.original()->items[0].representations, userContents());
    ourWrite(token);
    const qint64 owned = clipboard.changeCount();

    EXPECT_TRUE(borrower.restore(token));
    EXPECT_EQ(clipboard.formats(), userContents());
    ASSERT_TRUE(borrower.lastRestoration());
    EXPECT_EQ(borrower.lastRestoration()->before, owned);
    EXPECT_EQ(borrower.lastRestoration()->after, clipboard.changeCount());
    EXPECT_FALSE(borrower.original());
    EXPECT_FALSE(borrower.ownedChangeCount());
}

TEST_F(PasteboardBorrowerTest, AUserCopyAfterOurWriteIsKept)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrower.borrow();
    ourWrite(token);
    clipboard.userCopiesText(QStringLiteral("newer"));

    EXPECT_FALSE(borrower.restore(token));
    EXPECT_EQ(clipboard.text(), QStringLiteral("newer"));
    EXPECT_FALSE(borrower.original());
    EXPECT_FALSE(borrower.ownedChangeCount());
}

TEST_F(PasteboardBorrowerTest, ANestedBorrowKeepsTheUsersSnapshotAndOutdatesTheOlderToken)
{
    clipboard.userCopies(userContents());
    const qint64 first = borrower.borrow();
    ourWrite(first, QStringLiteral("first"));
    const int readsAfterFirst = clipboard.reads;
    const qint64 second = borrower.borrow();
    EXPECT_EQ(clipboard.reads, readsAfterFirst) << "no snapshot of our own write";

    EXPECT_FALSE(borrower.restore(first));
    EXPECT_EQ(clipboard.text(), QStringLiteral("first"));
    ourWrite(second, QStringLiteral("second"));
    EXPECT_TRUE(borrower.restore(second));
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(PasteboardBorrowerTest, RestoreWithoutARecordedWriteWritesNothingButEndsTheBorrow)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrower.borrow();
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
    const qint64 token = borrower.borrow();
    EXPECT_TRUE(borrower.original()->items.isEmpty());
    ourWrite(token);
    EXPECT_TRUE(borrower.restore(token));
    EXPECT_FALSE(clipboard.hasOwner());
    EXPECT_TRUE(clipboard.formats().isEmpty());
}

TEST_F(PasteboardBorrowerTest, ARefusedRestoreLeavesTheClipboardEmpty)
{
    clipboard.userCopies(userContents());
    const qint64 token = borrower.borrow();
    ourWrite(token);
    clipboard.refusesWrites = true;
    EXPECT_FALSE(borrower.restore(token));
    EXPECT_FALSE(clipboard.hasOwner());
    EXPECT_FALSE(borrower.original());
}

TEST_F(PasteboardBorrowerTest, CurrentTextIsTheUsersWhileWeOwnTheClipboard)
{
    clipboard.userCopies(userContents());
    EXPECT_EQ(borrower.currentText(), QStringLiteral("user text"));
    const qint64 token = borrower.borrow();
    ourWrite(token);
    EXPECT_EQ(borrower.currentText(), QStringLiteral("user text"));
    borrower.restore(token);

    // The saved first item without plain text gives none, not our text on the clipboard.
    clipboard.userCopies({{richType, QByteArrayLiteral("<i>x</i>")}});
    const qint64 second = borrower.borrow();
    ourWrite(second);
    EXPECT_EQ(borrower.currentText(), std::nullopt);
    clipboard.userCopiesText(QStringLiteral("later"));
    EXPECT_EQ(borrower.currentText(), QStringLiteral("later"));
}

TEST(PasteboardSnapshotTest, PlainTextIsNoneForInvalidUtf8AndCountsUnreadableFormats)
{
    PasteboardSnapshot snapshot;
    snapshot.items.append({{{ClipboardPort::plainTextType, QByteArray("\xff\xfe", 2)}}});
    EXPECT_EQ(snapshot.plainText(), std::nullopt);
    snapshot.items[0].representations[0].data = QByteArrayLiteral("h\xc3\xa9");
    EXPECT_EQ(snapshot.plainText(), QStringLiteral("hé"));

    FakeClipboardPort clipboard;
    clipboard.userCopiesText(QStringLiteral("x"));
    clipboard.unreadableCount = 2;
    EXPECT_EQ(PasteboardSnapshot::capture(clipboard).unreadableRepresentationCount, 2);
}

} // namespace
