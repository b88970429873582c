/*
 * Checks which paths AppIdentity::ensurePrivateDirectory accepts as the data folder, and with what
 * mode or error text. Each case builds its situation in a temporary folder of its own through the
 * helpers, calls the function on the same path and compares the result. The prepare step returns
 * the path to inspect afterwards, which for an accepted link is its target.
 */
#include "kit/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows links, so a link reports the mode of the folder it leads to. The mask keeps the
// permission bits with setuid, setgid and sticky and drops the file type; -1 equals no expected
// mode, so a failed stat also fails the comparison.
int modeOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The mode is set by a separate chmod because the umask takes bits away when a folder is created.
// With a umask of 077, for example, a requested 0750 would end up as 0700.
bool makeFolder(const QString &path, mode_t mode)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// A folder owned by another user: made and handed over when we are root, else one of root's.
QString foreignFolder(const QTemporaryDir &root)
{
    // Without root rights no folder can be given away, so the root folder stands in as one that
    // belongs to somebody else.
    if (::geteuid() != 0)
        return QStringLiteral("/");
    const QString folder = root.filePath(QStringLiteral("someone-else"));
    // An empty answer means the setup failed. It passes through prepare and stops the test there,
    // so it cannot be mistaken for a refusal.
    if (!makeFolder(folder, 0700) || ::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
        return {};
    return folder;
}

} // namespace

// The data folder: made private when missing, otherwise taken as its owner set it up, a link to
// one of the user's own folders included (a synced or moved folder).
TEST(AppIdentity, TheDataFolderIsMadePrivateOrTakenAsTheUserSetItUp)
{
    struct Case
    {
        // Printed with each failure through SCOPED_TRACE, so it is clear which case broke.
        const char *name;
        // Prepares the folder at the given path; answers the path whose mode must be checked.
        std::function<QString(const QTemporaryDir &root, const QString &path)> prepare;
        const char *refusal; // nullptr: accepted
        int mode; // of the checked path afterwards, when accepted
    };
    const std::vector<Case> cases = {
        {"missing", [](const QTemporaryDir &, const QString &path) { return path; }, nullptr, 0700},
        {"an existing folder the user opened to the group",
            [](const QTemporaryDir &, const QString &path) { return makeFolder(path, 0750) ? path : QString(); },
            nullptr, 0750},
        {"an existing folder the user made read-only",
            [](const QTemporaryDir &, const QString &path) { return makeFolder(path, 0555) ? path : QString(); },
            nullptr, 0555},
        {"a link to the user's own folder",
            [](const QTemporaryDir &root, const QString &path) {
                // Returns the target and not the link, as the target's mode must still be 0755
                // after the call. The name is nested to have mkpath create the parent too.
                const QString target = root.filePath(QStringLiteral("synced/Quorvelle"));
                return makeFolder(target, 0755) && makeLink(target, path) ? target : QString();
            },
            nullptr, 0755},
        {"a link to a file",
            [](const QTemporaryDir &root, const QString &path) {
                const QString target = root.filePath(QStringLiteral("file"));
                // Opening for writing creates the file, and the destructor closes it on return.
                QFile file(target);
                return file.open(QIODevice::WriteOnly) && makeLink(target, path) ? path : QString();
            },
            "is a link that does not lead to a folder", 0},
        {"a dangling link",
            [](const QTemporaryDir &root, const QString &path) {
                return makeLink(root.filePath(QStringLiteral("gone")), path) ? path : QString();
            },
            "is a link that does not lead to a folder", 0},
        {"a link to another user's folder",
            [](const QTemporaryDir &root, const QString &path) {
                const QString target = foreignFolder(root);
                return !target.isEmpty() && makeLink(target, path) ? path : QString();
            },
            "is a link to a folder of another user", 0},
        {"a file",
            [](const QTemporaryDir &, const QString &path) {
                QFile file(path);
                return file.open(QIODevice::WriteOnly) ? path : QString();
            },
            "exists and is not a folder", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the cases apart, since they all use the same name below it.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString path = root.filePath(QStringLiteral("Quorvelle"));
        const QString checked = c.prepare(root, path);
        ASSERT_FALSE(checked.isEmpty());
        QString error;
        // Called on the path itself even when another path is checked later, so that the link is
        // what the function gets to see.
        const bool accepted = AppIdentity::ensurePrivateDirectory(path, &error);
        if (c.refusal) {
            EXPECT_FALSE(accepted);
            // Compares the whole text, so the message must begin with the path as it was passed in
            // and not with the link's target.
            EXPECT_EQ(error, path + QLatin1Char(' ') + QLatin1String(c.refusal));
        } else {
            EXPECT_TRUE(accepted) << qPrintable(error);
            EXPECT_EQ(modeOf(checked), c.mode);
        }
        ::chmod(QFile::encodeName(checked).constData(), 0700);
    }
}
