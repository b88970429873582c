#pragma once

#include "kit/Expected.h"

#include <QDBusConnection>
#include <QString>

// The application's one QtDBus connection to the session bus that SessionBus::address finds.
// Every caller shares it (one connection name), so the doorbell is heard on the connection that
// owns the well-known name. Here rather than in kit/, which the tool links without QtDBus.
namespace SessionBus {

Expected<QDBusConnection, QString> connect();

} // namespace SessionBus
