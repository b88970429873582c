/*
 * Asks the desktop's file manager over D-Bus to show an item, and falls back to opening a folder
 * when that call fails or there is no connection.
 */
#include "platform/dbus/DBusFileManagerReveal.h"

#include "kit/Logging.h"

#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

DBusFileManagerReveal::DBusFileManagerReveal(QDBusConnection connection)
    : m_connection(std::move(connection))
{
}

void DBusFileManagerReveal::reveal(const QString &path)
{
    const QFileInfo info(path);
    if (m_connection.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("ShowItems"));
        // Fully encoded: the readable form leaves spaces and non-ASCII letters raw, which is no URI.
        call << QStringList {QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
        // Waits up to 5 seconds on the calling thread. Any error reply, a timeout included, leads
        // to the fallback.
        const QDBusMessage reply = m_connection.call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ErrorMessage)
            return;
        qCInfo(lcLaunch, "No file manager shows items (%s); opening the folder instead",
            qUtf8Printable(reply.errorName()));
    }
    // A directory is opened itself, a file through its parent: /tmp/a.txt opens /tmp. A path that
    // does not exist counts as a file here.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcLaunch).noquote() << "Could not open the folder" << Logging::escaped(folder);
}
