/*
 * Drives the command-line settings model against real files and symbolic links in a temporary
 * folder. Tab supplies the paths, a settable answer to whether the link's folder is writable, and
 * a list in place of the clipboard. The model reads the link's state when it is made, so a test
 * arranges the files first and asks for the model afterwards. Later changes on disk show up only
 * after an action or a refresh, and several tests use that gap.
 */
#include "app/CommandLineSettingsModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

using Kind = CLIInstaller::Status::Kind;

// A tool and a link folder in a temporary folder, with the writable answer under the test's
// control (tests run as root, who may write anywhere) and a recording clipboard.
struct Tab
{
    // Must stay the first member: the initializers of the two paths below call it.
    QTemporaryDir root;
    QString tool = root.filePath(QStringLiteral("libexec/quorvelle"));
    QString link = root.filePath(QStringLiteral("bin/quorvelle"));
    bool writable = true;
    QStringList copied;

    // Makes both folders and the tool but no link, so an untouched Tab reads as not installed.
    Tab()
    {
        QDir(root.path()).mkpath(QStringLiteral("libexec"));
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QFile file(tool);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The check ignores the path it is given and reads the flag at the time of the call, through
    // this. The Tab must therefore stay in place for as long as an installer made here is in use.
    CLIInstaller installer()
    {
        return CLIInstaller(tool, link, [this](const QString &) { return writable; });
    }
    // Each call builds a new model and destroys the one before, so a pointer from an earlier call
    // is no longer valid.
    CommandLineSettingsModel *model()
    {
        m_model
            = std::make_unique<CommandLineSettingsModel>(installer(), [this](const QString &text) { copied << text; });
        return m_model.get();
    }
    // Calls symlink() directly so that the text is stored exactly as given, be it relative or
    // leading nowhere. It returns false when something already has the link's name.
    bool linkTo(const QString &text) const
    {
        return ::symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData()) == 0;
    }
    // Opening for writing is enough to create an empty ordinary file where the link would go.
    bool fileInTheWay() const
    {
        QFile file(link);
        return file.open(QIODevice::WriteOnly);
    }

private:
    std::unique_ptr<CommandLineSettingsModel> m_model;
};

TEST(CommandLineSettingsModel, SaysWhatIsThereInTheStatusLine)
{
    // The expected texts spell out /usr/local/bin/quorvelle, so this test also pins the default
    // path.
    const QString link = CLIInstaller::defaultLinkPath();
    const struct
    {
        CLIInstaller::Status status;
        const char *text;
    } cases[] = {
        {{Kind::toolMissing, {}}, "This copy of Quorvelle has no command-line tool"},
        {{Kind::notInstalled, {}}, "Not installed"},
        {{Kind::installed, {}}, "Installed"},
        {{Kind::blockedByFile, {}}, "Another file is at /usr/local/bin/quorvelle"},
        // The stored text as it is, relative and with a "%1" that must not be taken as a place holder.
        {{Kind::pointsElsewhere, QStringLiteral("../../opt/Other %1 Copy/quorvelle")},
            "A link exists, but it points to ../../opt/Other %1 Copy/quorvelle"},
    };
    // The link's text has to go in last or in one step: a further arg() call would fill the "%1"
    // inside it.
    for (const auto &c : cases)
        EXPECT_EQ(CommandLineSettingsModel::statusText(c.status, link), QString::fromUtf8(c.text));
}

TEST(CommandLineSettingsModel, OffersTheActionThatFitsTheLinkAndTheFolder)
{
    const struct
    {
        const char *name;
        // Returns whether the files could be set up, so a case that was not arranged stops the
        // test instead of checking the wrong state.
        std::function<bool(Tab &)> arrange;
        bool writable;
        Kind kind;
        const char *button;
        bool enabled;
    } cases[] = {
        {"nothing, writable", [](Tab &) { return true; }, true, Kind::notInstalled, "Install quorvelle Command", true},
        {"nothing, protected", [](Tab &) { return true; }, false, Kind::notInstalled, "Copy Install Command", true},
        {"installed", [](Tab &t) { return t.linkTo(t.tool); }, true, Kind::installed, "Install quorvelle Command",
            false},
        {"elsewhere, writable", [](Tab &t) { return t.linkTo(QStringLiteral("/opt/other/quorvelle")); }, true,
            Kind::pointsElsewhere, "Point the Link at This App", true},
        {"elsewhere, protected", [](Tab &t) { return t.linkTo(QStringLiteral("/opt/other/quorvelle")); }, false,
            Kind::pointsElsewhere, "Point the Link at This App", true},
        {"a file in the way", [](Tab &t) { return t.fileInTheWay(); }, false, Kind::blockedByFile,
            "Copy Install Command", false},
        {"no tool", [](Tab &t) { return QFile::remove(t.tool); }, true, Kind::toolMissing, "Install quorvelle Command",
            false},
    };
    // The folder's protection changes the title only when nothing is installed; a link pointing
    // elsewhere keeps its title either way. The action is off when the link is right, a file is in
    // the way or the tool is missing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tab tab;
        ASSERT_TRUE(c.arrange(tab));
        // Set before model() is called, so the model starts out with this case's answer.
        tab.writable = c.writable;
        const CommandLineSettingsModel *model = tab.model();
        EXPECT_EQ(model->status().kind, c.kind);
        EXPECT_EQ(model->buttonTitle(), QString::fromUtf8(c.button));
        EXPECT_EQ(model->isActionEnabled(), c.enabled);
        EXPECT_TRUE(model->message().isEmpty());
    }
}

TEST(CommandLineSettingsModel, InstallsWhenTheFolderIsWritable)
{
    for (const bool oldLink : {false, true}) {
        SCOPED_TRACE(oldLink ? "an old link" : "no link");
        Tab tab;
        if (oldLink) {
            // This relative link leads to a folder that does not exist. Qt's existence checks
            // follow links and report such a one as missing, yet its name is taken and must be
            // freed before a new link can be made.
            ASSERT_TRUE(tab.linkTo(QStringLiteral("../gone/quorvelle")));
        }
        CommandLineSettingsModel *model = tab.model();
        QSignalSpy changed(model, &CommandLineSettingsModel::changed);
        model->performAction();
        EXPECT_EQ(model->statusText(), QStringLiteral("Installed"));
        EXPECT_FALSE(model->isActionEnabled());
        EXPECT_TRUE(model->message().isEmpty());
        // An install done directly leaves the user's clipboard alone.
        EXPECT_TRUE(tab.copied.isEmpty());
        EXPECT_EQ(QFile::symLinkTarget(tab.link), tab.tool);
        // Status and message are updated together and announced once.
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(CommandLineSettingsModel, ReportsAFailedInstallAndShowsWhatIsThereNow)
{
    // The place was taken between the tab's reading and the press.
    Tab taken;
    CommandLineSettingsModel *model = taken.model();
    // The model still holds "not installed" here, so the press attempts an install that cannot
    // succeed.
    ASSERT_TRUE(taken.fileInTheWay());
    model->performAction();
    EXPECT_EQ(
        model->message(), QStringLiteral("The link could not be created. Another file is at %1.").arg(taken.link));
    EXPECT_EQ(model->status().kind, Kind::blockedByFile);

    // The file system's own reason: the link's folder is gone.
    Tab gone;
    model = gone.model();
    // The writable answer is still true, so the model tries the install itself and the system call
    // fails for want of the folder.
    ASSERT_TRUE(QDir(gone.root.filePath(QStringLiteral("bin"))).removeRecursively());
    model->performAction();
    EXPECT_EQ(model->message(), QStringLiteral("The link could not be created. No such file or directory."));
    EXPECT_EQ(model->statusText(), QStringLiteral("Not installed"));

    // A later success clears the message.
    QDir(gone.root.path()).mkpath(QStringLiteral("bin"));
    // No refresh is needed in between: after a failure the action can simply be tried again.
    model->performAction();
    EXPECT_TRUE(model->message().isEmpty());
    EXPECT_EQ(model->statusText(), QStringLiteral("Installed"));
}

TEST(CommandLineSettingsModel, CopiesTheAdministratorCommandWhenTheFolderIsProtected)
{
    Tab tab;
    tab.writable = false;
    ASSERT_TRUE(tab.linkTo(QStringLiteral("/opt/other/quorvelle")));
    CommandLineSettingsModel *model = tab.model();
    model->performAction();
    // A newly made installer gives the same command, since it is built from the same tool and link
    // paths.
    EXPECT_EQ(tab.copied, QStringList {tab.installer().manualCommand()});
    const QString message
        = QStringLiteral("The install command is on your clipboard. Paste it into a terminal. It asks "
                         "for your password because %1 is missing or protected.")
              .arg(tab.root.filePath(QStringLiteral("bin")));
    EXPECT_EQ(model->message(), message);
    // Copying the command changes nothing on disk; the old link still stands.
    EXPECT_EQ(QFile::symLinkTarget(tab.link), QStringLiteral("/opt/other/quorvelle"));

    // The user runs the command in a terminal; the tab sees it when it is shown again, and the
    // message stays.
    ASSERT_TRUE(QFile::remove(tab.link));
    ASSERT_TRUE(tab.linkTo(tab.tool));
    // The status is the one last read, not a fresh look at the disk, so it still describes the old
    // link.
    EXPECT_EQ(model->status().kind, Kind::pointsElsewhere);
    QSignalSpy changed(model, &CommandLineSettingsModel::changed);
    model->refreshStatus();
    EXPECT_EQ(model->statusText(), QStringLiteral("Installed"));
    EXPECT_EQ(model->message(), message);
    EXPECT_EQ(changed.count(), 1);
    // A second refresh finds the same status and sends no signal.
    model->refreshStatus();
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
