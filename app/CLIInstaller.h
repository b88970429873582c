#pragma once

#include <QString>

#include <functional>

// The link that lets a shell find the `quorvelle` tool: what is at the link's place now, making or
// repointing it, and the shell command that does the same with administrator rights. Holds two
// paths and the folder-writable test; every question reads the file system again.
class CLIInstaller
{
public:
    struct Status
    {
        enum class Kind {
            // The application has no executable tool; nothing can be linked.
            toolMissing,
            // Nothing could be read at the link's place.
            notInstalled,
            // A symbolic link there leads to this application's tool.
            installed,
            // Something that is not a readable symbolic link is there.
            blockedByFile,
            // A symbolic link there leads elsewhere; `destination` is its text as stored.
            pointsElsewhere,
        };
        Kind kind = Kind::notInstalled;
        QString destination;

        bool operator==(const Status &) const = default;
    };

    enum class InstallError { none, toolMissing, blockedByFile, fileSystem };

    struct InstallOutcome
    {
        InstallError error = InstallError::none;
        // errno of the failed call, for `fileSystem`.
        int systemError = 0;

        bool succeeded() const { return error == InstallError::none; }
        bool operator==(const InstallOutcome &) const = default;
    };

    using WritableTest = std::function<bool(const QString &folder)>;

    // The live installer: this application's tool and /usr/local/bin/quorvelle.
    CLIInstaller();
    CLIInstaller(QString toolPath, QString linkPath, WritableTest isWritableFolder);

    // The tool of an application whose executable lies in `applicationFolder`: beside it in the
    // build tree, under the install prefix's libexec otherwise.
    static QString toolPathFor(const QString &applicationFolder);
    static QString defaultLinkPath();

    QString toolPath() const { return m_toolPath; }
    QString linkPath() const { return m_linkPath; }
    // The folder that holds the link.
    QString linkFolder() const;
    // Whether the user may write the link's folder; no for a folder that does not exist.
    bool isLinkFolderWritable() const;

    Status status() const;
    // Links the tool unless it is linked already; replaces only a link that leads elsewhere.
    InstallOutcome install() const;
    // The shell command that creates the folder and the link with administrator rights.
    QString manualCommand() const;

    // POSIX single-quoted form of `text`, safe as one shell word.
    static QString shellQuoted(const QString &text);

private:
    QString m_toolPath;
    QString m_linkPath;
    WritableTest m_isWritableFolder;
};
