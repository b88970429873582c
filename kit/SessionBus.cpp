/*
 * Resolves the session bus address from an environment: a non-empty DBUS_SESSION_BUS_ADDRESS is
 * returned unchecked, otherwise the path of an existing socket is escaped into a "unix:path="
 * address. The overload without arguments applies the same rule to the process's own environment.
 */
#include "kit/SessionBus.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// A D-Bus address value keeps [-0-9A-Za-z_/.\*] and percent-escapes every other byte.
QString escapedAddressValue(const QByteArray &bytes)
{
    QString escaped;
    for (const char byte : bytes) {
        // Without the cast, a byte such as 0xC3 could sign-extend to 0xFFFFFFC3 and print eight
        // digits instead of "%c3". Two digits with zero fill keep each escape the same width: a
        // space becomes "%20".
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'
            || c == '/' || c == '.' || c == '\\' || c == '*')
            escaped += QLatin1Char(char(c));
        else
            escaped += QStringLiteral("%%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    }
    return escaped;
}

} // namespace

Expected<QString, QString> SessionBus::address(const QProcessEnvironment &environment)
{
    const QString given = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!given.isEmpty())
        return given;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime))
        return unexpected(QStringLiteral("there is no session bus (DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR are "
                                         "not set)"));
    const QByteArray socket = QFile::encodeName(QDir::cleanPath(runtime) + QStringLiteral("/bus"));
    struct stat info
    {
    };
    // stat() follows symbolic links, and a regular file named "bus" is refused. Nothing connects
    // here, so a socket without a listener still passes.
    if (::stat(socket.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return unexpected(QStringLiteral("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set and there is "
                                         "no bus socket in XDG_RUNTIME_DIR)"));
    return QStringLiteral("unix:path=") + escapedAddressValue(socket);
}

Expected<QString, QString> SessionBus::address()
{
    return address(QProcessEnvironment::systemEnvironment());
}
