/*
 * Runs the tool against an inbox in a fresh temporary folder and compares the exit status, the
 * exact output and what the inbox holds. Accepted text is read back with the inbox's own decoder,
 * so the file's name and bytes are checked along with its content. Refused input must leave no
 * inbox folder at all. The statuses follow sysexits: 64 for wrong usage, 65 for bad data, 66 for
 * input that cannot be read and 74 for a failed write.
 */
#include "ToolProcess.h"

#include "kit/CLIRun.h"
#include "kit/QuorvelleInbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Ends the messages of status 64 and no others.
const QByteArray hint = "Run 'quorvelle --help' for usage.\n";
// Starts with the full stop because it completes a sentence such as "Queued a snippet (5
// characters)".
const QByteArray queued = ". Quorvelle is not running, so it arrives at next launch.\n";

// The black-box tests of the built tool, each with a private inbox and no session bus.
class Tool : public ::testing::Test
{
protected:
    QTemporaryDir root;

    // Neither folder of this path exists when a test starts, so the tool has to create both
    // levels.
    QString inbox() const { return root.filePath(QStringLiteral("Quorvelle/Inbox")); }
    ToolResult run(const QStringList &arguments, const ToolInput &input = ToolInput::pipe({}))
    {
        return runTool(arguments, input, isolated());
    }
    ToolResult runWithBytes(const QList<QByteArray> &arguments, const ToolInput &input = ToolInput::pipe({}))
    {
        return runToolWithBytes(arguments, input, isolated());
    }
    // A null value removes the variable from the child's environment. A Quorvelle running in the
    // tester's own session therefore cannot change the expected messages.
    QMap<QString, std::optional<QString>> isolated() const
    {
        // The user's bus socket in XDG_RUNTIME_DIR counts as a session bus too.
        return {{QStringLiteral("QUORVELLE_INBOX"), inbox()}, {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), std::nullopt},
            {QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt}};
    }
    // Hidden and system entries count too, so a temporary file with a leading dot would not go
    // unnoticed.
    QStringList entries() const
    {
        return QDir(inbox()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // Gives a payload only if the inbox holds exactly one entry, it decodes, and its name is the
    // one derived from the payload's id. Each other case gives null.
    std::optional<InboxPayload> onlyPayload() const
    {
        const QStringList files = entries();
        if (files.size() != 1)
            return std::nullopt;
        QFile file(inbox() + QLatin1Char('/') + files.first());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        auto payload = QuorvelleInbox::decode(file.readAll());
        if (!payload || QuorvelleInbox::fileName(payload->id) != files.first())
            return std::nullopt;
        return *payload;
    }
    // The bytes are flushed when `file` is destroyed on return, so a tool started afterwards reads
    // the whole content.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// Returns the permission bits without the file type, so a regular file's 0100600 becomes 0600. A
// path that cannot be examined gives 0, which matches none of the expected modes.
mode_t modeOf(const QString &path)
{
    // The `struct` keyword is needed because the function stat hides the type of the same name.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

} // namespace

TEST_F(Tool, PushesFromEachSourceIntoAPrivateFile)
{
    const QString file = writeFile(QStringLiteral("prompt.md"), "  from a file\n\n");
    struct Row
    {
        const char *what;
        QStringList arguments;
        ToolInput input;
        QString content;
        QByteArray out;
    };
    // Arguments are joined by a space and keep their trailing space: "hello world " has 12
    // characters. Files and standard input lose their final newlines but keep leading spaces, so "
    // from a file" counts 2 + 11 = 13. The first row offers piped text as well, which must not be
    // used. The last row's letter takes two bytes in UTF-8 but counts as one character, with the
    // singular word.
    const Row rows[] = {
        {"arguments", {QStringLiteral("hello"), QStringLiteral("world ")}, ToolInput::pipe("ignored"),
            QStringLiteral("hello world "), "Queued a snippet (12 characters)" + queued},
        {"file", {QStringLiteral("--file"), file}, ToolInput::terminal(), QStringLiteral("  from a file"),
            "Queued a snippet (13 characters)" + queued},
        {"pipe", {}, ToolInput::pipe("hello\n"), QStringLiteral("hello"), "Queued a snippet (5 characters)" + queued},
        {"scratchpad", {QStringLiteral("-s"), QStringLiteral("-")}, ToolInput::file(file),
            QStringLiteral("  from a file"), "Queued text for the scratchpad (13 characters)" + queued},
        {"one character", {QStringLiteral("\u00E9")}, ToolInput::pipe({}), QStringLiteral("\u00E9"),
            "Queued a snippet (1 character)" + queued},
    };
    for (const Row &row : rows) {
        // Without this the earlier rows' files would remain and onlyPayload() would return null
        // from the second row on.
        QDir(inbox()).removeRecursively();
        const ToolResult result = run(row.arguments, row.input);
        EXPECT_EQ(result.status, 0) << row.what;
        EXPECT_EQ(result.out, row.out) << row.what;
        EXPECT_EQ(result.err, QByteArray()) << row.what;
        const auto payload = onlyPayload();
        ASSERT_TRUE(payload.has_value()) << row.what << ": one payload file, no temporary left";
        EXPECT_EQ(payload->content, row.content) << row.what;
        EXPECT_EQ(payload->source, QStringLiteral("cli"));
        QFile written(inbox() + QLatin1Char('/') + entries().first());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Decoding may accept more than one spelling of a payload, so encoding it again and
        // comparing bytes pins the form itself.
        EXPECT_EQ(written.readAll(), QuorvelleInbox::encode(*payload)) << row.what << ": the writer's exact form";
        // Under the common umask 022, default creation modes would end as 0644 and 0755, so the
        // tool has to narrow them itself.
        EXPECT_EQ(modeOf(inbox() + QLatin1Char('/') + entries().first()), 0600u) << row.what;
        EXPECT_EQ(modeOf(inbox()), 0700u);
        EXPECT_EQ(modeOf(root.filePath(QStringLiteral("Quorvelle"))), 0700u);
    }
}

TEST_F(Tool, AnswersHelpAndRefusesBadInputWithTheRightStatus)
{
    // The byte E9 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence that the
    // newline then breaks.
    const QString notUtf8 = writeFile(QStringLiteral("latin1.txt"), "caf\xE9\n");
    const QString sparse = root.filePath(QStringLiteral("sparse.img"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets a length of 6 GiB, more than 32 bits can hold, without storing any data. The cast
        // comes before the shift because 6 << 30 does not fit an int.
        ASSERT_TRUE(file.resize(qint64(6) << 30));
    }
    const QByteArray tooLarge = "quorvelle: The text is too large. Quorvelle takes up to 1 MB in one push.\n";
    struct Row
    {
        const char *what;
        QStringList arguments;
        ToolInput input;
        int status;
        QByteArray out;
        QByteArray err;
    };
    // The same invalid bytes give 66 from a named file but 65 from standard input. A folder can be
    // opened for reading, so the "stdin unreadable" row fails at the first read instead. The blank
    // row has nothing left once its byte order mark and newlines are gone. The NUL row passes its
    // length of 4, as the string would otherwise end after "a". The /dev/zero rows consist of NUL
    // bytes, yet the size message must win over the one about binary data.
    const Row rows[] = {
        {"help on a terminal", {QStringLiteral("--help")}, ToolInput::terminal(), 0,
            QuorvelleCLI::usage.toUtf8() + '\n', {}},
        {"terminal stdin", {}, ToolInput::terminal(), 64, {},
            "quorvelle: No text given. Pass it as arguments, with --file, or on standard input.\n" + hint},
        {"unknown option", {QStringLiteral("--title=x")}, ToolInput::pipe({}), 64, {},
            "quorvelle: Unknown option --title=x.\n" + hint},
        {"missing value", {QStringLiteral("-t")}, ToolInput::pipe({}), 64, {}, "quorvelle: -t needs a value.\n" + hint},
        {"two sources", {QStringLiteral("-"), QStringLiteral("word")}, ToolInput::pipe({}), 64, {},
            "quorvelle: Give the text one way: as arguments, with --file, or on standard input.\n" + hint},
        {"missing file", {QStringLiteral("--file"), QStringLiteral("nope.txt")}, ToolInput::pipe({}), 66, {},
            "quorvelle: Could not read nope.txt. No such file or directory.\n"},
        {"file not UTF-8", {QStringLiteral("--file"), notUtf8}, ToolInput::pipe({}), 66, {},
            "quorvelle: Could not read " + notUtf8.toUtf8() + ". The file is not valid UTF-8 text.\n"},
        {"stdin unreadable", {}, ToolInput::file(root.path()), 66, {},
            "quorvelle: Could not read standard input. Is a directory.\n"},
        {"stdin not UTF-8", {}, ToolInput::pipe("caf\xE9\n"), 65, {},
            "quorvelle: The input is not valid UTF-8 text.\n"},
        {"blank", {}, ToolInput::pipe("\xEF\xBB\xBF\n\n"), 65, {}, "quorvelle: There is no text to send.\n"},
        {"NUL", {}, ToolInput::pipe(QByteArray("a\0b\n", 4)), 65, {},
            "quorvelle: The input contains a NUL byte, so it looks like binary data. Quorvelle takes text only.\n"},
        {"too large stdin", {}, ToolInput::pipe(QByteArray(QuorvelleInbox::maxContentBytes + 4, 'a')), 65, {},
            tooLarge},
        {"endless stdin", {}, ToolInput::file(QStringLiteral("/dev/zero")), 65, {}, tooLarge},
        {"endless file", {QStringLiteral("--file"), QStringLiteral("/dev/zero")}, ToolInput::pipe({}), 65, {},
            tooLarge},
        {"sparse file", {QStringLiteral("--file"), sparse}, ToolInput::pipe({}), 65, {}, tooLarge},
    };
    for (const Row &row : rows) {
        const ToolResult result = run(row.arguments, row.input);
        EXPECT_EQ(result.status, row.status) << row.what;
        EXPECT_EQ(result.out, row.out) << row.what;
        EXPECT_EQ(result.err, row.err) << row.what;
        // No row may create the folder, so the rows need no cleaning up between them.
        EXPECT_FALSE(QFileInfo::exists(inbox())) << row.what << ": nothing written";
    }
}

// The same bytes are refused whether they come as an argument or on standard input.
TEST_F(Tool, RefusesArgumentsThatAreNotUtf8LikeStandardInput)
{
    // The bad bytes stand once as the text and once as the value of -t. They go in as raw bytes
    // because a QString could not carry them unchanged.
    for (const QList<QByteArray> &arguments : {QList<QByteArray> {"caf\xE9"}, QList<QByteArray> {"-t", "\xFF", "x"}}) {
        const ToolResult result = runWithBytes(arguments);
        // Printed in hex, since these bytes are not valid text for a test log.
        EXPECT_EQ(result.status, 65) << arguments.join(' ').toHex().toStdString();
        EXPECT_EQ(result.out, QByteArray());
        EXPECT_EQ(result.err, "quorvelle: The input is not valid UTF-8 text.\n");
        EXPECT_FALSE(QFileInfo::exists(inbox())) << "nothing written";
    }
}

TEST_F(Tool, StopsReadingAFifoWhoseWriterNeverStops)
{
    const QString fifo = root.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> stop = false;
    // Opening a FIFO for writing blocks until a reader opens it, so the writer needs its own
    // thread while the tool runs.
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
        const QByteArray chunk(65536, 'a');
        // Once the tool has closed its end, write() fails with EPIPE and the loop ends. That
        // relies on runToolWithBytes() having set SIGPIPE to be ignored; by default the signal
        // would kill the whole test program.
        while (fd >= 0 && !stop && ::write(fd, chunk.constData(), size_t(chunk.size())) > 0) { }
        if (fd >= 0)
            ::close(fd);
    });
    const ToolResult result = run({QStringLiteral("--file"), fifo});
    stop = true;
    writer.join();
    // The writer never closes the FIFO by itself while the tool reads, so this status shows that
    // the tool stops at its limit without waiting for end of file.
    EXPECT_EQ(result.status, 65);
    EXPECT_EQ(result.err, "quorvelle: The text is too large. Quorvelle takes up to 1 MB in one push.\n");
}

TEST_F(Tool, FailsWith74WhenTheInboxCannotBeCreated)
{
    // The file takes the name of the inbox's parent folder, so the message must name that parent,
    // not the inbox path.
    const QString blocker = writeFile(QStringLiteral("Quorvelle"), "a file where the folder should be");
    const ToolResult result = run({QStringLiteral("text")});
    EXPECT_EQ(result.status, 74);
    EXPECT_EQ(result.out, QByteArray());
    EXPECT_EQ(result.err,
        "quorvelle: Could not write to the Quorvelle inbox. " + blocker.toUtf8() + " exists and is not a folder.\n");
}

TEST_F(Tool, FailsWith74WhenTheInboxIsNotWritable)
{
    // Permission bits do not bind root; sysfs refuses new files to everyone.
    QString folder = inbox();
    if (::geteuid() == 0) {
        folder = QStringLiteral("/sys");
        if (!QFileInfo(folder).isDir())
            GTEST_SKIP() << "running as root without /sys";
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Mode 0500 lets the owner list and enter the folder but not create files in it.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }
    // /sys has entries of its own, so the test compares listings before and after instead of
    // expecting an empty folder.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // run() always points the tool at inbox(), but here the folder may be /sys, so the environment
    // is spelled out.
    const ToolResult result = runTool({QStringLiteral("text")}, ToolInput::pipe({}),
        {{QStringLiteral("QUORVELLE_INBOX"), folder}, {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), std::nullopt},
            {QStringLiteral("XDG_RUNTIME_DIR"), std::nullopt}});
    EXPECT_EQ(result.status, 74);
    EXPECT_EQ(result.out, QByteArray());
    EXPECT_EQ(result.err,
        "quorvelle: Could not write to the Quorvelle inbox. Could not create a file in " + folder.toUtf8()
            + ": Permission denied.\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // Only the test's own folder had its mode changed, so only that one gets it back.
    if (folder == inbox())
        ::chmod(QFile::encodeName(folder).constData(), 0700);
}
