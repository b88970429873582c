/*
 * Runs the command-line push against a fake environment, then tries the live readers on real
 * files, a device and a FIFO. A run test fills a fixture, calls an entry point with arguments as
 * text or raw bytes, and checks the exit status, the messages, the doorbell names and the inbox.
 * That inbox is a real temporary directory, so a successful push is checked by decoding the file
 * it left. Rows get a new fixture, because recorded output and inbox files pile up within one.
 */
#include "kit/CLIRun.h"
#include "kit/QuorvelleInbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A fake environment that records what the run shows and rings.
struct FakeRun
{
    // The inbox below this directory is not created here, so its mere existence shows that a run
    // got as far as writing.
    QTemporaryDir root;
    QByteArray standardInput;
    bool terminal = false;
    bool appRunning = false;
    QString fileText;
    std::optional<CLIEnvironment::FileReadFailure> fileFailure;
    QStringList printed;
    QStringList errors;
    QStringList rung;
    int standardInputReads = 0;

    // The callbacks capture this and read the fields when called, so the fixture must outlive the
    // environment and stay where it is in memory.
    CLIEnvironment environment()
    {
        CLIEnvironment env;
        env.readStandardInput = [this]() -> Expected<QByteArray, QString> {
            ++standardInputReads;
            return standardInput;
        };
        env.standardInputIsTerminal = [this] { return terminal; };
        // The path is ignored: a set fileFailure wins over fileText for whatever name is asked.
        env.readFile = [this](const QString &) -> Expected<QString, CLIEnvironment::FileReadFailure> {
            if (fileFailure)
                return unexpected(*fileFailure);
            return fileText;
        };
        env.inboxDirectory = inbox();
        env.ringDoorbell = [this](const QString &name) { rung << name; };
        env.isAppRunning = [this] { return appRunning; };
        env.print = [this](const QString &text) { printed << text; };
        env.printError = [this](const QString &text) { errors << text; };
        return env;
    }
    QString inbox() const { return root.filePath(QStringLiteral("Inbox")); }

    int main(const QStringList &arguments) { return QuorvelleCLI::main(arguments, environment()); }
    int mainWithArgumentBytes(const QList<QByteArray> &arguments)
    {
        return QuorvelleCLI::mainWithArgumentBytes(arguments, environment());
    }

    // Empty unless the inbox holds exactly one decodable file. Hidden files count too, so a
    // leftover dot file fails a test just as a second push would.
    std::optional<InboxPayload> onlyPayload() const
    {
        const QStringList files = QDir(inbox()).entryList(QDir::Files | QDir::Hidden);
        if (files.size() != 1)
            return std::nullopt;
        QFile file(inbox() + QLatin1Char('/') + files.first());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        auto payload = QuorvelleInbox::decode(file.readAll());
        return payload ? std::optional(*payload) : std::nullopt;
    }
};

const QString hint = QStringLiteral("Run 'quorvelle --help' for usage.");

} // namespace

TEST(CLIRun, PushesAndReports)
{
    struct Row
    {
        QStringList arguments;
        QByteArray standardInput;
        bool appRunning;
        QString content;
        QString message;
    };
    // Standard input loses its trailing white space, while the argument "ab  " keeps both spaces
    // and counts as 4. Leading spaces stay: after the mark, "  lead" counts as 6. The count is of
    // characters as a reader sees them, so e plus a combining accent is 1, though it is two UTF-16
    // units.
    const Row rows[] = {
        {{}, "hello\n", true, QStringLiteral("hello"), QStringLiteral("Sent a snippet to Quorvelle (5 characters).")},
        {{QStringLiteral("x")}, {}, true, QStringLiteral("x"),
            QStringLiteral("Sent a snippet to Quorvelle (1 character).")},
        {{QStringLiteral("-s"), QStringLiteral("ab  ")}, {}, false, QStringLiteral("ab  "),
            QStringLiteral("Queued text for the scratchpad (4 characters). Quorvelle is not running, so it arrives at "
                           "next launch.")},
        {{QStringLiteral("e\u0301")}, {}, true, QStringLiteral("e\u0301"),
            QStringLiteral("Sent a snippet to Quorvelle (1 character).")},
        {{QStringLiteral("-")}, "\xEF\xBB\xBF  lead\r\n\r\n \t", true, QStringLiteral("  lead"),
            QStringLiteral("Sent a snippet to Quorvelle (6 characters).")},
    };
    for (const Row &row : rows) {
        FakeRun fake;
        fake.standardInput = row.standardInput;
        fake.appRunning = row.appRunning;
        EXPECT_EQ(fake.main(row.arguments), 0);
        EXPECT_EQ(fake.printed, QStringList {row.message});
        EXPECT_TRUE(fake.errors.isEmpty());
        const auto payload = fake.onlyPayload();
        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(payload->content, row.content);
        EXPECT_EQ(payload->source, QStringLiteral("cli"));
        // One ring per push, naming the file that belongs to the payload's id.
        EXPECT_EQ(fake.rung, QStringList {QuorvelleInbox::fileName(payload->id)});
    }

    FakeRun snippet;
    // Options after the body are still parsed. The folder keeps its outer spaces, whereas "a, b"
    // is split at the comma and the space before b is dropped.
    EXPECT_EQ(snippet.main({QStringLiteral("body"), QStringLiteral("-t"), QString(), QStringLiteral("-f"),
                  QStringLiteral(" Ops "), QStringLiteral("--tags"), QStringLiteral("a, b")}),
        0);
    const auto payload = snippet.onlyPayload();
    ASSERT_TRUE(payload.has_value());
    EXPECT_EQ(payload->title, QString());
    EXPECT_EQ(payload->folder, QStringLiteral(" Ops "));
    EXPECT_FALSE(payload->trigger.has_value());
    EXPECT_EQ(payload->tags, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(payload->destination, InboxPayload::Destination::snippet);
    // The payload is stamped from the real clock, so the check allows five seconds either way.
    EXPECT_LE(qAbs(payload->createdAt.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(CLIRun, ShowsHelpWithoutReading)
{
    FakeRun fake;
    // With no text on a terminal a run ends in 64, so status 0 shows that help is answered before
    // any input is looked for.
    fake.terminal = true;
    EXPECT_EQ(fake.main({QStringLiteral("-s"), QStringLiteral("--help")}), 0);
    EXPECT_EQ(fake.printed, QStringList {QuorvelleCLI::usage});
    // A changed length of the help text fails here, so editing it means updating this number.
    EXPECT_EQ(QuorvelleCLI::usage.toUtf8().size(), 887);
    EXPECT_FALSE(QuorvelleCLI::usage.endsWith(u'\n'));
    EXPECT_EQ(fake.standardInputReads, 0);
    EXPECT_FALSE(QFileInfo::exists(fake.inbox()));
}

TEST(CLIRun, FailsWithTheStatusAndMessageOfEachError)
{
    const QByteArray oneMegabyte(QuorvelleInbox::maxContentBytes, 'a');
    struct Row
    {
        const char *what;
        QStringList arguments;
        QByteArray standardInput;
        bool terminal;
        // The values follow sysexits.h: 64 for wrong usage, 65 for bad data, and in later tests 66
        // for an unreadable input file and 74 for an I/O error.
        int status;
        QStringList errors;
    };
    const QString tooLarge
        = QStringLiteral("quorvelle: The text is too large. Quorvelle takes up to 1 MB in one push.");
    const QString empty = QStringLiteral("quorvelle: There is no text to send.");
    // Rows that break two rules at once fix the order of the checks. Blank input over the limit is
    // reported as empty, a NUL past the limit as too large, and invalid bytes that fill the read
    // bound as too large rather than as bad UTF-8. Usage errors also print the hint line; data
    // errors do not.
    const Row rows[] = {
        {"terminal", {}, {}, true, 64,
            {QStringLiteral("quorvelle: No text given. Pass it as arguments, with --file, or on standard input."),
                hint}},
        {"parser", {QStringLiteral("-x")}, {}, false, 64, {QStringLiteral("quorvelle: Unknown option -x."), hint}},
        {"blank stdin", {}, "\n\n\n", false, 65, {empty}},
        {"only a mark", {}, "\xEF\xBB\xBF", false, 65, {empty}},
        {"blank argument", {QStringLiteral(" \u3000")}, {}, false, 65, {empty}},
        {"not UTF-8", {}, "caf\xE9", false, 65, {QStringLiteral("quorvelle: The input is not valid UTF-8 text.")}},
        {"NUL", {}, QByteArray("a\0b", 3), false, 65,
            {QStringLiteral(
                "quorvelle: The input contains a NUL byte, so it looks like binary data. Quorvelle takes text only.")}},
        {"mark and exactly the limit", {}, "\xEF\xBB\xBF" + oneMegabyte.left(oneMegabyte.size() - 1) + "xyz", false, 65,
            {tooLarge}},
        {"one byte over without a mark", {}, oneMegabyte + "a", false, 65, {tooLarge}},
        {"over the read bound, not UTF-8", {}, QByteArray(CLIEnvironment::readLimitBytes, '\xFF'), false, 65,
            {tooLarge}},
        {"blank before size", {}, QByteArray(QuorvelleInbox::maxContentBytes + 2, '\n'), false, 65, {empty}},
        {"size before NUL", {}, oneMegabyte + QByteArray(1, '\0'), false, 65, {tooLarge}},
    };
    for (const Row &row : rows) {
        FakeRun fake;
        fake.standardInput = row.standardInput;
        fake.terminal = row.terminal;
        EXPECT_EQ(fake.main(row.arguments), row.status) << row.what;
        EXPECT_EQ(fake.errors, row.errors) << row.what;
        EXPECT_TRUE(fake.printed.isEmpty()) << row.what;
        EXPECT_TRUE(fake.rung.isEmpty()) << row.what;
        // Writing must come after all checks: even the inbox directory may not appear for refused
        // input.
        EXPECT_FALSE(QFileInfo::exists(fake.inbox())) << row.what << ": nothing is written";
        // Reading from a terminal would leave the user waiting at a silent prompt.
        if (row.terminal) {
            EXPECT_EQ(fake.standardInputReads, 0);
        }
    }

    // Exactly the limit after a byte-order mark is accepted.
    FakeRun atLimit;
    // The mark's three bytes do not count: limit - 1 letters plus "z" make exactly the limit. The
    // table row ending in "xyz" comes to limit + 2 and is refused.
    atLimit.standardInput = "\xEF\xBB\xBF" + oneMegabyte.left(oneMegabyte.size() - 1) + "z";
    EXPECT_EQ(atLimit.main({}), 0);
    ASSERT_TRUE(atLimit.onlyPayload().has_value());
    EXPECT_EQ(atLimit.onlyPayload()->content.size(), QuorvelleInbox::maxContentBytes);
}

// The process's arguments are bytes: one that is not UTF-8 is refused like such bytes on standard
// input, never stored with U+FFFD in its place; parsing and help still come first.
TEST(CLIRun, RefusesArgumentBytesThatAreNotUtf8)
{
    const QString notUtf8 = QStringLiteral("quorvelle: The input is not valid UTF-8 text.");
    struct Row
    {
        const char *what;
        QList<QByteArray> arguments;
        int status;
        QStringList errors;
        QString content;
    };
    // The bad bytes cover a cut-off sequence, a lead byte without its continuation, an encoded
    // surrogate, an overlong slash and bytes that UTF-8 never uses. Options are checked as well as
    // text. The last row also shows that several words are joined with one space.
    const Row rows[] = {
        {"text word", {"caf\xE9"}, 65, {notUtf8}, {}},
        {"one of several words", {"ok", "\xC3\x28"}, 65, {notUtf8}, {}},
        {"title", {"-t", "\xFF", "body"}, 65, {notUtf8}, {}},
        {"folder", {"--folder", "a\xED\xA0\x80", "body"}, 65, {notUtf8}, {}},
        {"tags", {"--tags", "x,\xF8", "body"}, 65, {notUtf8}, {}},
        {"after --", {"--", "\xC0\xAF"}, 65, {notUtf8}, {}},
        {"help still answers", {"--help", "\xFF"}, 0, {}, {}},
        {"a parser failure comes first", {"-x", "\xFF"}, 64, {QStringLiteral("quorvelle: Unknown option -x."), hint},
            {}},
        {"valid UTF-8 is stored as given", {"caf\xC3\xA9", "\xF0\x9F\x91\x8D"}, 0, {},
            QStringLiteral("caf\u00E9 \U0001F44D")},
    };
    for (const Row &row : rows) {
        FakeRun fake;
        EXPECT_EQ(fake.mainWithArgumentBytes(row.arguments), row.status) << row.what;
        EXPECT_EQ(fake.errors, row.errors) << row.what;
        // Empty content marks the rows that must store nothing, which includes the help row with
        // its status 0.
        if (row.content.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(fake.inbox())) << row.what << ": nothing is written";
            EXPECT_TRUE(fake.rung.isEmpty()) << row.what;
        } else {
            const auto payload = fake.onlyPayload();
            ASSERT_TRUE(payload.has_value()) << row.what;
            EXPECT_EQ(payload->content, row.content) << row.what;
        }
    }
}

TEST(CLIRun, ReportsFileAndInboxFailures)
{
    FakeRun unreadable;
    unreadable.fileFailure = CLIEnvironment::FileReadFailure {false, QStringLiteral("No such file or directory.")};
    EXPECT_EQ(unreadable.main({QStringLiteral("--file"), QStringLiteral("./no such.txt")}), 66);
    EXPECT_EQ(unreadable.errors,
        QStringList {QStringLiteral("quorvelle: Could not read ./no such.txt. No such file or directory.")});

    FakeRun large;
    // A file that is too large gives 65, like oversized standard input, and not the 66 of a file
    // that could not be read.
    large.fileFailure = CLIEnvironment::FileReadFailure {true, {}};
    EXPECT_EQ(large.main({QStringLiteral("--file"), QStringLiteral("/dev/zero")}), 65);

    FakeRun fromFile;
    // Text from a file gets the same trailing trim as standard input, and its indentation
    // survives.
    fromFile.fileText = QStringLiteral("  indented\n\n");
    EXPECT_EQ(fromFile.main({QStringLiteral("--file"), QStringLiteral("f")}), 0);
    ASSERT_TRUE(fromFile.onlyPayload().has_value());
    EXPECT_EQ(fromFile.onlyPayload()->content, QStringLiteral("  indented"));

    FakeRun blocked;
    // A plain file where the directory should be blocks the write even for root, which removed
    // permissions would not.
    QFile blocker(blocked.root.filePath(QStringLiteral("Inbox")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(blocked.main({QStringLiteral("text")}), 74);
    ASSERT_EQ(blocked.errors.size(), 1);
    EXPECT_TRUE(
        blocked.errors.first().startsWith(QStringLiteral("quorvelle: Could not write to the Quorvelle inbox. ")));
    // A ring would announce a file that does not exist.
    EXPECT_TRUE(blocked.rung.isEmpty());
    EXPECT_TRUE(blocked.printed.isEmpty());
}

TEST(CLIRun, TrimsTrailingWhiteSpaceByCharacter)
{
    // No-break space and paragraph separator count as white space too. In the next check the final
    // combining accent does not, so it stays with its letter.
    EXPECT_EQ(QuorvelleCLI::trimmingTrailingWhitespace(QStringLiteral(" a \u00A0\r\n\u2029")), QStringLiteral(" a"));
    EXPECT_EQ(QuorvelleCLI::trimmingTrailingWhitespace(QStringLiteral("a\u0301")), QStringLiteral("a\u0301"));
    EXPECT_EQ(QuorvelleCLI::trimmingTrailingWhitespace(QStringLiteral("\n\n")), QString());
}

// The live readers stop at their bound whatever the source, so an endless or huge input ends
// promptly instead of exhausting memory.
TEST(CLIEnvironmentLive, ReadsAreBounded)
{
    const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zero, 0);
    auto bytes = CLIEnvironment::readBounded(zero);
    ::close(zero);
    // Passing the bound is no error at this level. The result is longer than the limit by at most
    // one chunk, which lets a caller tell "too large" from "just fits"; readTextFile reports it as
    // tooLarge.
    ASSERT_TRUE(bytes.hasValue());
    EXPECT_GT(bytes->size(), CLIEnvironment::readLimitBytes);
    EXPECT_LE(bytes->size(), CLIEnvironment::readLimitBytes + CLIEnvironment::readChunkBytes);

    auto device = CLIEnvironment::readTextFile(QStringLiteral("/dev/zero"));
    ASSERT_FALSE(device.hasValue());
    EXPECT_TRUE(device.error().tooLarge);

    QTemporaryDir root;
    const QString sparse = root.filePath(QStringLiteral("sparse"));
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4 << 30 is 4 GiB, which overflows a 32-bit int, hence the cast. Resizing writes no data,
        // so the file takes little room where holes are supported.
        ASSERT_TRUE(file.resize(qint64(4) << 30));
    }
    auto huge = CLIEnvironment::readTextFile(sparse);
    ASSERT_FALSE(huge.hasValue());
    EXPECT_TRUE(huge.error().tooLarge);

    // A FIFO whose writer never stops.
    const QString fifo = root.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> stop = false;
    // Once the reader closes the FIFO, the next write raises SIGPIPE, which would kill the test
    // process. When ignored, write returns -1 and the loop ends.
    std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        // Opening a FIFO for writing blocks until a reader opens it, so this needs its own thread.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
        const QByteArray chunk(4096, 'a');
        while (fd >= 0 && !stop && ::write(fd, chunk.constData(), size_t(chunk.size())) > 0) { }
        if (fd >= 0)
            ::close(fd);
    });
    auto endless = CLIEnvironment::readTextFile(fifo);
    stop = true;
    // Join before the assertions: a failed ASSERT returns at once, and destroying a joinable
    // thread terminates the process.
    writer.join();
    ASSERT_FALSE(endless.hasValue());
    EXPECT_TRUE(endless.error().tooLarge);
}

TEST(CLIEnvironmentLive, ReadsFilesAsStrictUtf8)
{
    QTemporaryDir root;
    struct Row
    {
        const char *what;
        QByteArray bytes;
        bool ok;
        QString text;
    };
    // The reader drops the mark but keeps the final line feed, since trimming belongs to the run.
    // The last row is three bytes over the content limit and still passes because of its mark.
    const Row rows[] = {
        {"plain", "h\xC3\xA9llo\n", true, QStringLiteral("h\u00E9llo\n")},
        {"mark dropped", "\xEF\xBB\xBFx", true, QStringLiteral("x")},
        {"invalid", "caf\xE9", false, {}},
        {"surrogate", "\xED\xA0\x80", false, {}},
        {"limit plus mark", "\xEF\xBB\xBF" + QByteArray(QuorvelleInbox::maxContentBytes, 'a'), true,
            QString(QuorvelleInbox::maxContentBytes, u'a')},
    };
    for (const Row &row : rows) {
        const QString path = root.filePath(QString::fromUtf8(row.what));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        // Closing flushes the buffered bytes, so the reader sees the whole file.
        file.close();
        auto text = CLIEnvironment::readTextFile(path);
        ASSERT_EQ(text.hasValue(), row.ok) << row.what;
        if (row.ok) {
            EXPECT_EQ(*text, row.text) << row.what;
        } else {
            EXPECT_FALSE(text.error().tooLarge);
            EXPECT_EQ(text.error().reason, QStringLiteral("The file is not valid UTF-8 text."));
        }
    }
    auto missing = CLIEnvironment::readTextFile(root.filePath(QStringLiteral("nope")));
    ASSERT_FALSE(missing.hasValue());
    EXPECT_EQ(missing.error().reason, QStringLiteral("No such file or directory."));
    // Linux lets a directory be opened read-only and fails at the read, so that reason has to
    // reach the caller too.
    auto directory = CLIEnvironment::readTextFile(root.path());
    ASSERT_FALSE(directory.hasValue());
    EXPECT_EQ(directory.error().reason, QStringLiteral("Is a directory."));
}
