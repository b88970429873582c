#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The tool's side of the doorbell: the session-bus signal inboxReady(s fileName). It speaks the
// bus's wire protocol itself over the Unix socket named in DBUS_SESSION_BUS_ADDRESS: loading
// QtDBus (or libdbus with its dependencies) would cost more than the rest of a push, and the whole
// exchange here is one write and one reply. Without that variable, or with a transport other than
// a Unix socket, there is no bell; no bus is ever launched.
class DoorbellSender
{
public:
    DoorbellSender();
    ~DoorbellSender();
    DoorbellSender(const DoorbellSender &) = delete;
    DoorbellSender &operator=(const DoorbellSender &) = delete;

    // Sends the signal, followed on the same connection by one call whose reply is awaited, so the
    // signal has been routed before the process may exit. Failures are silent: losing the bell
    // loses nothing.
    void ring(const QString &fileName);
    // Whether the application's well-known name has an owner on the session bus.
    bool isApplicationRunning();

    // The socket addresses (a leading NUL byte for an abstract one) of a bus address text, in order.
    static QList<QByteArray> unixSocketAddresses(const QByteArray &busAddress);

private:
    std::optional<bool> exchange(const std::optional<QString> &fileName);

    std::optional<bool> m_applicationRunning;
    bool m_asked = false;
};
