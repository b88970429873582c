#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own (a dbus-daemon on a socket in a private folder), so that tests
// running side by side never see each other's application, bell or bus names.
class PrivateBus
{
public:
    // On a socket in a private folder of its own, or at `socketPath`.
    explicit PrivateBus(const QString &socketPath = QString());
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A connection of the test to this bus, under its own name; closed with the bus.
    QDBusConnection connect(const QString &name);
    bool isNameOwned(const QString &name);
    // A blocking call on the connection: once answered, everything sent before it is in place.
    static void roundTrip(QDBusConnection &connection);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
