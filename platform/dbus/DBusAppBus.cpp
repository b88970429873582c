/*
 * Claims the application's name on a D-Bus connection and passes incoming calls on to the program.
 * Two small adaptors receive the calls and forward them to the bus object, which runs the onReopen
 * or onServicesText callback if one is set. A starting process calls claim; when that reports
 * alreadyRunning, reopenRunningInstance can reach the process holding the name. Two flags record
 * what was exported and owned, so release undoes just that and claim can be repeated.
 */
#include "platform/dbus/DBusAppBus.h"

#include "kit/AppIdentity.h"
#include "kit/Logging.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

namespace {

class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "dev.orbin.Quorvelle.Application")
public:
    explicit ApplicationAdaptor(DBusAppBus *bus)
        : QDBusAbstractAdaptor(bus)
        , m_bus(bus)
    {
    }

public slots:
    void reopen() { m_bus->handleReopen(); }

private:
    DBusAppBus *m_bus;
};

class ServicesAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "dev.orbin.Quorvelle.Services")
public:
    explicit ServicesAdaptor(DBusAppBus *bus)
        : QDBusAbstractAdaptor(bus)
        , m_bus(bus)
    {
    }

public slots:
    // QtDBus fills in the trailing message parameter itself; callers send only the text. The
    // message is needed to identify the sender and to answer with an error.
    void handleServicesSelection(const QString &text, const QDBusMessage &message)
    {
        m_bus->handleServicesSelection(text, message);
    }

private:
    DBusAppBus *m_bus;
};

} // namespace

DBusAppBus::DBusAppBus(QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
    // Both adaptors are children of this object, which deletes them. They must exist before claim,
    // because ExportAdaptors publishes the adaptors attached to the object.
    new ApplicationAdaptor(this);
    new ServicesAdaptor(this);
    // The lambda holds its own copy of the connection handle, so it does not depend on this
    // object's members.
    callerUid = [connection = m_connection](const QString &sender) -> std::optional<uint> {
        QDBusConnectionInterface *daemon = connection.interface();
        if (!daemon)
            return std::nullopt;
        const QDBusReply<uint> reply = daemon->serviceUid(sender);
        if (!reply.isValid())
            return std::nullopt;
        return reply.value();
    };
}

DBusAppBus::~DBusAppBus()
{
    release();
}

AppBus::Claim DBusAppBus::claim(QString *error)
{
    if (!m_connection.isConnected()) {
        if (error)
            *error = QStringLiteral("not connected to the session bus");
        return Claim::failed;
    }
    // The object comes first, so a second launch that sees the name can always call it.
    if (!m_exported) {
        m_exported = m_connection.registerObject(AppIdentity::busObjectPath, this, QDBusConnection::ExportAdaptors);
        if (!m_exported) {
            if (error)
                *error = QStringLiteral("could not export %1: %2")
                             .arg(AppIdentity::busObjectPath, m_connection.lastError().message());
            return Claim::failed;
        }
    }
    QDBusConnectionInterface *daemon = m_connection.interface();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply
        = daemon->registerService(AppIdentity::busName, QDBusConnectionInterface::DontQueueService,
            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        if (error)
            *error = reply.error().message();
        return Claim::failed;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_owned = true;
        return Claim::owned;
    }
    // The name has another owner. The object stays exported and m_exported stays true, so a later
    // claim goes straight to asking for the name again.
    return Claim::alreadyRunning;
}

void DBusAppBus::release()
{
    // The name goes before the object, the reverse of claim, so nobody finds the name with no
    // object behind it. A process that never owned the name skips this step.
    if (m_owned && m_connection.isConnected())
        m_connection.interface()->unregisterService(AppIdentity::busName);
    m_owned = false;
    if (m_exported && m_connection.isConnected())
        m_connection.unregisterObject(AppIdentity::busObjectPath);
    m_exported = false;
}

bool DBusAppBus::isNameOwned()
{
    QDBusConnectionInterface *daemon = m_connection.isConnected() ? m_connection.interface() : nullptr;
    // True for any owner of the name, this process included.
    return daemon && daemon->isServiceRegistered(AppIdentity::busName).value();
}

std::optional<QString> DBusAppBus::reopenRunningInstance(int timeoutMilliseconds)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        AppIdentity::busName, AppIdentity::busObjectPath, AppIdentity::applicationInterface, QStringLiteral("reopen"));
    // A second launch must never start a bus service of its own.
    call.setAutoStartService(false);
    // Blocks the calling thread until the reply or the timeout. The result is inverted from what
    // one might expect: none means success, a string is the error text.
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, timeoutMilliseconds);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage();
    return std::nullopt;
}

void DBusAppBus::handleReopen()
{
    if (onReopen)
        onReopen();
}

void DBusAppBus::handleServicesSelection(const QString &text, const QDBusMessage &message)
{
    // A caller whose uid cannot be determined is refused just like one with a different uid, and
    // so is everyone when callerUid is unset.
    const std::optional<uint> uid = callerUid ? callerUid(message.service()) : std::nullopt;
    if (!uid || *uid != ::getuid()) {
        qCWarning(lcLaunch).noquote() << "Refused a Services request from a caller of another user"
                                      << Logging::escaped(message.service());
        // Stops QtDBus from sending its automatic empty reply when the slot returns, so the error
        // below is the only answer.
        message.setDelayedReply(true);
        m_connection.send(message.createErrorReply(
            QDBusError::AccessDenied, QStringLiteral("Quorvelle takes Services text only from its own user")));
        return;
    }
    if (onServicesText)
        onServicesText(text);
}

#include "DBusAppBus.moc"
