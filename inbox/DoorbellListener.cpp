/*
 * Subscribes to the doorbell signal on a D-Bus connection and turns each message into one call of
 * the handler. m_listening records whether the subscription succeeded, and the destructor
 * withdraws it only then.
 */
#include "inbox/DoorbellListener.h"

#include "inbox/SessionBusConnection.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"

// QDBusConnection has no default constructor, so m_bus starts as a placeholder until the session
// bus is reached.
DoorbellListener::DoorbellListener(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_bus(QString())
{
    const Expected<QDBusConnection, QString> bus = SessionBus::connect();
    if (!bus) {
        qCInfo(lcInbox).noquote() << "No session bus, so new pushes are taken in at the next launch:" << bus.error();
        return;
    }
    m_bus = *bus;
    listen();
}

DoorbellListener::DoorbellListener(Handler handler, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_bus(std::move(bus))
{
    listen();
}

void DoorbellListener::listen()
{
    // A slot taking the message alone hears the signal whatever arguments it carries.
    m_listening = m_bus.isConnected()
        && m_bus.connect(QString(), AppIdentity::busObjectPath, AppIdentity::busInterface, AppIdentity::doorbellMember,
            this, SLOT(handleMessage(QDBusMessage)));
    if (!m_listening)
        qCWarning(lcInbox).noquote()
            << QStringLiteral("Could not listen for the doorbell: %1").arg(m_bus.lastError().message());
}

DoorbellListener::~DoorbellListener()
{
    // The arguments must match those of connect in listen(), or the subscription would stay.
    if (m_listening)
        m_bus.disconnect(QString(), AppIdentity::busObjectPath, AppIdentity::busInterface, AppIdentity::doorbellMember,
            this, SLOT(handleMessage(QDBusMessage)));
}

void DoorbellListener::handleMessage(const QDBusMessage &message)
{
    std::optional<QString> fileName;
    const QList<QVariant> arguments = message.arguments();
    // The type is checked because toString would also turn a number into text: 5 would become the
    // file name "5".
    if (!arguments.isEmpty() && arguments.first().metaType() == QMetaType::fromType<QString>())
        fileName = arguments.first().toString();
    if (m_handler)
        m_handler(fileName);
}
