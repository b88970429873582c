/*
 * Turns what the installer finds on disk into the words and button state of a settings tab, and
 * runs the button's action. The last status read is kept in `m_status`; the status line and the
 * enabled state come from that copy, while the button title may also ask about the folder again.
 * Actions and refreshes both end in `update`, which stores status and message together and signals
 * a real change.
 */
#include "app/CommandLineSettingsModel.h"

#include <utility>

// `m_status` is read from the `m_installer` member, not from the moved-from parameter. This relies
// on the header declaring `m_installer` before `m_status`, since members are initialized in
// declaration order.
CommandLineSettingsModel::CommandLineSettingsModel(CLIInstaller installer, CopyText copyText, QObject *parent)
    : QObject(parent)
    , m_installer(std::move(installer))
    , m_copyText(std::move(copyText))
    , m_status(m_installer.status())
{
}

QString CommandLineSettingsModel::statusText() const
{
    return statusText(m_status, m_installer.linkPath());
}

QString CommandLineSettingsModel::statusText(const CLIInstaller::Status &status, const QString &linkPath)
{
    using Kind = CLIInstaller::Status::Kind;
    switch (status.kind) {
    case Kind::toolMissing:
        return tr("This copy of Quorvelle has no command-line tool");
    case Kind::notInstalled:
        return tr("Not installed");
    case Kind::installed:
        return tr("Installed");
    case Kind::blockedByFile:
        return tr("Another file is at %1").arg(linkPath);
    case Kind::pointsElsewhere:
        return tr("A link exists, but it points to %1").arg(status.destination);
    }
    return QString();
}

QString CommandLineSettingsModel::buttonTitle() const
{
    if (m_status.kind == CLIInstaller::Status::Kind::pointsElsewhere)
        return tr("Point the Link at This App");
    return m_installer.isLinkFolderWritable() ? tr("Install quorvelle Command") : tr("Copy Install Command");
}

// With the tool missing there is nothing to link, a blocking file is never replaced, and a correct
// link needs no work, so those three states disable the button.
bool CommandLineSettingsModel::isActionEnabled() const
{
    using Kind = CLIInstaller::Status::Kind;
    return m_status.kind == Kind::notInstalled || m_status.kind == Kind::pointsElsewhere;
}

void CommandLineSettingsModel::performAction()
{
    if (m_installer.isLinkFolderWritable()) {
        const CLIInstaller::InstallOutcome outcome = m_installer.install();
        // The status is read again even after a failure: `install` removes a link that points
        // elsewhere before it makes the new one, so a failed second step leaves `notInstalled`
        // rather than the old state.
        update(m_installer.status(), outcome.succeeded() ? QString() : failureMessage(outcome, m_installer.linkPath()));
        return;
    }
    if (m_copyText)
        m_copyText(m_installer.manualCommand());
    // The status stays: the command runs later, in the user's terminal.
    update(m_status,
        tr("The install command is on your clipboard. Paste it into a terminal. It asks for your password because "
           "%1 is missing or protected.")
            .arg(m_installer.linkFolder()));
}

void CommandLineSettingsModel::refreshStatus()
{
    // The message is passed back unchanged, so a failure text or the clipboard hint outlives a
    // refresh.
    update(m_installer.status(), m_message);
}

QString CommandLineSettingsModel::failureMessage(const CLIInstaller::InstallOutcome &outcome, const QString &linkPath)
{
    QString reason;
    switch (outcome.error) {
    case CLIInstaller::InstallError::none:
        return QString();
    case CLIInstaller::InstallError::toolMissing:
        reason = tr("This copy of Quorvelle has no command-line tool.");
        break;
    case CLIInstaller::InstallError::blockedByFile:
        reason = tr("Another file is at %1.").arg(linkPath);
        break;
    case CLIInstaller::InstallError::fileSystem:
        reason = qt_error_string(outcome.systemError) + QLatin1Char('.');
        break;
    }
    return tr("The link could not be created. %1").arg(reason);
}

QString CommandLineSettingsModel::statusRowTitle()
{
    return tr("Status");
}

QString CommandLineSettingsModel::examplesHeader()
{
    return tr("Examples");
}

QString CommandLineSettingsModel::footer(const QString &linkPath)
{
    return tr("The quorvelle command sends text to Quorvelle from a shell or a script. Installing adds a link at %1. "
              "The command itself stays inside the app.")
        .arg(linkPath);
}

QStringList CommandLineSettingsModel::examples()
{
    // Shown verbatim: they are commands, not prose.
    return {
        QStringLiteral("git diff --staged | quorvelle --scratchpad"),
        QStringLiteral("quorvelle \"kubectl get pods -A\" --title \"All pods\" --trigger /kpods"),
        QStringLiteral("quorvelle --file prompt.md --title \"PR review\" --folder \"AI Prompts\""),
    };
}

void CommandLineSettingsModel::update(const CLIInstaller::Status &status, const QString &message)
{
    // Copying the command twice in a row gives the same status and message, so the second time
    // emits nothing.
    if (status == m_status && message == m_message)
        return;
    m_status = status;
    m_message = message;
    // Both members are set before the signal, so a slot that reads them sees a matching pair.
    emit changed();
}
