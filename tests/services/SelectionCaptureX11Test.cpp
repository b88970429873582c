/*
 * Runs the selection capture service against a real X11 desktop, with separate target processes as
 * the front application. A test puts an editor in front with known text and a known clipboard,
 * selects or does not select part of it, and then waits for the asynchronous result. The text may
 * come from PRIMARY when the front window owns it, or from a copy keystroke, after which the
 * user's clipboard has to be back. A stale PRIMARY written by the test program itself must not be
 * reported as the selection.
 */
#include "tests/services/X11Fixture.h"

#include "services/SelectionCaptureService.h"

namespace {

class SelectionCaptureX11Test : public X11Fixture
{
protected:
    Expected<SelectionCaptureService::Result, CaptureError> captureAndWait()
    {
        std::optional<Expected<SelectionCaptureService::Result, CaptureError>> outcome;
        // The callback may run during this call or later from the event loop, so the result is
        // parked in an optional that qWaitFor polls while it processes events. After ten seconds
        // without a callback the helper reports captureInProgress, which also fails the tests that
        // expect nothingSelected.
        capturer.capture([&](Expected<SelectionCaptureService::Result, CaptureError> r) { outcome = std::move(r); });
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 10000))
            return unexpected(CaptureError::captureInProgress);
        return *outcome;
    }

    // Starts an editor holding `text`, in front, with the user's clipboard set by it.
    std::unique_ptr<TargetProcess> editorWith(const QString &text)
    {
        auto editor = std::make_unique<TargetProcess>(QStringList {});
        if (!editor->waitReady() || !editor->activate())
            return nullptr;
        editor->setText(text);
        // The count is read before the editor copies, so the change cannot slip by between the
        // request and the wait. A null return means a step of the setup failed, and callers assert
        // on it before using the editor.
        const qint64 seen = clipboard.changeCount();
        if (!editor->setClipboard({{ClipboardPort::plainTextType, QByteArrayLiteral("user clip")}})
            || !waitForClipboardChange(clipboard, seen) || !QTest::qWaitFor([&] { return editor->text == text; }, 5000))
            return nullptr;
        return editor;
    }

    X11SelectionSource &selection = desktop.selection;
    X11InputActivity &input = desktop.input;
    SelectionCaptureService capturer {SelectionCaptureService::Dependencies {
        &borrower,
        KeystrokePoster::live(sink),
        [this] { return trust.isTrusted(); },
        &windows,
        &selection,
        &input,
        &Scheduler::live(),
    }};
};

TEST_F(SelectionCaptureX11Test, ReadsTheFrontApplicationsPrimarySelection)
{
    auto editor = editorWith(QStringLiteral("hello wörld"));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->select(6, 5, true));
    // Taken after the setup has settled, so an equal count later shows that the capture made no
    // copy and no restore. The selection starts at 6 and is 5 long, which is "wörld" in "hello
    // wörld".
    const qint64 before = clipboard.changeCount();

    const auto result = captureAndWait();
    ASSERT_TRUE(result) << int(result.error());
    EXPECT_EQ(result->text, QStringLiteral("wörld"));
    EXPECT_EQ(result->sourceName, QStringLiteral("QuorvelleTestTarget"));
    EXPECT_EQ(clipboard.changeCount(), before) << "the clipboard is not touched";
}

TEST_F(SelectionCaptureX11Test, CopiesFromAWindowThatDoesNotOwnPrimaryAndRestoresTheClipboard)
{
    auto editor = editorWith(QStringLiteral("hello wörld"));
    ASSERT_TRUE(editor);
    // A stale PRIMARY owned by another program must not be taken for the selection.
    primary.write({{ClipboardPort::plainTextType, QByteArrayLiteral("stale")}});
    // With false the editor selects "hello" without taking PRIMARY, so the stale text stays there
    // and the service has to copy.
    ASSERT_TRUE(editor->select(0, 5, false));
    ASSERT_TRUE(input.isListening());

    const auto result = captureAndWait();
    ASSERT_TRUE(result) << "error " << int(result.error()) << ": our own XTEST keystroke is no user input";
    EXPECT_EQ(result->text, QStringLiteral("hello"));
    const auto after = editor->clipboardWhen([](const auto &formats) {
        return formats.value(ClipboardPort::plainTextType) == QByteArrayLiteral("user clip");
    });
    EXPECT_EQ(after.value(ClipboardPort::plainTextType), QByteArrayLiteral("user clip"));
}

TEST_F(SelectionCaptureX11Test, AnEmptySelectionIsNothingSelected)
{
    auto editor = editorWith(QStringLiteral("no selection here"));
    ASSERT_TRUE(editor);
    primary.write({{ClipboardPort::plainTextType, QByteArrayLiteral("stale")}});

    const auto result = captureAndWait();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), CaptureError::nothingSelected);
    EXPECT_EQ(captureErrorMessage(result.error()), QStringLiteral("Nothing selected"));
    // A failed clipboard read becomes an empty map, which then fails the comparison instead of
    // passing unnoticed.
    EXPECT_EQ(editor->clipboard().value_or(QMap<QString, QByteArray>()).value(ClipboardPort::plainTextType),
        QByteArrayLiteral("user clip"));
}

TEST_F(SelectionCaptureX11Test, AnXtermIsNeverSentACopyKeystroke)
{
    TargetProcess xterm({QStringLiteral("--keys"), QStringLiteral("--class"), QStringLiteral("XTerm")});
    ASSERT_TRUE(xterm.waitReady());
    ASSERT_TRUE(xterm.activate());
    primary.write({{ClipboardPort::plainTextType, QByteArrayLiteral("stale")}});
    const auto result = captureAndWait();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), CaptureError::nothingSelected);
    // A keystroke reaches the other process with some delay. Without this pause an empty key list
    // could just mean that it had not arrived yet.
    QTest::qWait(100);
    EXPECT_TRUE(xterm.keys.isEmpty());
}

} // namespace
