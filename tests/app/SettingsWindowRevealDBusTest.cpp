// "Show in File Manager" of the settings window the application registers asks the file manager
// on the session bus to show the store file, by its encoded address.
#include "app/AppCoordinator.h"
#include "app/SettingsWindowFactory.h"
#include "core/AppSettings.h"
#include "core/QuorvelleStore.h"

#include "tests/app/AppProcess.h"
#include "tests/app/FakeFileManager.h"

#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(SettingsWindowReveal, ShowInFileManagerAsksForTheStoreFileByItsEncodedAddress)
{
    PrivateBus bus;
    QTemporaryDir folder;
    ASSERT_TRUE(bus.isValid() && folder.isValid());
    // Set before anything uses the session bus, because Qt connects to the address it finds at
    // first use and then keeps that connection.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    const QString dataHome = folder.filePath(QStringLiteral("Team's data \u00fc #1"));
    ASSERT_TRUE(QDir().mkpath(dataHome));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));

    QDBusConnection service = bus.connect(QStringLiteral("file-manager"));
    ASSERT_TRUE(service.isConnected());
    FileManagerOnBus running(service);
    ASSERT_TRUE(running.registered);

    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    AppCoordinator::Dependencies dependencies;
    dependencies.settings = &settings;
    AppCoordinator coordinator(std::move(dependencies));
    SettingsWindowFactory::registerWith(coordinator, nullptr);
    ASSERT_TRUE(coordinator.router().open(WindowRouter::settingsWindowId, QString(), false));
    // The test takes ownership of the window. Being declared after the coordinator, it is deleted
    // first.
    std::unique_ptr<QWidget> window(coordinator.router().window(WindowRouter::settingsWindowId));
    ASSERT_TRUE(window);

    // Stays null when no button carries the text, and the assertion below then ends the test
    // before the click.
    QPushButton *reveal = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Show in File Manager"))
            reveal = button;
    ASSERT_TRUE(reveal);
    reveal->click();

    const QString expected
        = QUrl::fromLocalFile(dataHome + QStringLiteral("/Quorvelle/Quorvelle.store")).toString(QUrl::FullyEncoded);
    // The expected address is built from the folder set above, so this also checks that storeFile
    // follows XDG_DATA_HOME.
    EXPECT_EQ(expected, QUrl::fromLocalFile(QuorvelleStore::storeFile()).toString(QUrl::FullyEncoded));
    EXPECT_EQ(running.fileManager.shown(), QStringList {expected});
    EXPECT_TRUE(expected.contains(QStringLiteral("%C3%BC"))) << qPrintable(expected);
}

} // namespace
