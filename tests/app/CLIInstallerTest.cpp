/*
 * Checks how CLIInstaller reports, creates and describes the symbolic link that puts the
 * command-line tool on the user's path. The state table arranges a tool and a link place in a
 * temporary folder, compares status() with the expected kind, runs install() and compares listings
 * of the tree from before and after. Further tests cover a failing file system, the writability
 * test passed in, the tool's path in build and install layouts, and the administrator command,
 * first as text and then run by a real shell.
 */
#include "app/CLIInstaller.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = CLIInstaller::Status::Kind;
using InstallError = CLIInstaller::InstallError;

// Permissions are set last, after the content is written, so a file can end up read-only or
// executable. False means that any one of the three steps failed.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.setPermissions(permissions);
}

bool writeExecutable(const QString &path)
{
    return writeFile(path, "#!/bin/sh\nexit 0\n",
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
}

// Calls symlink() directly so that the text is stored exactly as given, whether relative, dangling
// or with dot segments. The cases depend on that exact text.
bool makeLink(const QString &text, const QString &at)
{
    return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(at).constData()) == 0;
}

QString linkText(const QString &path)
{
    char buffer[4096];
    // readlink() adds no terminating zero, so the string is built from the returned length. A path
    // that is missing or is no link gives a null string.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, length));
}

// Every entry under a folder, links not followed, with its type and size or link text: what an
// install may not change besides the link's own place.
QStringList treeListing(const QString &root, const QString &except = QString())
{
    QStringList entries;
    // Hidden and System are needed to see dot files, FIFOs and dangling links. Without
    // FollowSymlinks the walk stays inside the root.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == except)
            continue;
        // Zeroed first, so a failed lstat() gives a steady entry rather than random values.
        struct stat info
        {
        };
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The mode is octal and includes the file type. The script from writeExecutable() at the
        // tool's place is listed as "app/libexec/quorvelle 100755 17": a regular file, mode 755,
        // 17 bytes.
        QString entry
            = QDir(root).relativeFilePath(path) + QStringLiteral(" %1 %2").arg(info.st_mode, 0, 8).arg(info.st_size);
        if (S_ISLNK(info.st_mode))
            entry += QStringLiteral(" -> ") + linkText(path);
        entries << entry;
    }
    // The iterator promises no order, so two listings can be compared only once sorted.
    entries.sort();
    return entries;
}

// A temporary root with the folders of an installation but neither the tool nor the link, which
// each case puts in place. The root must stay the first member, because the paths below are
// initialized from it.
struct Place
{
    QTemporaryDir root;
    QString tool = root.filePath(QStringLiteral("app/libexec/quorvelle"));
    QString linkFolder = root.filePath(QStringLiteral("bin"));
    QString link = root.filePath(QStringLiteral("bin/quorvelle"));

    Place()
    {
        QDir(root.path()).mkpath(QStringLiteral("app/libexec"));
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("other"));
    }
    CLIInstaller installer() const
    {
        return CLIInstaller(tool, link, [](const QString &) { return true; });
    }
};

enum class Tool { executable, missing, folder, notExecutable };

TEST(CLIInstaller, TellsWhatIsAtTheLinksPlaceAndInstallsInEachState)
{
    struct Case
    {
        const char *name;
        Tool tool;
        // Returns false when the setup itself failed, so that the test stops there instead of
        // judging the installer on a wrong starting state.
        std::function<bool(Place &)> arrange;
        // A "%1" in the expected destination stands for the temporary root, which is not known
        // until the case runs.
        CLIInstaller::Status expected;
        InstallError installError;
        // Whether install leaves a link to the tool's absolute path (else the place is unchanged).
        bool linksTool;
    };
    const auto nothing = [](Place &) { return true; };
    const auto absoluteLink = [](Place &p) { return makeLink(p.tool, p.link); };
    const Case cases[] = {
        {"tool missing, nothing there", Tool::missing, nothing, {Kind::toolMissing, {}}, InstallError::toolMissing,
            false},
        {"tool is a folder, linked", Tool::folder, absoluteLink, {Kind::toolMissing, {}}, InstallError::toolMissing,
            false},
        {"tool not executable, a file in the way", Tool::notExecutable,
            [](Place &p) { return writeFile(p.link, "mine", QFile::ReadOwner | QFile::WriteOwner); },
            {Kind::toolMissing, {}}, InstallError::toolMissing, false},
        {"nothing there", Tool::executable, nothing, {Kind::notInstalled, {}}, InstallError::none, true},
        {"absolute link to the tool", Tool::executable, absoluteLink, {Kind::installed, {}}, InstallError::none, false},
        {"absolute link with dot segments", Tool::executable,
            [](Place &p) {
                // Tidied as text, bin/../app/./libexec/quorvelle is app/libexec/quorvelle, the
                // tool's own path, so this counts as installed.
                return makeLink(p.root.filePath(QStringLiteral("bin/../app/./libexec/quorvelle")), p.link);
            },
            {Kind::installed, {}}, InstallError::none, false},
        {"relative link to the tool", Tool::executable,
            [](Place &p) { return makeLink(QStringLiteral("../app/libexec/quorvelle"), p.link); },
            {Kind::installed, {}}, InstallError::none, false},
        {"relative link with dot segments", Tool::executable,
            [](Place &p) { return makeLink(QStringLiteral("./../other/../app/libexec/./quorvelle"), p.link); },
            {Kind::installed, {}}, InstallError::none, false},
        {"link to another file", Tool::executable,
            [](Place &p) {
                // The other file is a working executable with the same name, so only its path can
                // tell it from the tool.
                return writeExecutable(p.root.filePath(QStringLiteral("other/quorvelle")))
                    && makeLink(p.root.filePath(QStringLiteral("other/quorvelle")), p.link);
            },
            {Kind::pointsElsewhere, QStringLiteral("%1/other/quorvelle")}, InstallError::none, true},
        {"dangling relative link", Tool::executable,
            [](Place &p) { return makeLink(QStringLiteral("../gone/./quorvelle"), p.link); },
            {Kind::pointsElsewhere, QStringLiteral("../gone/./quorvelle")}, InstallError::none, true},
        {"link to a folder", Tool::executable, [](Place &p) { return makeLink(QStringLiteral("../other"), p.link); },
            {Kind::pointsElsewhere, QStringLiteral("../other")}, InstallError::none, true},
        // Compared as written: a link through another link names another place.
        {"link to a link to the tool", Tool::executable,
            [](Place &p) {
                // Following both links would end at the tool, yet the expected destination is the
                // text of the first link alone.
                return makeLink(p.tool, p.root.filePath(QStringLiteral("other/alias")))
                    && makeLink(QStringLiteral("../other/alias"), p.link);
            },
            {Kind::pointsElsewhere, QStringLiteral("../other/alias")}, InstallError::none, true},
        {"a file in the way", Tool::executable,
            [](Place &p) { return writeFile(p.link, "mine", QFile::ReadOwner | QFile::WriteOwner); },
            {Kind::blockedByFile, {}}, InstallError::blockedByFile, false},
        {"a folder in the way", Tool::executable,
            [](Place &p) {
                // The file inside makes a loss visible: had install() emptied or replaced the
                // folder, "keep" would be gone from the listing.
                return QDir().mkdir(p.link) && writeFile(p.link + QStringLiteral("/keep"), "x", QFile::ReadOwner);
            },
            {Kind::blockedByFile, {}}, InstallError::blockedByFile, false},
        {"a FIFO in the way", Tool::executable,
            [](Place &p) { return ::mkfifo(QFile::encodeName(p.link).constData(), 0600) == 0; },
            {Kind::blockedByFile, {}}, InstallError::blockedByFile, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, deleted at the end of the round, so nothing carries over.
        Place place;
        ASSERT_TRUE(place.root.isValid());
        switch (c.tool) {
        case Tool::executable:
            ASSERT_TRUE(writeExecutable(place.tool));
            break;
        case Tool::missing:
            break;
        case Tool::folder:
            // Something exists at the tool's path, but a folder has to count as a missing tool,
            // even with a correct link to it.
            ASSERT_TRUE(QDir().mkdir(place.tool));
            break;
        case Tool::notExecutable:
            // A plain file without any execute bit also counts as a missing tool, and that result
            // comes before the file blocking the link's place.
            ASSERT_TRUE(writeFile(place.tool, "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner));
            break;
        }
        ASSERT_TRUE(c.arrange(place));
        CLIInstaller::Status expected = c.expected;
        // Turns "%1/other/quorvelle" into the full path under this case's root. Relative
        // destinations hold no "%1" and stay as they are, dots included, since status() gives back
        // the link's text unchanged.
        expected.destination.replace(QStringLiteral("%1"), place.root.path());
        const CLIInstaller installer = place.installer();
        EXPECT_EQ(installer.status(), expected);

        // Both listings must be taken before install(). The first leaves out the link, for cases
        // where it is replaced; the second includes it, for cases where nothing may change.
        const QStringList around = treeListing(place.root.path(), place.link);
        const QStringList before = treeListing(place.root.path());
        const CLIInstaller::InstallOutcome outcome = installer.install();
        // The second value is the system error number. It is 0 for refusals too, because a missing
        // tool or a blocked place is found out by checking and not by a failed call.
        EXPECT_EQ(outcome, (CLIInstaller::InstallOutcome {c.installError, 0}));
        if (c.linksTool) {
            // Compares the raw link text, so a link that reaches the tool by some other spelling
            // would not pass.
            EXPECT_EQ(linkText(place.link), place.tool);
            EXPECT_EQ(installer.status(), (CLIInstaller::Status {Kind::installed, {}}));
            // Only the link itself was replaced: what it led to is untouched.
            EXPECT_EQ(treeListing(place.root.path(), place.link), around);
        } else {
            // This covers the links that were already right as well as the refusals: install()
            // reports success but does not rewrite a relative link as an absolute one.
            EXPECT_EQ(treeListing(place.root.path()), before);
        }
    }
}

TEST(CLIInstaller, HandsFileSystemFailuresBackWithTheirCause)
{
    Place place;
    ASSERT_TRUE(writeExecutable(place.tool));
    // The link's folder is never created by the application.
    const CLIInstaller missingFolder(
        place.tool, place.root.filePath(QStringLiteral("nowhere/quorvelle")), [](const QString &) { return true; });
    // A missing folder looks the same as a missing link to status(); the difference only appears
    // when install() tries and gets ENOENT.
    EXPECT_EQ(missingFolder.status(), (CLIInstaller::Status {Kind::notInstalled, {}}));
    EXPECT_EQ(missingFolder.install(), (CLIInstaller::InstallOutcome {InstallError::fileSystem, ENOENT}));
    EXPECT_FALSE(QFileInfo::exists(place.root.filePath(QStringLiteral("nowhere"))));
}

TEST(CLIInstaller, AsksTheInjectedTestWhetherTheLinksFolderIsWritable)
{
    QStringList asked;
    // None of these paths need to exist, as the answer comes from the function passed in and not
    // from the disk.
    const CLIInstaller installer(QStringLiteral("/opt/q/libexec/quorvelle/quorvelle"),
        QStringLiteral("/usr/local/bin/quorvelle"), [&asked](const QString &folder) {
            asked << folder;
            return false;
        });
    EXPECT_FALSE(installer.isLinkFolderWritable());
    // One entry means that the function was asked once, with the link's parent folder rather than
    // the link, and that constructing the installer did not ask it.
    EXPECT_EQ(asked, QStringList {QStringLiteral("/usr/local/bin")});
}

TEST(CLIInstaller, FindsTheToolFromTheApplicationsFolder)
{
    EXPECT_EQ(
        CLIInstaller::toolPathFor(QStringLiteral("/usr/bin")), QStringLiteral("/usr/libexec/quorvelle/quorvelle"));
    // The space and the apostrophe come through untouched; quoting belongs to manualCommand()
    // alone.
    EXPECT_EQ(CLIInstaller::toolPathFor(QStringLiteral("/opt/Team's Apps/bin")),
        QStringLiteral("/opt/Team's Apps/libexec/quorvelle/quorvelle"));
    EXPECT_EQ(CLIInstaller::defaultLinkPath(), QStringLiteral("/usr/local/bin/quorvelle"));

    // The built application names the tool that the build put beside it.
    const QString buildBin = qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/bin");
    const QString builtTool = CLIInstaller::toolPathFor(buildBin);
    // In the build tree the tool lies in the same bin folder as the application, so the result
    // here is not the libexec path of an installed layout.
    EXPECT_EQ(builtTool, QDir::cleanPath(buildBin + QStringLiteral("/quorvelle")));
    // The kind notInstalled, rather than toolMissing, shows that an executable tool was found. The
    // empty function would throw if called, so status() must not use it.
    EXPECT_EQ(CLIInstaller(builtTool, QStringLiteral("/nonexistent/quorvelle"), {}).status().kind, Kind::notInstalled);
}

TEST(CLIInstaller, TheInstalledApplicationFindsTheInstalledTool)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // Installs the build into a temporary prefix with the project's own install rules, so the
    // layout under test is the one users get. The test needs cmake on the path and a finished
    // build.
    install.start(QStringLiteral("cmake"),
        {QStringLiteral("--install"), qEnvironmentVariable("QUORVELLE_BUILD_DIR"), QStringLiteral("--prefix"),
            prefix.path()});
    // -1 waits without a time limit. False therefore means that cmake could not be started or had
    // already gone.
    ASSERT_TRUE(install.waitForFinished(-1));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().constData();
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QFileInfo(bin + QStringLiteral("/quorvelle-app")).isExecutable());
    // The link lies in a folder that does not exist, so the state can only be toolMissing or
    // notInstalled, depending on the tool alone.
    const CLIInstaller installed(
        CLIInstaller::toolPathFor(bin), prefix.filePath(QStringLiteral("nowhere/quorvelle")), {});
    EXPECT_EQ(installed.toolPath(), prefix.filePath(QStringLiteral("libexec/quorvelle/quorvelle")));
    EXPECT_EQ(installed.status().kind, Kind::notInstalled) << "no executable tool where the application looks";
}

TEST(CLIInstaller, WritesTheAdministratorCommandWithEachPathQuoted)
{
    const CLIInstaller plain(QStringLiteral("/usr/libexec/quorvelle/quorvelle"), CLIInstaller::defaultLinkPath(), {});
    // mkdir comes first because /usr/local/bin may not exist. In ln, -f replaces an old link and
    // -T takes the last path as the link itself, even where it now leads to a folder.
    EXPECT_EQ(plain.manualCommand(),
        QStringLiteral("sudo mkdir -p '/usr/local/bin' && sudo ln -sfT '/usr/libexec/quorvelle/quorvelle' "
                       "'/usr/local/bin/quorvelle'"));
    const CLIInstaller team(
        QStringLiteral("/opt/Team's Apps/libexec/quorvelle/quorvelle"), CLIInstaller::defaultLinkPath(), {});
    // A single-quoted shell string cannot hold an apostrophe, so the quote is closed, an escaped
    // one added and the quote opened again: Team's becomes 'Team'\''s'. The doubled backslash is
    // only C++ spelling.
    EXPECT_EQ(team.manualCommand(),
        QStringLiteral(
            "sudo mkdir -p '/usr/local/bin' && sudo ln -sfT '/opt/Team'\\''s Apps/libexec/quorvelle/quorvelle' "
            "'/usr/local/bin/quorvelle'"));
}

// The copied command run by a shell as the user would, with a stand-in sudo that runs its
// arguments as they are.
TEST(CLIInstaller, TheCopiedCommandLinksTheToolInAShell)
{
    struct Case
    {
        const char *name;
        bool oldLinkToFolder;
    };
    const Case cases[] = {{"no folder, no link", false}, {"an old link to a folder", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir top(root.path());
        ASSERT_TRUE(top.mkpath(QStringLiteral("fakebin")));
        // "$@" passes each argument on whole, so paths with spaces reach mkdir and ln just as the
        // outer shell parsed them.
        ASSERT_TRUE(writeFile(top.filePath(QStringLiteral("fakebin/sudo")), "#!/bin/sh\nexec \"$@\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // If the quoting let the shell expand this name, touch would create a file called PWNED,
        // which the walk at the end looks for.
        const QString apps = QStringLiteral("Team's $(touch PWNED) Apps");
        ASSERT_TRUE(top.mkpath(apps + QStringLiteral("/libexec/quorvelle")));
        const QString tool = top.filePath(apps + QStringLiteral("/libexec/quorvelle/quorvelle"));
        ASSERT_TRUE(writeExecutable(tool));
        // The shell's working folder, where a stray touch would leave its file. It lies under the
        // root so that the final walk covers it.
        ASSERT_TRUE(top.mkpath(QStringLiteral("work")));
        // Has an apostrophe as well as backticks, so the link's path tests the same quoting as the
        // tool's. In the first case this folder does not exist and the command has to create it.
        const QString linkFolder = top.filePath(QStringLiteral("it's `touch PWNED` bin"));
        const QString link = linkFolder + QStringLiteral("/quorvelle");
        const QString oldFolder = top.filePath(QStringLiteral("old"));
        if (c.oldLinkToFolder) {
            ASSERT_TRUE(top.mkpath(QStringLiteral("old")));
            ASSERT_TRUE(top.mkpath(linkFolder));
            // Without -T, ln would follow this link and create the new one inside the old folder,
            // leaving the old link in place.
            ASSERT_TRUE(makeLink(oldFolder, link));
        }

        const CLIInstaller installer(tool, link, [](const QString &) { return false; });
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"),
            top.filePath(QStringLiteral("fakebin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(top.filePath(QStringLiteral("work")));
        // The command goes in as one string, so the shell does all the splitting and unquoting, as
        // it would for pasted text.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), installer.manualCommand()});
        ASSERT_TRUE(shell.waitForFinished(-1));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();

        EXPECT_EQ(linkText(link), tool);
        // The text check above would pass for a dangling link too; this one follows the link to
        // the real file.
        EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(tool).canonicalFilePath());
        EXPECT_EQ(installer.status(), (CLIInstaller::Status {Kind::installed, {}}));
        if (c.oldLinkToFolder) {
            EXPECT_TRUE(QDir(oldFolder).isEmpty()) << "a link was made inside the old link's folder";
        }
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Compares the whole file name, so the two folders whose names merely contain the word
            // do not match.
            EXPECT_FALSE(QFileInfo(path).fileName() == QLatin1String("PWNED"))
                << "the shell ran a command found in a path: " << qPrintable(path);
        }
    }
}

} // namespace
