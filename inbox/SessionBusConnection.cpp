#include "inbox/SessionBusConnection.h"

#include "kit/SessionBus.h"

#include <QDBusError>

namespace {

const QString s_connectionName = QStringLiteral("dev.orbin.Quorvelle.session");

} // namespace

Expected<QDBusConnection, QString> SessionBus::connect()
{
    const Expected<QString, QString> found = address();
    if (!found)
        return unexpected(found.error());
    QDBusConnection connection = QDBusConnection::connectToBus(*found, s_connectionName);
    if (!connection.isConnected()) {
        const QString reason = connection.lastError().message();
        // A failed connection stays registered under the name; drop it so a later call tries again.
        QDBusConnection::disconnectFromBus(s_connectionName);
        return unexpected(reason.isEmpty() ? QStringLiteral("could not connect to the session bus") : reason);
    }
    return connection;
}
