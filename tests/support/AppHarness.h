#pragma once

#include "app/AppCoordinator.h"
#include "core/QuorvelleStore.h"
#include "services/KeystrokePoster.h"
#include "services/PasteboardBorrower.h"
#include "tests/support/FakeClipboardPort.h"
#include "tests/support/FakeFrontWindowProvider.h"
#include "tests/support/FakeHotkeyGrabber.h"
#include "tests/support/FakeInputActivity.h"
#include "tests/support/FakeKeystrokeSink.h"
#include "tests/support/FakeSelectionSource.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>

// The coordinator's object graph as the application builds it, with the recording fakes of the
// desktop and a manual scheduler in place of the live parts. A test names the parts it needs;
// whatever it leaves out stays out, as it would in a coordinator built without it.
class AppHarness
{
public:
    struct Parts
    {
        // The library: this container, else the file at `storeFile`, else one in memory; none at
        // all with `withoutStore`.
        std::unique_ptr<ModelContainer> container;
        QString storeFile;
        bool withoutStore = false;
        AppSettings *settings = nullptr;
        QString inboxDirectory;
        // The scratchpad over the library's main context, saving half a second after an edit.
        bool scratchpad = false;
        // The insertion service over the fakes, with the shared clipboard borrower.
        bool insertion = false;
        InsertionSettings insertionSettings {true, 150};
        // The capture service over the fakes.
        bool capture = false;
        bool hotkeys = false;
        // The fake front window for the coordinator itself, and the trust test over `trusted`.
        bool windows = false;
        bool trustTest = false;
        // Toasts recorded as "message | symbol" rather than the message alone.
        bool toastSymbols = false;
        // The coordinator's dates and "now" from the manual scheduler instead of the system clock.
        bool schedulerClock = false;
    };

    // Builds the coordinator (after dropping an earlier one, so that its library file is closed);
    // fails the test and answers none when the library cannot be opened.
    AppCoordinator *build(Parts parts)
    {
        coordinator.reset();
        if (!parts.container && !parts.withoutStore) {
            auto opened = parts.storeFile.isEmpty() ? QuorvelleStore::makeContainer(true)
                                                    : QuorvelleStore::makeContainer(parts.storeFile);
            if (!opened.hasValue()) {
                ADD_FAILURE() << qPrintable(opened.error().localizedDescription());
                return nullptr;
            }
            parts.container = std::move(opened.value());
        }
        AppCoordinator::Dependencies dependencies;
        if (parts.scratchpad && parts.container) {
            auto made = ScratchpadController::create(
                parts.container->mainContext(), std::chrono::milliseconds(500), scheduler);
            if (!made.hasValue()) {
                ADD_FAILURE() << qPrintable(made.error().localizedDescription());
                return nullptr;
            }
            dependencies.scratchpad = std::move(made.value());
        }
        dependencies.container = std::move(parts.container);
        dependencies.settings = parts.settings;
        dependencies.inboxDirectory = parts.inboxDirectory;
        if (parts.insertion) {
            SnippetInsertionService::Dependencies insertion;
            insertion.settings = [settings = parts.insertionSettings] { return settings; };
            insertion.borrower = &borrower;
            insertion.keystrokes = KeystrokePoster::live(keys);
            insertion.isTrusted = [this] { return trusted; };
            insertion.windows = &windows;
            insertion.scheduler = &scheduler;
            dependencies.insertionService = std::make_unique<SnippetInsertionService>(std::move(insertion));
            dependencies.borrower = &borrower;
        }
        if (parts.capture) {
            SelectionCaptureService::Dependencies capture;
            capture.borrower = &borrower;
            capture.keystrokes = KeystrokePoster::live(keys);
            capture.isTrusted = [this] { return trusted; };
            capture.windows = &windows;
            capture.selection = &selection;
            capture.input = &input;
            capture.scheduler = &scheduler;
            dependencies.captureService = std::make_unique<SelectionCaptureService>(std::move(capture));
        }
        if (parts.hotkeys)
            dependencies.hotkeys = std::make_unique<GlobalHotkeyManager>(grabber);
        if (parts.windows)
            dependencies.windows = &windows;
        if (parts.trustTest)
            dependencies.isTrusted = [this] { return trusted; };
        if (parts.schedulerClock)
            dependencies.clock = &scheduler;
        coordinator = std::make_unique<AppCoordinator>(std::move(dependencies));
        coordinator->injectedToast
            = [this, symbols = parts.toastSymbols](const QString &message, const QString &symbol) {
                  toasts << (symbols ? message + QStringLiteral(" | ") + symbol : message);
              };
        return coordinator.get();
    }

    ManualScheduler scheduler;
    FakeClipboardPort clipboard;
    FakeKeystrokeSink keys;
    FakeFrontWindowProvider windows;
    FakeSelectionSource selection;
    FakeInputActivity input;
    FakeHotkeyGrabber grabber;
    bool trusted = true;
    // One borrower for capture and insertion, as in the application.
    PasteboardBorrower borrower {clipboard};
    std::unique_ptr<AppCoordinator> coordinator;
    QStringList toasts;
};
