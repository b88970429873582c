#include "inbox/DoorbellListener.h"

#include "kit/AppIdentity.h"
#include "kit/Logging.h"

#include <QDBusConnection>

DoorbellListener::DoorbellListener(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qCInfo(lcInbox) << "No session bus, so new pushes are taken in at the next launch.";
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A slot taking the message alone hears the signal whatever arguments it carries.
    m_listening = bus.isConnected()
        && bus.connect(QString(), AppIdentity::busObjectPath, AppIdentity::busInterface, AppIdentity::doorbellMember,
            this, SLOT(handleMessage(QDBusMessage)));
    if (!m_listening)
        qCWarning(lcInbox).noquote()
            << QStringLiteral("Could not listen for the doorbell: %1").arg(bus.lastError().message());
}

DoorbellListener::~DoorbellListener()
{
    if (m_listening)
        QDBusConnection::sessionBus().disconnect(QString(), AppIdentity::busObjectPath, AppIdentity::busInterface,
            AppIdentity::doorbellMember, this, SLOT(handleMessage(QDBusMessage)));
}

void DoorbellListener::handleMessage(const QDBusMessage &message)
{
    std::optional<QString> fileName;
    const QList<QVariant> arguments = message.arguments();
    if (!arguments.isEmpty() && arguments.first().metaType() == QMetaType::fromType<QString>())
        fileName = arguments.first().toString();
    if (m_handler)
        m_handler(fileName);
}
