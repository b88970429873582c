/*
 * Runs the insertion service against a real X server: text goes from `insertAndWait` through the
 * borrowers and the key sink, and the outcome returns by callback while the Qt event loop spins.
 * Both waits give up after 5 s. Members are built before `SetUp` runs, so the display check skips
 * the test body, not their construction.
 */
#pragma once

#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11Session.h"
#include "services/PasteboardBorrower.h"
#include "services/SnippetInsertionService.h"
#include "tests/support/TargetProcess.h"
#include "tests/support/Eventually.h"

#include "kit/Clock.h"

#include <QTest>

#include <gtest/gtest.h>

// The live X11 parts on the test display, as the application builds them.
class X11Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!X11Session::isAvailable())
            GTEST_SKIP() << "needs an X11 display";
    }

    // Waits until our port has seen a change made by another client.
    bool waitForClipboardChange(const ClipboardPort &port, qint64 since)
    {
        // Strictly greater, so `since` must be read before the other client makes its change.
        return QTest::qWaitFor([&] { return port.changeCount() > since; }, 5000);
    }

    std::optional<InsertionOutcome> insertAndWait(
        SnippetInsertionService &service, const QString &text, int rewind, const std::optional<InsertionTarget> &target)
    {
        std::optional<InsertionOutcome> outcome;
        service.insert(text, rewind, InsertionMode::paste, target, {}, [&](InsertionOutcome o) { outcome = o; });
        (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 5000);
        // Empty when no outcome arrived within the 5 s.
        return outcome;
    }

    // Declared first: the references, borrowers and service below point into it, and are destroyed
    // before it.
    X11Desktop desktop;
    X11ClipboardPort &clipboard = desktop.clipboard;
    X11ClipboardPort &primary = desktop.primary;
    X11KeystrokeSink &sink = desktop.keystrokes;
    X11FrontWindowProvider &windows = desktop.windows;
    X11DesktopTrust &trust = desktop.trust;
    PasteboardBorrower borrower {clipboard};
    PasteboardBorrower primaryBorrower {primary};
    // Read through the lambda below whenever the service asks, so a test can alter it after
    // construction.
    InsertionSettings settings;
    SnippetInsertionService service {SnippetInsertionService::Dependencies {
        [this] { return settings; },
        &borrower,
        &primaryBorrower,
        KeystrokePoster::live(sink),
        [this] { return trust.isTrusted(); },
        &windows,
        &Scheduler::live(),
    }};
};
