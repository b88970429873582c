#pragma once

#include "kit/Expected.h"

#include <QProcessEnvironment>
#include <QString>

// Where the user's session bus is, one rule for the application, its doorbell and the tool:
// DBUS_SESSION_BUS_ADDRESS when set, else the bus socket at $XDG_RUNTIME_DIR/bus (a systemd user
// manager's bus, also reachable after `su -l` or from a service). Never an autolaunched bus.
// QtCore only: the tool speaks to that bus through libdbus, the application through QtDBus
// (inbox/SessionBusConnection.h).
namespace SessionBus {

// The bus address, or why there is none.
Expected<QString, QString> address(const QProcessEnvironment &environment);
Expected<QString, QString> address();

} // namespace SessionBus
