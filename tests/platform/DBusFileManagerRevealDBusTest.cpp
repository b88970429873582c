// The file manager is asked over the session bus to show the library file, with a file:// address
// that survives any character in the path.
#include "platform/dbus/DBusFileManagerReveal.h"

#include "tests/app/FakeFileManager.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(DBusFileManagerReveal, AsksTheFileManagerToShowTheFileWithAnEncodedAddress)
{
    PrivateBus bus;
    QTemporaryDir folder;
    ASSERT_TRUE(bus.isValid() && folder.isValid());

    QDBusConnection service = bus.connect(QStringLiteral("file-manager"));
    ASSERT_TRUE(service.isConnected());
    FileManagerOnBus running(service);
    ASSERT_TRUE(running.registered);
    FakeFileManager &fileManager = running.fileManager;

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
