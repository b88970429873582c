/*
 * Starts a dbus-daemon, takes the address it prints and opens named connections to it. Each early
 * return in the constructor leaves the address empty, which is what isValid() tests.
 */
#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QTest>

PrivateBus::PrivateBus(const QString &socketPath)
{
    if (!m_folder.isValid())
        return;
    const QString socket = socketPath.isEmpty() ? m_folder.filePath(QStringLiteral("bus")) : socketPath;
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the process that the destructor terminates; 1 is its
    // standard output, read below.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
        QStringLiteral("--address=unix:path=") + socket});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    m_daemon.start();
    if (!m_daemon.waitForStarted(30000))
        return;
    QByteArray line;
    // A bound against a hang of a daemon started on a loaded machine, not a measure of speed.
    (void)QTest::qWaitFor(
        [&] {
            // The address may come in pieces, so they are gathered up to the line end; a daemon
            // that exits ends the wait too.
            line += m_daemon.readAllStandardOutput();
            return line.contains('\n') || m_daemon.state() == QProcess::NotRunning;
        },
        60000);
    m_address = QString::fromUtf8(line).trimmed();
}

PrivateBus::~PrivateBus()
{
    // Qt keeps connections by name for the whole process: one left open would be handed to a later
    // bus asking for the same name, such as "probe".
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
    // Tested first, as interface() is null without a connection.
    return probe.isConnected() && probe.interface()->isServiceRegistered(name).value();
}

void PrivateBus::roundTrip(QDBusConnection &connection)
{
    connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}
