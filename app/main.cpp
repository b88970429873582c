#include "app/AppDelegate.h"
#include "app/DisplaySession.h"
#include "app/InstanceLock.h"
#include "app/SingleInstance.h"
#include "app/UnixSignalWatcher.h"
#include "inbox/SessionBusConnection.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"
#include "platform/dbus/DBusAppBus.h"
#include "resources/AppTranslation.h"
#include "resources/SymbolTable.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    const DisplaySession::Choice display = DisplaySession::choose(QProcessEnvironment::systemEnvironment());
    if (display.verdict == DisplaySession::Verdict::noX11) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(display.message));
        return 1;
    }
    DisplaySession::apply(display);

    QApplication app(argc, argv);
    if (!AppTranslation::install(app))
        qCWarning(lcLaunch, "The English translation could not be loaded; counted texts show their keys");
    QApplication::setApplicationName(AppIdentity::appName);
    QApplication::setOrganizationDomain(QStringLiteral("orbin.dev"));
    QApplication::setDesktopFileName(AppIdentity::bundleIdentifier);
    QApplication::setWindowIcon(SymbolTable::applicationIcon());
    // A tray utility: closing its last window never quits it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (display.verdict == DisplaySession::Verdict::waylandWithX11)
        qCWarning(lcLaunch).noquote() << display.message;
    else if (QGuiApplication::platformName() != QLatin1String("xcb"))
        qCWarning(lcLaunch).noquote() << "Quorvelle runs on the" << QGuiApplication::platformName()
                                      << "platform, not X11: the global shortcuts, pasting at the cursor, selection "
                                         "capture and the Quick Insert panel do not work there.";

    AppDelegate delegate;
    // A closed terminal or a logout hangs up: that ends the application like a termination.
    UnixSignalWatcher terminationSignals({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&terminationSignals, &UnixSignalWatcher::signalReceived, &delegate, &AppDelegate::quitForSignal);

    // One instance per library, whatever bus each was started on: the lock is taken before the
    // store is opened, and a second launch never opens it.
    const InstanceLock lock(AppIdentity::applicationSupportDirectory());
    if (lock.state() == InstanceLock::State::unavailable)
        qCWarning(lcLaunch).noquote() << "Quorvelle runs without its single-instance lock:" << lock.error();

    // A second launch asks the running one to reopen and leaves.
    std::unique_ptr<AppBus> bus;
    const Expected<QDBusConnection, QString> connection = SessionBus::connect();
    if (connection)
        bus = std::make_unique<DBusAppBus>(*connection);
    const SingleInstance::Verdict instance
        = SingleInstance::settle(lock.state(), bus.get(), connection ? QString() : connection.error());
    if (instance.exitStatus) {
        std::fputs(qUtf8Printable(instance.message), stderr);
        return *instance.exitStatus;
    }
    if (!instance.ownsBus) {
        bus.reset();
        qCWarning(lcLaunch).noquote() << "Quorvelle runs without the session bus:" << instance.message
                                      << "- a second launch cannot hand over to this one, and pushes from the "
                                         "quorvelle command arrive at the next start.";
    }

    if (const std::optional<int> status = delegate.build())
        return *status;
    if (bus) {
        bus->onReopen = [&delegate] { delegate.handleReopen(); };
        bus->onServicesText = [&delegate](const QString &text) { delegate.handleServicesSelection(text); };
    }
    delegate.finishLaunching();
    const int status = QApplication::exec();
    // Nothing answers for this process once its loop has ended.
    if (bus)
        bus->release();
    return status;
}
