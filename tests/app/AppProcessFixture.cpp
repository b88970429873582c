/*
 * Runs the real programs as child processes in throwaway folders. AppSandbox builds the
 * environment, AppRun starts the application with it and gathers its output, and waitUntil drives
 * the waiting for both output and exit.
 */
#include "tests/app/AppProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <csignal>

bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds)
{
    // qWaitFor processes events between checks, which lets QProcess notice new output and the
    // child's end.
    return QTest::qWaitFor(condition, timeoutMilliseconds);
}

AppSandbox::AppSandbox()
{
    QDir root(m_root.path());
    for (const char *folder : {"data", "config", "runtime", "inbox"})
        root.mkpath(QLatin1String(folder));
    // The XDG rules want the runtime folder open to its owner only, mode 0700.
    QFile::setPermissions(
        path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment AppSandbox::environment(const PrivateBus *bus) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("QUORVELLE_INBOX"), inbox());
    if (bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    else
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    return environment;
}

QString builtProgram(const QString &name)
{
    return qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/bin/") + name;
}

AppRun::AppRun(const QProcessEnvironment &environment, const QStringList &arguments)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(builtProgram(QStringLiteral("quorvelle-app")), arguments);
    m_process.waitForStarted(30000);
}

AppRun::~AppRun()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Reached when a failed assertion leaves a test early; without it the child would outlive
        // the test.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool AppRun::waitForExit(int timeoutMilliseconds)
{
    return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMilliseconds);
}

QString AppRun::output()
{
    // readAll() empties the process's buffer, so the bytes are kept to let later searches find
    // earlier text. Decoding the whole buffer each time keeps a character split between two reads
    // intact.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

void AppRun::signal(int signalNumber)
{
    // The id is 0 once the process has ended, and kill(0, ...) would signal the test's own process
    // group.
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), signalNumber);
}
