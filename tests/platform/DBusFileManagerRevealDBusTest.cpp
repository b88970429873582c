// The file manager is asked over the session bus to show the library file, with a file:// address
// that survives any character in the path.
#include "platform/dbus/DBusFileManagerReveal.h"

#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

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

TEST(DBusFileManagerReveal, AsksTheFileManagerToShowTheFileWithAnEncodedAddress)
{
    PrivateBus bus;
    QTemporaryDir folder;
    ASSERT_TRUE(bus.isValid() && folder.isValid());

    QDBusConnection service = bus.connect(QStringLiteral("file-manager"));
    ASSERT_TRUE(service.isConnected());
    FakeFileManager fileManager;
    // Stops the thread first, then takes the object off the bus, also when an assertion fails.
    struct Running
    {
        explicit Running(QDBusConnection &connection)
            : service(connection)
        {
        }
        ~Running()
        {
            thread.quit();
            thread.wait();
            service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
        QDBusConnection &service;
        QThread thread;
    } running(service);
    fileManager.moveToThread(&running.thread);
    running.thread.start();
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    const QString odd = folder.filePath(QStringLiteral("Jos\u00e9 #1 100%"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString file = odd + QStringLiteral("/Quorvelle.store");
    QFile touch(file);
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    touch.close();

    DBusFileManagerReveal(bus.connect(QStringLiteral("app"))).reveal(file);
    const QStringList shown = fileManager.shown();
    ASSERT_EQ(shown.size(), 1);
    const QString address = shown.first();
    // Nothing but ASCII, and it names the very file.
    for (const QChar c : address)
        EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7f) << qPrintable(address);
    const QUrl parsed(address, QUrl::StrictMode);
    ASSERT_TRUE(parsed.isValid()) << qPrintable(address);
    EXPECT_EQ(parsed.toLocalFile(), QFileInfo(file).absoluteFilePath());
}

} // namespace
