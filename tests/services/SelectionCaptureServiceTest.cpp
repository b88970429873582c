/*
 * Runs a selection capture from start to outcome on simulated time, with fakes for the clipboard,
 * keys, windows and input. A capture first tries the primary selection if the front application
 * owns it; otherwise it borrows the clipboard, waits for keys to be up, posts a copy and waits for
 * the clipboard to change. It then gives the user's clipboard back and reports text or an error.
 * The fixture makes the application answer the copy key after a delay, so tests shape a run by
 * changing that delay, the front window or the input before advancing the scheduler.
 */
#include "services/SelectionCaptureService.h"

#include "services/PasteboardBorrower.h"
#include "tests/support/CallLog.h"
#include "tests/support/BorrowNow.h"
#include "tests/support/FakeClipboardPort.h"
#include "tests/support/FakeFrontWindowProvider.h"
#include "tests/support/FakeInputActivity.h"
#include "tests/support/FakeKeystrokeSink.h"
#include "tests/support/FakeSelectionSource.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr qint64 frontPid = 4242;

class SelectionCaptureServiceTest : public ::testing::Test
{
public:
    SelectionCaptureServiceTest()
    {
        windows.front = FakeFrontWindowProvider::window(7, frontPid);
        clipboard.userCopiesText(QStringLiteral("user clip"));
        selection.owner = 99; // a stale selection of another program
        selection.selected = QStringLiteral("stale");
        // The front application copies its selection a little after the keystroke.
        sink.onPost = [this](const QString &) {
            if (copyArrivesAfter)
                scheduler.after(std::chrono::milliseconds(*copyArrivesAfter),
                    [this] { clipboard.userCopiesText(applicationSelection); });
        };
    }

    using Outcome = std::optional<Expected<SelectionCaptureService::Result, CaptureError>>;
    Outcome &capture()
    {
        // The callback keeps a reference to its slot and may run much later. A std::list leaves
        // earlier elements in place when it grows, so a second capture does not invalidate the
        // slot of the first.
        auto &slot = outcomes.emplace_back();
        service.capture([&slot](Expected<SelectionCaptureService::Result, CaptureError> result) { slot = result; });
        return slot;
    }
    // Gives none for a capture still running as well as for one that succeeded; tests that expect
    // success check the outcome itself.
    static std::optional<CaptureError> errorOf(const Outcome &outcome)
    {
        if (!outcome || *outcome)
            return std::nullopt;
        return outcome->error();
    }

    // The service is declared last because it uses the members above it and so must be destroyed
    // before them. The log takes the scheduler to stamp its entries with the simulated time.
    ManualScheduler scheduler;
    CallLog log {&scheduler};
    FakeClipboardPort clipboard {&log};
    PasteboardBorrower borrower {clipboard};
    FakeKeystrokeSink sink {&log};
    FakeFrontWindowProvider windows;
    FakeSelectionSource selection;
    FakeInputActivity input;
    bool trusted = true;
    std::optional<int> copyArrivesAfter = 20;
    // Read when the copy arrives, not when the key is posted, so a test may set it any time before
    // that.
    QString applicationSelection = QStringLiteral("copied text");
    std::list<Outcome> outcomes;
    SelectionCaptureService service {SelectionCaptureService::Dependencies {
        &borrower,
        KeystrokePoster::live(sink),
        [this] { return trusted; },
        &windows,
        &selection,
        &input,
        &scheduler,
    }};
};

TEST_F(SelectionCaptureServiceTest, TheFrontApplicationsPrimarySelectionIsReadWithoutKeysOrClipboard)
{
    selection.owner = frontPid;
    selection.selected = QStringLiteral("selected text");
    // The outcome is there without advancing the scheduler: this path waits for no timer, posts no
    // key and does not read the clipboard.
    const auto &outcome = capture();
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->text, QStringLiteral("selected text"));
    EXPECT_EQ((*outcome)->sourceName, QStringLiteral("Editor"));
    EXPECT_EQ((*outcome)->sourceBundleId, QStringLiteral("editor"));
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(clipboard.reads, 0);
}

// The front application's PRIMARY is read with its own short bound; when its owner does not
// answer in it, the capture goes on with the copy instead of waiting.
TEST_F(SelectionCaptureServiceTest, APrimarySelectionNotHandedOverInTimeFallsBackToTheCopy)
{
    selection.owner = frontPid;
    selection.selected = QStringLiteral("selected text");
    selection.holdReads = true;
    const auto &outcome = capture();
    EXPECT_EQ(
        selection.lastTimeout, std::chrono::milliseconds(SelectionCaptureService::selectionReadTimeoutMilliseconds));
    EXPECT_FALSE(outcome) << "the capture waits for the read";
    EXPECT_TRUE(service.isCapturing());
    // The primary read ends without text, and only then does the capture turn to the clipboard,
    // which gives "copied text" instead of "selected text".
    selection.answerReads(false);
    scheduler.advance(1000ms);
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->text, QStringLiteral("copied text"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip"));
}

TEST_F(SelectionCaptureServiceTest, OtherwiseCopiesOnceNoKeyIsDownAndGivesTheClipboardBack)
{
    // Three checks find a key down and the fourth finds none. With 10 ms between checks the copy
    // goes out at 30, and the application answers 20 ms later, at 50.
    int down = 3;
    input.keysDown = [&] { return down-- > 0; };
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->text, QStringLiteral("copied text"));
    // The write at 50 is the restore. The application's own copy is not logged, just as the copy
    // made in the constructor leaves the log empty in the primary selection test.
    EXPECT_EQ(log.entries(), (QStringList {"@30 Ctrl+c", "@50 clipboard.write text/plain"}));
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip"));
    EXPECT_FALSE(service.isCapturing());
}

TEST_F(SelectionCaptureServiceTest, AKeyHeldDownDelaysTheCopyForAtMostThirtyPolls)
{
    input.keysDown = [] { return true; };
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    ASSERT_TRUE(outcome && *outcome);
    // Thirty polls of 10 ms make 300 ms; after that the copy is posted although the key is still
    // down.
    EXPECT_EQ(log.entries().first(), QStringLiteral("@300 Ctrl+c"));
}

TEST_F(SelectionCaptureServiceTest, TerminalsCopyWithCtrlShiftCAndXtermOnlyFromPrimary)
{
    windows.front = FakeFrontWindowProvider::window(7, frontPid, QStringLiteral("Gnome-terminal"));
    capture();
    scheduler.advance(1000ms);
    EXPECT_EQ(sink.strokes, QStringList {"Ctrl+Shift+c"});

    windows.front = FakeFrontWindowProvider::window(7, frontPid, QStringLiteral("XTerm"));
    sink.strokes.clear();
    // The selection still belongs to process 99, not to the front one, so it is not used. As an
    // xterm gets no copy key either, the capture fails at once, with no need to advance time.
    EXPECT_EQ(errorOf(capture()), CaptureError::nothingSelected);
    selection.owner = frontPid;
    selection.selected = QStringLiteral("ls -l");
    const auto &outcome = capture();
    ASSERT_TRUE(outcome && *outcome);
    EXPECT_EQ((*outcome)->text, QStringLiteral("ls -l"));
    EXPECT_TRUE(sink.strokes.isEmpty()) << "an xterm never gets a simulated copy";
}

TEST_F(SelectionCaptureServiceTest, ALateCopyFailsAndIsReplacedByTheUsersClipboard)
{
    copyArrivesAfter = 1000;
    const auto &outcome = capture();
    // The capture has given up by now, but the application answers only at 1000. The borrower's
    // contents are still the user's at this point.
    scheduler.advance(600ms);
    EXPECT_EQ(errorOf(outcome), CaptureError::nothingSelected);
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip"));
    // Brings the time to 1100. The late copy lands at 1000 and is replaced in the same moment, so
    // the capture keeps looking out for it after it has reported its error.
    scheduler.advance(500ms);
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip")) << "the late copy was put back";
    EXPECT_EQ(log.entries(), (QStringList {"@0 Ctrl+c", "@1000 clipboard.write text/plain"}));
}

TEST_F(SelectionCaptureServiceTest, UserInputDuringTheCopyKeepsWhatIsOnTheClipboard)
{
    // The input falls between the copy key at 0 and the copy's arrival at 20. The new contents may
    // then be the user's own copy, so they are not replaced, unlike when only the front window
    // changes.
    input.lastInput = 15;
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    EXPECT_EQ(errorOf(outcome), CaptureError::sourceChanged);
    EXPECT_EQ(clipboard.text(), QStringLiteral("copied text"));
}

TEST_F(SelectionCaptureServiceTest, BlankTextIsNothingSelected)
{
    struct Row
    {
        std::optional<QString> text;
        bool usable;
    };
    // Whitespace, including the paragraph separator U+2029, and NUL characters count as blank,
    // alone or mixed. One other character is enough to make the text usable. The explicit lengths
    // keep the NULs in the strings, where a search for the terminator would cut them off.
    const Row rows[] = {
        {std::nullopt, false},
        {QString(), false},
        {QStringLiteral(" \n\t\u2029"), false},
        {QString::fromUtf16(u" \0\n\0", 4), false},
        {QString::fromUtf16(u"a\0", 2), true},
        {QStringLiteral("  padded  "), true},
    };
    for (const Row &row : rows) {
        const auto usable = SelectionCaptureService::usableText(row.text);
        EXPECT_EQ(usable.has_value(), row.usable) << row.text.value_or(QStringLiteral("<none>")).toStdString();
        if (row.usable) {
            EXPECT_EQ(usable, row.text) << "returned unchanged";
        }
    }

    // Blank text fails only after the copy has arrived, so the clipboard has been changed and must
    // still be given back.
    applicationSelection = QStringLiteral("  \n ");
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    EXPECT_EQ(errorOf(outcome), CaptureError::nothingSelected);
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip"));
}

TEST_F(SelectionCaptureServiceTest, OneCaptureAtATime)
{
    const auto &first = capture();
    // The second call is refused at once and must leave the first one running, which then finishes
    // with its text.
    EXPECT_EQ(errorOf(capture()), CaptureError::captureInProgress);
    scheduler.advance(1000ms);
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->text, QStringLiteral("copied text"));
}

TEST_F(SelectionCaptureServiceTest, TheSourceMustStayInFront)
{
    selection.owner = frontPid;
    selection.selected = QStringLiteral("read");
    // The front window changes while the selection is being read, so the check after the read has
    // to catch it even though text was found.
    selection.onRead = [this] { windows.front = FakeFrontWindowProvider::window(8, 1); };
    EXPECT_EQ(errorOf(capture()), CaptureError::sourceChanged);

    windows.front = FakeFrontWindowProvider::window(7, frontPid);
    // Takes the selection away from the front process, so that the next capture goes through the
    // copy.
    selection.owner = 99;
    sink.onPost = [this](const QString &) {
        scheduler.after(20ms, [this] {
            clipboard.userCopiesText(applicationSelection);
            // The copy succeeds, but another window is in front by the time it is checked. The
            // text is rejected, and the user's clipboard still comes back.
            windows.front = FakeFrontWindowProvider::window(8, 1);
        });
    };
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    EXPECT_EQ(errorOf(outcome), CaptureError::sourceChanged);
    EXPECT_EQ(clipboard.text(), QStringLiteral("user clip"));

    trusted = false;
    // Permission is asked for on each capture, so withdrawing it after earlier runs is enough to
    // make this one fail at once.
    EXPECT_EQ(errorOf(capture()), CaptureError::accessibilityNotGranted);
    EXPECT_EQ(
        captureErrorMessage(CaptureError::accessibilityNotGranted), QStringLiteral("Capture needs an X11 session"));
    // A capture refused because another is running has an empty message.
    EXPECT_EQ(captureErrorMessage(CaptureError::captureInProgress), QString());
}

TEST_F(SelectionCaptureServiceTest, ANewerBorrowDuringTheWaitOutdatesTheCapture)
{
    sink.onPost = [this](const QString &) {
        scheduler.after(20ms, [this] {
            // The new borrow comes while the capture waits for its copy and makes the capture's
            // token outdated. Text does arrive right after it, yet the capture must report a
            // changed source instead of taking it.
            borrowNow(borrower);
            clipboard.userCopiesText(applicationSelection);
        });
    };
    const auto &outcome = capture();
    scheduler.advance(1000ms);
    EXPECT_EQ(errorOf(outcome), CaptureError::sourceChanged);
}

} // namespace
