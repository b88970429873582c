/*
 * Drives InboxService against real files in a folder and checks the returned outcome, the
 * deliveries, the files left behind and the log. A test puts a file in place, then lets process
 * take it by name or drain take what the folder lists. An ingested file is deleted, a bad one is
 * moved into Rejected, and one whose delivery failed stays for a later attempt. Time comes from
 * m_scheduler, which stands still until a test advances it. m_log keeps its lines from call to
 * call, so a test that checks single steps clears it in between.
 */
#include "InboxFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Outcome = InboxService::Outcome;

namespace {

// Serves as payload text that is easy to search for: if it turns up in a log line, a payload's
// content has leaked into the log.
const QString secret = QStringLiteral("SECRET-TOKEN-4711");

// Pastes the content between the quotes without escaping it, so a caller can pass a JSON escape or
// broken UTF-8 straight through to the reader. The content must therefore hold no bare quote or
// backslash unless the test wants the JSON to be affected by it.
QByteArray rawPayload(const QByteArray &content)
{
    return R"({"content":")" + content
        + R"(","createdAt":"2026-03-01T08:15:30Z","destination":"snippet","id":"3F2504E0-4F89-41D3-9A0C-0305E82C3301","source":"cli","tags":[]})";
}

} // namespace

TEST_F(InboxFixture, DeliversGoodPayloadsAndDeletesTheirFiles)
{
    InboxPayload snippet = payload(secret);
    snippet.title = QStringLiteral("T");
    snippet.tags = {QStringLiteral("a")};
    const QString name = putPayload(snippet);
    InboxPayload scratch = payload(QString());
    scratch.destination = InboxPayload::Destination::scratchpad;
    const QString emptyName = putPayload(scratch);

    // The two files can come out in either order, as the drain sorts by age and then by name, so
    // the outcomes are looked up with contains and not by position.
    const QList<Outcome> outcomes = m_service.drain();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_TRUE(outcomes.contains(Outcome::ingested(snippet)));
    EXPECT_TRUE(outcomes.contains(Outcome::ingested(scratch))) << "an empty content passes";
    EXPECT_EQ(m_delivered.size(), 2);
    EXPECT_TRUE(entriesOf(inboxPath()).isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());

    // The drain has already deleted this file. A late call for it must answer missing and stay
    // silent, since this is a normal race and not an error.
    EXPECT_EQ(m_service.process(name), Outcome::missing()) << "a doorbell for a file already taken";
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(InboxFixture, ReducesNamesToTheirLastComponentAndIgnoresOtherNames)
{
    // The fixed id makes the file name known in advance, so the paths below can be spelled out
    // around it.
    const InboxPayload item = payload(QStringLiteral("x"), QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    for (const QString &given : {QStringLiteral("../3F2504E0-4F89-41D3-9A0C-0305E82C3301.json"),
             QStringLiteral("a/b/3F2504E0-4F89-41D3-9A0C-0305E82C3301.json"),
             QStringLiteral("/etc/../3F2504E0-4F89-41D3-9A0C-0305E82C3301.json/")}) {
        // The file is put back on each round because the round before ingested and deleted it.
        putPayload(item);
        EXPECT_EQ(m_service.process(given), Outcome::ingested(item)) << given.toStdString();
    }
    // These files hold a valid payload, so nothing but their names can keep them from being taken.
    // The suffix check is case-sensitive, which is why x.JSON is left out.
    putFile(QStringLiteral("notes.txt"), rawPayload("x"));
    putFile(QStringLiteral("x.JSON"), rawPayload("x"));
    putFile(QStringLiteral(".x.json"), rawPayload("x"));
    putFile(QStringLiteral(".Quorvelle.json.a1b2c3"), rawPayload("x"));
    // QStringLiteral takes its length from the array, so the name with \0 really carries a NUL in
    // the middle and is not cut to "x". The last name, nothing.json, is well formed but has no
    // file behind it.
    for (const QString &given : {QStringLiteral("notes.txt"), QStringLiteral(".json"), QStringLiteral("x.JSON"),
             QStringLiteral(".."), QStringLiteral("/"), QStringLiteral("x\0.json"), QStringLiteral("nothing.json")})
        EXPECT_EQ(m_service.process(given), Outcome::missing()) << given.toStdString();
    // .x.json is still in the folder and is a good payload, yet the drain passes over it. The next
    // call shows that the rule for hidden names belongs to the listing and not to process.
    EXPECT_TRUE(m_service.drain().isEmpty()) << "hidden, temporary and other names are no pushes";
    EXPECT_EQ(m_service.process(QStringLiteral(".x.json")).kind, Outcome::Kind::ingested)
        << "a doorbell naming a hidden file processes it";
    EXPECT_TRUE(m_log.lines().isEmpty());
}

// Hostile entries end in Rejected (links moved as links), nothing outside is followed or
// changed, and no log line carries a payload's text.
TEST_F(InboxFixture, MovesHostileEntriesAsideWithoutFollowingThem)
{
    // The path is taken from the inbox, so ".." puts the file in the sibling folder that the links
    // below point to.
    putFile(QStringLiteral("../outside/secret.txt"), secret.toUtf8());
    const QByteArray outside = QFile::encodeName(outsidePath());
    const QByteArray inbox = QFile::encodeName(inboxPath());
    ASSERT_EQ(::symlink(outside + "/secret.txt", inbox + "/file-link.json"), 0);
    ASSERT_EQ(::symlink(outside, inbox + "/dir-link.json"), 0);
    ASSERT_EQ(::symlink(outside + "/gone", inbox + "/dangling.json"), 0);
    // A plain open of a FIFO for reading waits until a writer appears. The type has to be checked
    // without such an open, or this test would hang.
    ASSERT_EQ(::mkfifo(inbox + "/fifo.json", 0600), 0);
    ASSERT_TRUE(QDir().mkpath(inPath(QStringLiteral("folder.json"))));
    // One byte over the file limit. The spaces are no payload either, but the expected log line is
    // about the size, so the size is judged first.
    putFile(QStringLiteral("huge.json"), QByteArray(QuorvelleInbox::maxPayloadFileBytes + 1, ' '));
    // Each round adds one two-byte UTF-8 character, so limit / 2 rounds fill an even limit exactly
    // and the "a" added below goes one byte over. The limit counts bytes: counted in characters,
    // this text would be only about half as long and would pass.
    QByteArray overLimit;
    for (int i = 0; i < QuorvelleInbox::maxContentBytes / 2; ++i)
        overLimit += "\xC3\xA9";
    putFile(QStringLiteral("over-limit.json"), rawPayload(overLimit + "a"));
    // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and no continuation byte. The next
    // two files are valid UTF-8 and carry their trouble in JSON escapes: a surrogate without its
    // partner, and a NUL that appears only after decoding and so gets a message of its own.
    putFile(QStringLiteral("bad-utf8.json"), rawPayload(secret.toUtf8() + "\xC3\x28"));
    putFile(QStringLiteral("surrogate.json"), rawPayload(secret.toUtf8() + "\\ud800"));
    putFile(QStringLiteral("nul.json"), rawPayload(secret.toUtf8() + "\\u0000"));
    // Destination names are matched with their case, so "Snippet" is unknown. The word occurs once
    // in the raw payload, so replace touches nothing else.
    putFile(QStringLiteral("destination.json"), QByteArray(rawPayload(secret.toUtf8())).replace("snippet", "Snippet"));
    const QString evil = QStringLiteral("evil\n\x1b[31m.json");
    putFile(evil, "{");

    struct Row
    {
        QString name;
        // Holds just the start of the log line, because some messages go on with a reader's error
        // text that the test does not pin down.
        QString line;
    };
    const Row rows[] = {
        {QStringLiteral("file-link.json"),
            QStringLiteral("file-link.json is not a regular file. Moving it to Rejected.")},
        {QStringLiteral("dir-link.json"),
            QStringLiteral("dir-link.json is not a regular file. Moving it to Rejected.")},
        {QStringLiteral("dangling.json"),
            QStringLiteral("dangling.json is not a regular file. Moving it to Rejected.")},
        {QStringLiteral("fifo.json"), QStringLiteral("fifo.json is not a regular file. Moving it to Rejected.")},
        {QStringLiteral("folder.json"), QStringLiteral("folder.json is not a regular file. Moving it to Rejected.")},
        {QStringLiteral("huge.json"), QStringLiteral("huge.json is too large to be a payload. Moving it to Rejected.")},
        {QStringLiteral("over-limit.json"), QStringLiteral("over-limit.json holds more text than one push may carry.")},
        {QStringLiteral("bad-utf8.json"), QStringLiteral("Could not read bad-utf8.json: ")},
        {QStringLiteral("surrogate.json"), QStringLiteral("Could not read surrogate.json: ")},
        {QStringLiteral("nul.json"), QStringLiteral("nul.json holds a NUL byte, so it is not text.")},
        {QStringLiteral("destination.json"), QStringLiteral("Could not read destination.json: ")},
        {evil, QStringLiteral("Could not read evil\\u{000A}\\u{001B}[31m.json: ")},
    };
    for (const Row &row : rows) {
        // Cleared for each row, so that the count of one line below belongs to this entry alone.
        m_log.clear();
        EXPECT_EQ(m_service.process(row.name), Outcome::rejected()) << row.name.toStdString();
        // A check that follows links would call dangling.json absent both before and after the
        // move, so both checks look at the entry itself.
        EXPECT_FALSE(existsNoFollow(inPath(row.name))) << row.name.toStdString();
        EXPECT_TRUE(existsNoFollow(rejectedPath(row.name))) << row.name.toStdString();
        ASSERT_EQ(m_log.lines().size(), 1) << row.name.toStdString();
        EXPECT_TRUE(m_log.lines().first().startsWith(row.line)) << m_log.lines().first().toStdString();
        EXPECT_FALSE(m_log.lines().first().contains(secret));
        EXPECT_FALSE(m_log.lines().first().contains(u'\n'));
    }
    EXPECT_TRUE(m_delivered.isEmpty());
    // The folder behind dir-link.json must hold what it held before. The read below also shows
    // that the target of file-link.json was not emptied or rewritten.
    EXPECT_EQ(entriesOf(outsidePath()), QStringList {QStringLiteral("secret.txt")});
    QFile kept(outsidePath() + QStringLiteral("/secret.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), secret.toUtf8());
    QFileInfo link(rejectedPath(QStringLiteral("file-link.json")));
    EXPECT_TRUE(link.isSymLink()) << "the link itself was moved";
    // The service makes Rejected inside the inbox itself, so that folder is the one entry expected
    // to remain.
    EXPECT_EQ(entriesOf(inboxPath()), QStringList {QStringLiteral("Rejected")});
}

// The counterpart of the over-limit and huge files: a payload that reaches a limit without passing
// it must still be taken, so an off-by-one in either check fails here or there.
TEST_F(InboxFixture, AcceptsTheLimitsExactly)
{
    QByteArray atLimit;
    for (int i = 0; i < QuorvelleInbox::maxContentBytes / 2; ++i)
        atLimit += "\xC3\xA9";
    putFile(QStringLiteral("at-limit.json"), rawPayload(atLimit));
    EXPECT_EQ(m_service.process(QStringLiteral("at-limit.json")).kind, Outcome::Kind::ingested);

    QByteArray padded = rawPayload("x");
    // JSON allows white space after the closing brace, so the spaces bring the file to exactly the
    // largest size while the payload stays valid.
    padded.append(QByteArray(QuorvelleInbox::maxPayloadFileBytes - padded.size(), ' '));
    putFile(QStringLiteral("padded.json"), padded);
    EXPECT_EQ(m_service.process(QStringLiteral("padded.json")).kind, Outcome::Kind::ingested);
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(InboxFixture, NamesASecondRejectedFileOfTheSameNameUniquely)
{
    for (int round = 0; round < 2; ++round) {
        // "0" and "1" are valid JSON but no payload objects, so both are rejected, and the digit
        // tells later which of the two files is which.
        putFile(QStringLiteral("dup.json"), QByteArray::number(round));
        EXPECT_EQ(m_service.process(QStringLiteral("dup.json")), Outcome::rejected());
    }
    const QStringList rejected = entriesOf(rejectedPath());
    ASSERT_EQ(rejected.size(), 2);
    // The second file gets an upper-case UUID in front of its name. The digits and A to F sort
    // before the lower-case "d", so the test expects that name at index 0 and the plain dup.json
    // at index 1.
    const QRegularExpression unique(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}-dup\\.json$"));
    EXPECT_TRUE(unique.match(rejected.at(0)).hasMatch()) << rejected.at(0).toStdString();
    EXPECT_EQ(rejected.at(1), QStringLiteral("dup.json"));
    QFile first(rejectedPath(QStringLiteral("dup.json")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "0") << "the first one is not replaced";
}

TEST_F(InboxFixture, LeavesTheFileWhenRejectedIsNoFolder)
{
    // A regular file takes the place of the folder, so the move fails. The outcome is still
    // rejected, and a second log line gives the reason for the failed move after the one that says
    // what is wrong with bad.json.
    putFile(QStringLiteral("Rejected"), "a file");
    putFile(QStringLiteral("bad.json"), "{");
    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::rejected()});
    EXPECT_TRUE(existsNoFollow(inPath(QStringLiteral("bad.json"))));
    ASSERT_EQ(m_log.lines().size(), 2);
    EXPECT_EQ(m_log.lines().at(1), QStringLiteral("Could not move bad.json to Rejected: Not a directory"));

    // A link named Rejected would carry the file out of the inbox.
    ASSERT_TRUE(QFile::remove(inPath(QStringLiteral("Rejected"))));
    ASSERT_EQ(::symlink(QFile::encodeName(outsidePath()).constData(),
                  QFile::encodeName(inPath(QStringLiteral("Rejected"))).constData()),
        0);
    // The file itself has not changed since the drain, but what stands at Rejected has, so it is
    // judged again and answers rejected, not missing.
    EXPECT_EQ(m_service.process(QStringLiteral("bad.json")), Outcome::rejected());
    EXPECT_TRUE(existsNoFollow(inPath(QStringLiteral("bad.json"))));
    EXPECT_TRUE(entriesOf(outsidePath()).isEmpty());
}

// A name that is not UTF-8 was never made by a writer of ours, and a QString cannot name the file
// again: it is moved aside by its bytes, once, and the next drain finds nothing.
TEST_F(InboxFixture, MovesANameThatIsNotUtf8AsideOnce)
{
    const QByteArray inbox = QFile::encodeName(inboxPath());
    // 0xE9 would begin a three-byte UTF-8 sequence, but a "." follows, so the name is invalid. It
    // is created with the POSIX call because the bytes must reach the file system without a trip
    // through QString.
    const QByteArray badName = "caf\xE9.json";
    const int fd = ::open(inbox + '/' + badName, O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::rejected()});
    // The log can show the bad byte only as the replacement character U+FFFD, and that text no
    // longer leads back to the file.
    EXPECT_EQ(m_log.lines(),
        QStringList {QStringLiteral("caf\uFFFD.json has a name that is not valid UTF-8. Moving it to Rejected.")});
    // This declares one variable with empty braces, which zeroes it. The word struct is needed
    // because stat is also the name of a function.
    struct stat info
    {
    };
    EXPECT_NE(::lstat(inbox + '/' + badName, &info), 0) << "gone from the inbox";
    EXPECT_EQ(::lstat(inbox + "/Rejected/" + badName, &info), 0) << "kept in Rejected under its own bytes";
    m_log.clear();
    EXPECT_TRUE(m_service.drain().isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());
}

// With Rejected unusable, a bad file stays; it is reported once and then skipped (not read, not
// logged, not counted) until it changes, or what stands at Rejected does.
TEST_F(InboxFixture, SkipsABadFileItCouldNotMoveUntilItChanges)
{
    putFile(QStringLiteral("Rejected"), "a file in its place");
    const QStringList names = {QStringLiteral("a.json"), QStringLiteral("b.json"), QStringLiteral("c.json")};
    for (const QString &name : names)
        putFile(name, "{");

    EXPECT_EQ(m_service.drain(), (QList<Outcome>(3, Outcome::rejected())));
    // Three files with two lines each: one says what is wrong with the file, the other that the
    // move failed.
    EXPECT_EQ(m_log.lines().size(), 6) << "why, and that it could not be moved";
    for (int round = 0; round < 3; ++round) {
        m_log.clear();
        EXPECT_EQ(m_service.drain(), (QList<Outcome>(3, Outcome::missing())));
        EXPECT_EQ(m_service.process(QStringLiteral("b.json")), Outcome::missing()) << "a doorbell naming it";
        EXPECT_TRUE(m_log.lines().isEmpty()) << m_log.lines().join(u'\n').toStdString();
    }

    // The new text is just as broken but differs in content and length, so b.json counts as
    // changed. The single rejected outcome and the two log lines show that a.json and c.json are
    // still skipped.
    putFile(QStringLiteral("b.json"), "{\"changed\"");
    m_log.clear();
    EXPECT_EQ(m_service.drain(), (QList<Outcome> {Outcome::missing(), Outcome::rejected(), Outcome::missing()}));
    ASSERT_EQ(m_log.lines().size(), 2);
    EXPECT_TRUE(m_log.lines().at(0).startsWith(QStringLiteral("Could not read b.json: ")));

    // Without the file in the way the service can create the folder. That change alone makes it
    // try all three again, although a.json and c.json are as they were.
    ASSERT_TRUE(QFile::remove(inPath(QStringLiteral("Rejected"))));
    EXPECT_EQ(m_service.drain(), (QList<Outcome>(3, Outcome::rejected())));
    EXPECT_EQ(entriesOf(inboxPath()), QStringList {QStringLiteral("Rejected")});
    EXPECT_EQ(entriesOf(rejectedPath()), names);
}

// Deferred files (the store could not take them) are tried again on a timer, not only on the next
// push: the retry rings without a name, ever less often while the store stays unwritable.
TEST_F(InboxFixture, RetriesDeferredFilesOnATimer)
{
    using std::chrono::milliseconds;
    int rings = 0;
    m_service.start([&](const std::optional<QString> &fileName) {
        EXPECT_FALSE(fileName.has_value());
        ++rings;
        // The service only rings and the callback does the work. Draining here while the store
        // still fails defers the file again, which sets up the next, longer wait.
        m_service.drain();
    });
    const InboxPayload item = payload(secret);
    const QString name = putPayload(item);
    m_deliveryFailure = QStringLiteral("The library is read-only.");
    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::deferred()});
    EXPECT_TRUE(m_service.isRetryPending());

    // Stops one millisecond short of the wait, then adds that millisecond, so the test pins the
    // exact moment. The second wait is checked in the same way at twice the first.
    m_scheduler.advance(InboxService::firstRetryDelay - milliseconds(1));
    EXPECT_EQ(rings, 0);
    m_scheduler.advance(milliseconds(1));
    EXPECT_EQ(rings, 1);
    m_scheduler.advance(InboxService::firstRetryDelay * 2 - milliseconds(1));
    EXPECT_EQ(rings, 1) << "the second wait is longer";
    m_scheduler.advance(milliseconds(1));
    EXPECT_EQ(rings, 2);
    m_scheduler.advance(InboxService::longestRetryDelay * 10);
    const int ringsWhileFailing = rings;
    // Two rings have happened so far. The bound leaves room for five more while the waits still
    // grow and for ten at the longest wait, as ten of those fit into the time advanced.
    EXPECT_LE(ringsWhileFailing, 2 + 5 + 10) << "the waits grow to the longest and stay there";

    m_deliveryFailure.reset();
    // No wait is longer than this, so the next ring must fall within it. It comes exactly once,
    // because its drain succeeds and leaves nothing to retry.
    m_scheduler.advance(InboxService::longestRetryDelay);
    EXPECT_EQ(rings, ringsWhileFailing + 1);
    EXPECT_EQ(m_delivered, QList<InboxPayload> {item});
    EXPECT_FALSE(existsNoFollow(inPath(name)));
    EXPECT_FALSE(m_service.isRetryPending());
    m_scheduler.advance(InboxService::longestRetryDelay * 2);
    EXPECT_EQ(rings, ringsWhileFailing + 1) << "nothing is deferred any more";

    m_deliveryFailure = QStringLiteral("The library is read-only.");
    putPayload(payload(QStringLiteral("later")));
    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::deferred()});
    m_scheduler.advance(InboxService::firstRetryDelay);
    EXPECT_EQ(rings, ringsWhileFailing + 2) << "a new failure starts from the first wait again";
    // The last ring failed as well, so a retry is pending here, and stop has to cancel it.
    m_service.stop();
    m_scheduler.advance(InboxService::longestRetryDelay * 2);
    EXPECT_EQ(rings, ringsWhileFailing + 2) << "a stopped service retries nothing";
}

// A push killed between creating and renaming its hidden temporary file leaves it behind: such
// files of ours that nobody touched for an hour go at start; everything else stays.
TEST_F(InboxFixture, RemovesStaleTemporaryFilesOfKilledPushesAtStart)
{
    const QByteArray inbox = QFile::encodeName(inboxPath());
    // Ages are counted from the scheduler's clock and not from the system's, since that is the
    // clock the service is tested against.
    const QDateTime now = m_scheduler.now();
    const auto age = [&](const QString &name, qint64 seconds) {
        // The first entry is the access time and the second the modification time; both are set
        // alike. AT_SYMLINK_NOFOLLOW below changes the link itself, whose target does not exist.
        const timespec times[2] = {{now.toSecsSinceEpoch() - seconds, 0}, {now.toSecsSinceEpoch() - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, inbox + '/' + QFile::encodeName(name), times, AT_SYMLINK_NOFOLLOW), 0)
            << name.toStdString();
    };
    // The pattern is a dot, a UUID, ".json", a dot and six letters or digits. Of the names below,
    // otherHidden has no UUID and hiddenPayload no suffix, while staleLink fits the pattern but is
    // a link and so must stay.
    const QString stale = QStringLiteral(".3F2504E0-4F89-41D3-9A0C-0305E82C3301.json.a1B2c3");
    const QString fresh = QStringLiteral(".3F2504E0-4F89-41D3-9A0C-0305E82C3302.json.x9Y8z7");
    const QString staleLink = QStringLiteral(".3F2504E0-4F89-41D3-9A0C-0305E82C3303.json.abcdef");
    const QString otherHidden = QStringLiteral(".notes.json.abcdef");
    const QString hiddenPayload = QStringLiteral(".3F2504E0-4F89-41D3-9A0C-0305E82C3304.json");
    for (const QString &name : {stale, fresh, otherHidden, hiddenPayload})
        putFile(name, "{\"content\"");
    ASSERT_EQ(::symlink("gone", inbox + '/' + QFile::encodeName(staleLink)), 0);
    // One second on each side of the hour. The three files that must stay for other reasons are
    // two hours old, so their age cannot be what saves them.
    age(stale, 3601);
    age(fresh, 3599);
    age(staleLink, 7200);
    age(otherHidden, 7200);
    age(hiddenPayload, 7200);

    m_service.start([](const std::optional<QString> &) {});
    EXPECT_EQ(entriesOf(inboxPath()), (QStringList {fresh, staleLink, hiddenPayload, otherHidden}));
    EXPECT_TRUE(m_log.lines().isEmpty());
    EXPECT_EQ(m_service.removeStaleTemporaryFiles(), 0);

    // The fresh file was 3599 seconds old, and the minute makes it 3659, past the 3600 of an hour.
    m_scheduler.advance(std::chrono::minutes(1));
    EXPECT_EQ(m_service.removeStaleTemporaryFiles(), 1) << "an hour has passed for the second one";
    EXPECT_FALSE(existsNoFollow(inPath(fresh)));
}

TEST_F(InboxFixture, DefersWhenTheDeliveryFailsAndOffersTheFileAgain)
{
    const InboxPayload item = payload(secret);
    const QString name = putPayload(item);
    m_deliveryFailure = QStringLiteral("The library is locked.");
    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::deferred()});
    EXPECT_TRUE(existsNoFollow(inPath(name)));
    // The line names the file and passes on the store's reason, but carries nothing of the
    // content.
    EXPECT_EQ(m_log.lines(), QStringList {QStringLiteral("Could not store %1: The library is locked.").arg(name)});
    m_deliveryFailure.reset();
    EXPECT_EQ(m_service.drain(), QList<Outcome> {Outcome::ingested(item)});
    EXPECT_FALSE(existsNoFollow(inPath(name)));
}

TEST_F(InboxFixture, StillIngestsWhenTheDeletionFails)
{
    const QString name = putPayload(payload(QStringLiteral("x")));
    // Removes the file while its payload is being delivered, so the service's own deletion finds
    // nothing. The payload is stored by then, so the outcome must stay ingested: deferring it
    // would invite a second delivery.
    m_duringDelivery = [&](const InboxPayload &) { QFile::remove(inPath(name)); };
    EXPECT_EQ(m_service.process(name).kind, Outcome::Kind::ingested);
    EXPECT_EQ(m_log.lines(),
        QStringList {QStringLiteral("Stored %1 but could not delete it: No such file or directory").arg(name)});
}

TEST_F(InboxFixture, DrainsNothingWithoutAFolder)
{
    // A folder that does not exist yet is an empty inbox and is not logged. A path that exists but
    // cannot be listed, as in the second half, gives no outcomes either but is reported.
    InboxService absent(
        m_root.filePath(QStringLiteral("none")), [](const InboxPayload &) -> Expected<void, QString> { return {}; });
    EXPECT_TRUE(absent.drain().isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());

    putFile(QStringLiteral("../plain"), "x");
    InboxService onFile(
        m_root.filePath(QStringLiteral("plain")), [](const InboxPayload &) -> Expected<void, QString> { return {}; });
    EXPECT_TRUE(onFile.drain().isEmpty());
    EXPECT_EQ(m_log.lines(), QStringList {QStringLiteral("Could not list the inbox: Not a directory")});
}

TEST(InboxServiceOrder, OldestFirstThenByCodePoint)
{
    // UTF-16 stores U+1F600 as a surrogate pair that starts with 0xD83D, which is below 0xFF01.
    // Comparing code units would put the emoji before U+FF01, while code points put it after. An
    // entry without a time goes before those with one, and late.json comes last with 9 against 5.
    QList<InboxService::Entry> entries {{QStringLiteral("b.json"), 5}, {QStringLiteral("\U0001F600.json"), 5},
        {QStringLiteral("\uFF01.json"), 5}, {QStringLiteral("late.json"), 9},
        {QStringLiteral("unknown.json"), std::nullopt}, {QStringLiteral("a.json"), 5}};
    InboxService::sortForDrain(entries);
    QStringList names;
    for (const auto &entry : entries)
        names << entry.name;
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("unknown.json"), QStringLiteral("a.json"), QStringLiteral("b.json"),
            QStringLiteral("\uFF01.json"), QStringLiteral("\U0001F600.json"), QStringLiteral("late.json")}));
}
