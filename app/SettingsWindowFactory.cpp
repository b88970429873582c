/*
 * Gives the router a closure that builds the settings window and wires it to the running
 * application. The closure fills a set of callbacks and pointers, moves them into the new window,
 * then forwards the coordinator's refusal signal to the window's shortcuts model. Each callback
 * that needs the coordinator goes through a weak pointer and tests it when called, so the window
 * can outlast the coordinator.
 */
#include "app/SettingsWindowFactory.h"

#include "app/AppCoordinator.h"
#include "app/AppVersion.h"
#include "app/SettingsWindow.h"
#include "core/QuorvelleStore.h"
#include "inbox/SessionBusConnection.h"
#include "platform/dbus/DBusFileManagerReveal.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>

namespace {

// The product's web site, named in the update footer while the build names no feed.
const QString productSiteHost = QStringLiteral("orbin.dev");

} // namespace

void SettingsWindowFactory::registerWith(AppCoordinator &coordinator, DirectPasteMonitor *directPaste)
{
    // The closure is stored in the coordinator's own router and its callbacks live on in the
    // window, so neither may assume that the coordinator still exists. `directPaste` is captured
    // as a plain pointer and gets no such check: it must stay valid as long as the window can use
    // it.
    QPointer<AppCoordinator> weak(&coordinator);
    coordinator.router().registerWindow(
        WindowRouter::settingsWindowId, [weak, directPaste](const WindowRouter::Services &services) -> QWidget * {
            // Without settings no window is made, so the caller must cope with a null result.
            if (!weak || !services.settings)
                return nullptr;
            SettingsWindow::Dependencies dependencies;
            SettingsWindowModel::Dependencies &general = dependencies.general;
            general.settings = services.settings;
            general.updates = [weak]() -> UpdateService * { return weak ? weak->updates() : nullptr; };
            general.requests = services.requests;
            general.directPaste = directPaste;
            general.openLibrary = [weak] {
                if (weak)
                    weak->openLibrary();
            };
            general.reveal = [](const QString &path) {
                // The bus is looked for only once the user asks to see the file.
                const Expected<QDBusConnection, QString> bus = SessionBus::connect();
                DBusFileManagerReveal(bus ? *bus : QDBusConnection(QString())).reveal(path);
            };
            general.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
            general.storeFile = QuorvelleStore::storeFile();
            const QUrl feed = AppVersion::updateFeedAddress();
            // Only the host is kept, without scheme or path, because the value is shown as text in
            // the footer.
            general.updateHost = feed.isEmpty() ? productSiteHost : feed.host();
            dependencies.hotkeys.registerAll = [weak] {
                if (weak)
                    weak->resumeHotkeys();
            };
            dependencies.hotkeys.unregisterAll = [weak] {
                if (weak)
                    weak->suspendHotkeys();
            };
            // With the coordinator gone this yields an empty set, which the shortcuts model reads
            // as no refusal for either action.
            dependencies.hotkeys.refusals
                = [weak] { return weak ? weak->hotkeyErrors() : GlobalHotkeyManager::Refusals(); };
            dependencies.copyText
                = [](const QString &text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); };
            auto *window = new SettingsWindow(std::move(dependencies));
            // The window is the connection's context object, so Qt drops the connection when the
            // window is destroyed and the captured pointer is not used afterwards.
            QObject::connect(weak.data(), &AppCoordinator::hotkeyErrorsChanged, window,
                [window] { window->shortcuts().refusalsChanged(); });
            return window;
        });
}
