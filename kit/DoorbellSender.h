#pragma once

#include <QString>

#include <optional>

struct DBusConnection;

// The tool's side of the doorbell: the session-bus signal inboxReady(s fileName), sent through
// libdbus directly (a QtDBus connection would double the tool's start-up time). The connection is
// opened on first use to the bus that SessionBus finds; without one there is no bell and no bus
// is ever launched.
class DoorbellSender
{
public:
    DoorbellSender();
    ~DoorbellSender();
    DoorbellSender(const DoorbellSender &) = delete;
    DoorbellSender &operator=(const DoorbellSender &) = delete;

    // Sends the signal, then makes one blocking call on the same connection, so the signal has
    // left before the process may exit. Failures are silent: losing the bell loses nothing.
    void ring(const QString &fileName);
    // Whether the application's well-known name has an owner on the session bus.
    bool isApplicationRunning();

private:
    bool connect();
    std::optional<bool> askNameHasOwner();

    DBusConnection *m_connection = nullptr;
    bool m_triedToConnect = false;
    std::optional<bool> m_applicationRunning;
};
