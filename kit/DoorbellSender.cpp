#include "kit/DoorbellSender.h"

#include "kit/AppIdentity.h"
#include "kit/SessionBus.h"

#include <dbus/dbus.h>

namespace {

// A bus that does not answer must not keep the tool from exiting.
constexpr int callTimeoutMilliseconds = 2000;

} // namespace

DoorbellSender::DoorbellSender() = default;

DoorbellSender::~DoorbellSender()
{
    if (m_connection) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

bool DoorbellSender::connect()
{
    if (m_triedToConnect)
        return m_connection != nullptr;
    m_triedToConnect = true;
    const Expected<QString, QString> address = SessionBus::address();
    if (!address)
        return false;
    const QByteArray nativeAddress = address->toUtf8();
    DBusError error;
    dbus_error_init(&error);
    // A private connection to the named address: dbus_bus_get would fall back to autolaunch.
    DBusConnection *connection = dbus_connection_open_private(nativeAddress.constData(), &error);
    if (!connection) {
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    if (!dbus_bus_register(connection, &error)) {
        dbus_error_free(&error);
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return false;
    }
    m_connection = connection;
    return true;
}

std::optional<bool> DoorbellSender::askNameHasOwner()
{
    DBusMessage *call
        = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
    if (!call)
        return std::nullopt;
    const QByteArray name = AppIdentity::busName.toUtf8();
    const char *namePointer = name.constData();
    std::optional<bool> answer;
    if (dbus_message_append_args(call, DBUS_TYPE_STRING, &namePointer, DBUS_TYPE_INVALID)) {
        DBusError error;
        dbus_error_init(&error);
        DBusMessage *reply
            = dbus_connection_send_with_reply_and_block(m_connection, call, callTimeoutMilliseconds, &error);
        if (reply) {
            dbus_bool_t owned = FALSE;
            if (dbus_message_get_args(reply, &error, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID))
                answer = owned != FALSE;
            dbus_message_unref(reply);
        }
        dbus_error_free(&error);
    }
    dbus_message_unref(call);
    return answer;
}

void DoorbellSender::ring(const QString &fileName)
{
    if (!connect())
        return;
    const QByteArray path = AppIdentity::busObjectPath.toUtf8();
    const QByteArray interface = AppIdentity::busInterface.toUtf8();
    const QByteArray member = AppIdentity::doorbellMember.toUtf8();
    const QByteArray name = fileName.toUtf8();
    // libdbus aborts the process on a string that is not valid UTF-8; QString::toUtf8 never
    // makes one, but a lone surrogate would become U+FFFD, which is fine.
    DBusMessage *signal = dbus_message_new_signal(path.constData(), interface.constData(), member.constData());
    if (!signal)
        return;
    const char *namePointer = name.constData();
    if (dbus_message_append_args(signal, DBUS_TYPE_STRING, &namePointer, DBUS_TYPE_INVALID))
        dbus_connection_send(m_connection, signal, nullptr);
    dbus_message_unref(signal);
    // The bus handles one connection's messages in order: once this reply is in, the signal has
    // been routed, so exiting now cannot lose it.
    m_applicationRunning = askNameHasOwner();
}

bool DoorbellSender::isApplicationRunning()
{
    if (!m_applicationRunning && connect())
        m_applicationRunning = askNameHasOwner();
    return m_applicationRunning.value_or(false);
}
