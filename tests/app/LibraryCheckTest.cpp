// The built application checks its library at launch: a damaged or read-only library ends in the
// library alert with the reason, at once instead of push by push, and the folder keeps the mode
// its owner gave it.
#include "tests/app/AppProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Permission bits do not bind root: as root the application runs as this user instead.
constexpr uid_t otherUser = 65534;

// Keeps the permission, set-id and sticky bits and drops the file type. The -1 for a failed stat
// equals no expected mode, so a missing folder fails the comparison.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// An unreadable file and an empty one both give an empty array, which is why the test insists on a
// non-empty result before it compares.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A library of many small snippets, closed, so everything is in the main file.
void writeLibrary(const QString &path)
{
    auto container = QuorvelleStore::makeContainer(path);
    // A failed ASSERT only returns from this helper, not from the test that called it.
    ASSERT_TRUE(container.hasValue());
    ModelContext &context = container.value()->mainContext();
    // The shortest body is "body 0 " twelve times, 84 characters, so 2000 of them fill more than
    // 40 pages of 4096 bytes, well over the 20 that the damage step asks for.
    for (int i = 0; i < 2000; ++i)
        context.insert(Snippet::create(QStringLiteral("Snippet %1").arg(i), QString(),
            QStringLiteral("body %1 ").arg(i).repeated(12), {}, false, i));
    ASSERT_TRUE(context.save().hasValue());
}

// Random bytes over one page in the middle of the file; the header and the schema stay intact.
void damageMiddlePage(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    const qint64 pages = file.size() / pageSize;
    ASSERT_GT(pages, 20);
    QByteArray garbage(int(pageSize), Qt::Uninitialized);
    // A fixed seed writes the same garbage in every run, so a failure can be repeated.
    QRandomGenerator random(20261231);
    for (char &byte : garbage)
        byte = char(random.bounded(256));
    // Dividing first keeps the offset on a page boundary: 45 pages give 45 / 2 = 22, and 22 * 4096
    // = 90112.
    ASSERT_TRUE(file.seek(pages / 2 * pageSize));
    ASSERT_EQ(file.write(garbage), pageSize);
}

// Gives the root and everything below it to the user, with the same number as the group. Hidden
// and system entries are included, so nothing stays behind with the old owner.
bool handTo(const QString &root, uid_t user)
{
    bool ok = ::chown(QFile::encodeName(root).constData(), user, user) == 0;
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // lchown changes a link itself and not its target. The call stands before "&& ok" so that it
    // still runs for the remaining entries after one has failed.
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), user, user) == 0 && ok;
    return ok;
}

TEST(LibraryCheck, ADamagedOrReadOnlyLibraryEndsInTheAlertAndTheFolderKeepsItsMode)
{
    struct Case
    {
        const char *name;
        std::function<void(AppSandbox &)> prepare;
        // Set for the cases that rest on permission bits; it takes effect only when the test
        // itself runs as root.
        bool asOtherUser;
        // Empty: the launch goes on.
        QString reason;
        // The mode the folder must still have after the run.
        int folderMode;
    };
    const std::vector<Case> cases = {
        {"damaged pages in the middle",
            [](AppSandbox &sandbox) {
                writeLibrary(sandbox.storeFile());
                damageMiddlePage(sandbox.storeFile());
            },
            false, QStringLiteral("The library file is damaged."), 0700},
        {"a library file the user made read-only",
            [](AppSandbox &sandbox) {
                writeLibrary(sandbox.storeFile());
                ::chmod(QFile::encodeName(sandbox.storeFile()).constData(), 0400);
            },
            true, QStringLiteral("The library cannot be changed: its file or its folder is read-only."), 0700},
        {"a folder the user made read-only",
            [](AppSandbox &sandbox) {
                // The library is written first, because a folder without its write bit would not
                // let an ordinary user create the file.
                writeLibrary(sandbox.storeFile());
                ::chmod(QFile::encodeName(sandbox.supportFolder()).constData(), 0555);
            },
            true, QStringLiteral("The library cannot be changed: its file or its folder is read-only."), 0555},
        {"a folder the user opened to the group",
            [](AppSandbox &sandbox) {
                // The launch must go on and must not tighten the mode to 0700.
                writeLibrary(sandbox.storeFile());
                ::chmod(QFile::encodeName(sandbox.supportFolder()).constData(), 0750);
            },
            false, QString(), 0750},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppSandbox sandbox;
        ASSERT_TRUE(sandbox.isValid());
        c.prepare(sandbox);
        // Taken before the launch, to show afterwards that a refused library was left untouched.
        const QByteArray before = bytesOf(sandbox.storeFile());
        ASSERT_FALSE(before.isEmpty());

        QProcess app;
        app.setProcessEnvironment(sandbox.environment(nullptr));
        app.setProcessChannelMode(QProcess::MergedChannels);
        if (c.asOtherUser && ::geteuid() == 0) {
            // The other user must own the sandbox: a file with mode 0400 in a folder with mode
            // 0700 opens for its owner alone.
            ASSERT_TRUE(handTo(sandbox.path(QString()), otherUser));
            // Runs in the child before the program is executed, so the test process stays root.
            // The groups go first and the user last, since after setuid the process may no longer
            // change its groups. The code 125 equals neither exit code expected below.
            app.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(otherUser) != 0 || ::setuid(otherUser) != 0)
                    ::_exit(125);
            });
        }
        app.start(builtProgram(QStringLiteral("quorvelle-app")));
        ASSERT_TRUE(app.waitForStarted(30000));
        QByteArray output;
        const QString awaited = c.reason.isEmpty() ? QStringLiteral("Quorvelle is running")
                                                   : QStringLiteral("Could not open the data store: ") + c.reason;
        // readAll hands out each byte once and the message may arrive in pieces, so the output is
        // gathered and searched as a whole.
        ASSERT_TRUE(waitUntil([&] {
            output += app.readAll();
            return QString::fromUtf8(output).contains(awaited) || app.state() == QProcess::NotRunning;
        })) << output.constData();
        // Printing the reason is not enough: the process must still be running, with its alert
        // open.
        ASSERT_NE(app.state(), QProcess::NotRunning) << output.constData();
        // The alert is up (or the application runs); a termination signal ends either.
        ::kill(pid_t(app.processId()), SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return app.state() == QProcess::NotRunning; }));
        output += app.readAll();
        // The same signal gives 0 for a running application and 1 for one that was showing the
        // alert.
        EXPECT_EQ(app.exitCode(), c.reason.isEmpty() ? 0 : 1) << output.constData();

        // Read before the folder is set back to 0700 below; an ordinary user could not remove
        // files from a folder left at 0555.
        EXPECT_EQ(modeOf(sandbox.supportFolder()), c.folderMode);
        // A library that opened may be written to, so its bytes are compared only when the launch
        // was refused.
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(bytesOf(sandbox.storeFile()), before);
        }
        ::chmod(QFile::encodeName(sandbox.supportFolder()).constData(), 0700);
    }
}

} // namespace
