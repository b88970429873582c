#pragma once

#include "app/CLIInstaller.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What the Command Line settings tab shows and does: the link's status line, the one action
// button, and the message under it. The tab is a face over this; it calls `refreshStatus` each
// time it is shown, so that a link made in a terminal shows as installed.
class CommandLineSettingsModel : public QObject
{
    Q_OBJECT
public:
    // Puts text on the clipboard as plain text (the clipboard is the GUI's).
    using CopyText = std::function<void(const QString &text)>;

    CommandLineSettingsModel(CLIInstaller installer, CopyText copyText, QObject *parent = nullptr);

    CLIInstaller::Status status() const { return m_status; }
    // Empty while there is no message.
    QString message() const { return m_message; }

    QString statusText() const;
    // Worked out on every call: the writable test may answer differently now.
    QString buttonTitle() const;
    bool isActionEnabled() const;

    // Installs when the link's folder is writable, else copies the administrator command.
    void performAction();
    void refreshStatus();

    static QString statusText(const CLIInstaller::Status &status, const QString &linkPath);
    static QString failureMessage(const CLIInstaller::InstallOutcome &outcome, const QString &linkPath);
    static QString statusRowTitle();
    static QString examplesHeader();
    static QString footer(const QString &linkPath);
    static QStringList examples();

signals:
    void changed();

private:
    void update(const CLIInstaller::Status &status, const QString &message);

    CLIInstaller m_installer;
    CopyText m_copyText;
    CLIInstaller::Status m_status;
    QString m_message;
};
