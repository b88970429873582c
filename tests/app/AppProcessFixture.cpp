#include "tests/app/AppProcess.h"

#include "kit/AppIdentity.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QTest>

#include <csignal>

bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds)
{
    return QTest::qWaitFor(condition, timeoutMilliseconds);
}

PrivateBus::PrivateBus(const QString &socketPath)
{
    if (!m_folder.isValid())
        return;
    const QString socket = socketPath.isEmpty() ? m_folder.filePath(QStringLiteral("bus")) : socketPath;
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
        QStringLiteral("--address=unix:path=") + socket});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(30000))
        return;
    QByteArray line;
    waitUntil([&] {
        line += m_daemon.readAllStandardOutput();
        return line.contains('\n') || m_daemon.state() == QProcess::NotRunning;
    });
    m_address = QString::fromUtf8(line).trimmed();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    if (!m_connections.contains(name))
        m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::isNameOwned(const QString &name)
{
    QDBusConnection probe = connect(QStringLiteral("probe"));
    return probe.isConnected() && probe.interface()->isServiceRegistered(name).value();
}

AppSandbox::AppSandbox()
{
    QDir root(m_root.path());
    for (const char *folder : {"data", "config", "runtime", "inbox"})
        root.mkpath(QLatin1String(folder));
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
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

void AppRun::signal(int signalNumber)
{
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), signalNumber);
}
