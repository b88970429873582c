#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

// A stand-in for the file manager's bus object. It lives on a thread of its own, so that it
// answers while the caller blocks on the main thread.
class FakeFileManager : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.FileManager1")
            || message.member() != QLatin1String("ShowItems") || message.arguments().size() != 2)
            return false;
        {
            QMutexLocker lock(&m_mutex);
            m_shown << message.arguments().at(0).toStringList();
        }
        connection.send(message.createReply());
        return true;
    }
    QStringList shown()
    {
        QMutexLocker lock(&m_mutex);
        return m_shown;
    }

private:
    QMutex m_mutex;
    QStringList m_shown;
};

// The stand-in on its thread and on the bus under the file manager's name while this lives; it
// stops the thread first, then takes the object off the bus, also when an assertion fails.
struct FileManagerOnBus
{
    explicit FileManagerOnBus(QDBusConnection &connection)
        : service(connection)
    {
        fileManager.moveToThread(&thread);
        thread.start();
        registered = service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager)
            && service.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    ~FileManagerOnBus()
    {
        thread.quit();
        thread.wait();
        service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
    QDBusConnection &service;
    FakeFileManager fileManager;
    QThread thread;
    bool registered = false;
};
