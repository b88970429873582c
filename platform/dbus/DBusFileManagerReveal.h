#pragma once

#include "platform/FileManagerReveal.h"

#include <QDBusConnection>

// Shows a file through org.freedesktop.FileManager1.ShowItems when a file manager offers it on the
// given session bus, else by opening the folder (a file:// address, never a shell command). A
// connection that is not connected goes straight to the folder.
class DBusFileManagerReveal final : public FileManagerReveal
{
public:
    explicit DBusFileManagerReveal(QDBusConnection connection);

    void reveal(const QString &path) override;

private:
    QDBusConnection m_connection;
};
