/*
 * Exercises an inbox folder that passes payloads between processes as JSON files: how the folder
 * is chosen, the exact bytes of a payload, how a file reaches the disk and what the reader
 * accepts. Most tests start from one sample payload, so the expected bytes, the file name and the
 * decoded copy depend on its values. Encoding and writing are closed into a loop by decoding the
 * result and comparing whole payloads. Tests that touch the disk work below a temporary directory
 * of their own and share no state.
 */
#include "kit/QuorvelleInbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The encoding test spells these values out byte by byte, and the write test derives its file name
// from the id, so a change here has to be carried into both.
InboxPayload samplePayload()
{
    InboxPayload payload;
    // The id is given in lower case on purpose of contrast: QUuid keeps the value and not the
    // spelling, and the encoded id and the file name are expected in upper case.
    payload.id = QUuid(QStringLiteral("{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"));
    payload.createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30), Qt::UTC);
    payload.destination = InboxPayload::Destination::snippet;
    // The slash and the quotes must come out escaped, while "ü" must stay as its two UTF-8 bytes
    // C3 BC.
    payload.content = QStringLiteral("kubectl get pods -A/ \"ü\"");
    payload.title = QStringLiteral("All pods");
    payload.trigger = QStringLiteral("/kpods");
    payload.folder = QStringLiteral("Ops");
    payload.tags = {QStringLiteral("k8s"), QStringLiteral("ops")};
    payload.source = QStringLiteral("cli");
    return payload;
}

mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    // lstat does not follow a link, so a symlink in place of the file would report its own mode.
    // If the call fails, the zeroed struct yields 0, which matches none of the expected modes.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The mask drops the file type but keeps setuid, setgid and sticky bits: a regular file's
    // 0100600 becomes 0600, and a stray special bit would still show.
    return info.st_mode & 07777;
}

} // namespace

TEST(QuorvelleInbox, DirectoryComesFromTheEnvironmentOrTheSupportFolder)
{
    QProcessEnvironment environment;
    const QString fallback = AppIdentity::applicationSupportDirectory() + QStringLiteral("/Inbox");
    EXPECT_EQ(QuorvelleInbox::directory(environment), fallback);
    // A variable that is set but empty counts the same as one that is missing.
    environment.insert(QStringLiteral("QUORVELLE_INBOX"), QString());
    EXPECT_EQ(QuorvelleInbox::directory(environment), fallback);
    // A relative path comes back unchanged; it is not made absolute.
    environment.insert(QStringLiteral("QUORVELLE_INBOX"), QStringLiteral("inbox-test"));
    EXPECT_EQ(QuorvelleInbox::directory(environment), QStringLiteral("inbox-test"));
}

TEST(QuorvelleInbox, EncodesSortedKeysAndLeavesAbsentOptionalsOut)
{
    // The comparison is byte for byte, so the two-space indent, the space before each colon, the
    // sorted keys and the missing final newline are all part of the format.
    const QByteArray expected = "{\n"
                                "  \"content\" : \"kubectl get pods -A\\/ \\\"\xC3\xBC\\\"\",\n"
                                "  \"createdAt\" : \"2026-03-01T08:15:30Z\",\n"
                                "  \"destination\" : \"snippet\",\n"
                                "  \"folder\" : \"Ops\",\n"
                                "  \"id\" : \"3F2504E0-4F89-41D3-9A0C-0305E82C3301\",\n"
                                "  \"source\" : \"cli\",\n"
                                "  \"tags\" : [\n"
                                "    \"k8s\",\n"
                                "    \"ops\"\n"
                                "  ],\n"
                                "  \"title\" : \"All pods\",\n"
                                "  \"trigger\" : \"\\/kpods\"\n"
                                "}";
    EXPECT_EQ(QuorvelleInbox::encode(samplePayload()), expected);

    InboxPayload bare = samplePayload();
    bare.title.reset();
    bare.trigger.reset();
    bare.folder.reset();
    bare.tags.clear();
    const QByteArray bareBytes = QuorvelleInbox::encode(bare);
    // Looking for "null" as well shows that an absent optional loses its key instead of being
    // written as a null value. This works because none of the sample's texts contains that word.
    for (const char *key : {"\"title\"", "\"trigger\"", "\"folder\"", "null"})
        EXPECT_FALSE(bareBytes.contains(key)) << key;
    // The tag list is no optional: emptied, it still writes its key, which the reader requires.
    EXPECT_TRUE(bareBytes.contains("\"tags\" : ["));

    // An optional that holds a null QString is present, so it is written as "". No comma follows
    // it because the trigger, the one key that sorts after the title, was reset.
    InboxPayload emptyTitle = bare;
    emptyTitle.title = QString();
    EXPECT_TRUE(QuorvelleInbox::encode(emptyTitle).contains("\"title\" : \"\"\n"));
}

TEST(QuorvelleInbox, WritesPrivateFilesAtomicallyUnderTheIdName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Neither level exists yet, so the write has to create both, and both are checked for mode
    // 0700.
    const QString inbox = root.filePath(QStringLiteral("Quorvelle/Inbox"));
    InboxPayload payload = samplePayload();

    auto name = QuorvelleInbox::write(payload, inbox);
    ASSERT_TRUE(name.hasValue()) << name.error().toStdString();
    EXPECT_EQ(*name, QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301.json"));
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("Quorvelle"))), 0700u);
    EXPECT_EQ(modeOf(inbox), 0700u);
    EXPECT_EQ(modeOf(inbox + QLatin1Char('/') + *name), 0600u);

    // The id stays the same, so the second write aims at the same name and must replace the first
    // file.
    payload.content = QStringLiteral("second");
    ASSERT_TRUE(QuorvelleInbox::write(payload, inbox).hasValue());
    // Hidden and system entries are listed too, otherwise a leftover temporary with a leading dot
    // would go unnoticed.
    const QStringList entries
        = QDir(inbox).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, QStringList {*name}) << "one file, no temporary left";
    QFile file(inbox + QLatin1Char('/') + *name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto decoded = QuorvelleInbox::decode(file.readAll());
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(*decoded, payload);
}

TEST(QuorvelleInbox, WriteFailsWhenAFileStandsWhereAFolderShouldBe)
{
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The file blocks the inbox itself, then its parent, then its grandparent, so creating folders
    // has to fail at three different depths.
    for (const QString &inbox : {root.filePath(QStringLiteral("blocker")),
             root.filePath(QStringLiteral("blocker/Inbox")), root.filePath(QStringLiteral("blocker/deeper/Inbox"))}) {
        auto name = QuorvelleInbox::write(samplePayload(), inbox);
        EXPECT_FALSE(name.hasValue()) << inbox.toStdString();
        if (!name) {
            EXPECT_FALSE(name.error().isEmpty());
        }
    }
}

TEST(QuorvelleInbox, DecodesByTheReaderRules)
{
    const QByteArray written = QuorvelleInbox::encode(samplePayload());
    auto roundTrip = QuorvelleInbox::decode(written);
    ASSERT_TRUE(roundTrip.hasValue()) << roundTrip.error().toStdString();
    EXPECT_EQ(*roundTrip, samplePayload());

    // Accepted here: keys out of order, a lower-case id, an unknown key with a nested object, a
    // null title, and no trigger or folder at all.
    const QByteArray minimal = R"({"tags":[],"source":"cli","id":"3f2504e0-4f89-41d3-9a0c-0305e82c3301",)"
                               R"("destination":"scratchpad","createdAt":"2026-03-01T08:15:30Z","content":"x",)"
                               R"("title":null,"extra":{"any":1}})";
    auto decoded = QuorvelleInbox::decode(minimal);
    ASSERT_TRUE(decoded.hasValue()) << decoded.error().toStdString();
    EXPECT_EQ(decoded->destination, InboxPayload::Destination::scratchpad);
    EXPECT_FALSE(decoded->title.has_value());
    EXPECT_EQ(decoded->id, samplePayload().id);
    EXPECT_EQ(decoded->createdAt, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30), Qt::UTC));

    // Each row turns the minimal document into a broken one by replacing one piece of its text.
    struct Row
    {
        const char *what;
        QByteArray from;
        QByteArray to;
    };
    const Row failures[] = {
        {"destination with a capital S", "\"scratchpad\"", "\"Scratchpad\""},
        {"unknown destination", "\"scratchpad\"", "\"inbox\""},
        {"date in words", "\"2026-03-01T08:15:30Z\"", "\"1 March 2026\""},
        {"id no UUID", "\"3f2504e0-4f89-41d3-9a0c-0305e82c3301\"", "\"3f2504e0\""},
        {"content missing", "\"content\":\"x\",", ""},
        {"tags missing", "\"tags\":[],", ""},
        {"source missing", "\"source\":\"cli\",", ""},
        {"content not a string", "\"content\":\"x\"", "\"content\":1"},
        {"a tag not a string", "\"tags\":[]", "\"tags\":[1]"},
        {"title not a string", "\"title\":null", "\"title\":true"},
        {"lone surrogate escape", "\"content\":\"x\"", "\"content\":\"\\ud800\""},
        {"duplicate key", "\"content\":\"x\"", "\"content\":\"x\",\"content\":\"y\""},
        {"invalid UTF-8", "\"content\":\"x\"", "\"content\":\"\xC3\x28\""},
        {"not an object", minimal, "[]"},
    };
    for (const Row &row : failures) {
        QByteArray bytes = minimal;
        bytes.replace(row.from, row.to);
        // If a row's search text no longer occurs in the minimal document, nothing is replaced and
        // the row would test valid input. The assertion stops the test there.
        ASSERT_NE(bytes, minimal) << row.what;
        auto result = QuorvelleInbox::decode(bytes);
        EXPECT_FALSE(result.hasValue()) << row.what;
        if (!result) {
            // Only the surrogate row puts this text into the input, so that is the row where an
            // error message quoting its input would be caught.
            EXPECT_FALSE(result.error().contains(QLatin1String("ud800"))) << "never quotes the input";
        }
    }
}
