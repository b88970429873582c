/*
 * Checks the order, timing and stop rules of snippet insertion with fakes in place of the
 * clipboard, the keyboard, the windows and the clock. An insert hides the panel, waits 60 ms,
 * saves the user's clipboard, writes the snippet, posts the paste keys and gives the clipboard
 * back once the target has fetched the text. The fakes share one log whose entries begin with the
 * virtual time, so "@60 Ctrl+v" fixes both what happened and when. Nothing runs between two calls
 * of scheduler.advance, which lets a test step in at an exact moment.
 */
#include "services/SnippetInsertionService.h"

#include "services/PasteboardBorrower.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeClipboardPort.h"
#include "tests/support/FakeFrontWindowProvider.h"
#include "tests/support/FakeKeystrokeSink.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString binaryType = QStringLiteral("application/x-quorvelle-test");
// The three formats of a write that will be undone later, in the order in which the log prints
// them.
const QString ourTypes = QStringLiteral("text/plain,org.nspasteboard.TransientType,x-kde-passwordManagerHint");

QList<ClipboardFormat> userContents()
{
    // The byte array gets its length explicitly because its first byte is zero and would otherwise
    // end it. Two formats, one of them not text, show that a restore brings back more than the
    // plain text.
    return {{ClipboardPort::plainTextType, QByteArrayLiteral("user text")},
        {binaryType, QByteArray("\x00\x01\xfe\xff", 4)}};
}

// Starts with window 7 of process 4242 in front and the user's two formats on the clipboard. The
// lambdas read settings, trusted and fetchOnPaste through the fixture when they are called, so a
// test can change these in the middle of a request.
class SnippetInsertionServiceTest : public ::testing::Test
{
public:
    SnippetInsertionServiceTest()
    {
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        clipboard.userCopies(userContents());
        // The target fetches our text right after the paste keystroke, as a real one does.
        sink.onPost = [this](const QString &stroke) {
            // "Ctrl+v" and "Ctrl+Shift+v" both end in "+v" and fetch from the clipboard, while
            // Shift+Insert fetches from PRIMARY. Other strokes, such as Left, fetch nothing. A
            // test that assigns its own onPost loses this and has to report the fetch itself.
            if (fetchOnPaste && (stroke.endsWith(QLatin1String("+v")) || stroke == QLatin1String("Shift+Insert")))
                (stroke == QLatin1String("Shift+Insert") ? primary : clipboard).fetchedBy(windows.front->window);
        };
    }

    std::optional<InsertionTarget> target() { return InsertionTarget::current(windows); }

    // The returned reference stays empty until the service reports an outcome. The last parameter
    // has two levels: left out, the current front window becomes the target, while an empty inner
    // optional passes on that no target was recorded.
    std::optional<InsertionOutcome> &insert(const QString &text, int caretRewind = 0,
        InsertionMode mode = InsertionMode::paste, std::optional<std::optional<InsertionTarget>> given = std::nullopt)
    {
        auto &slot = outcomes.emplace_back();
        service.insert(
            text, caretRewind, mode, given ? *given : target(),
            [this] {
                log.record(QStringLiteral("hide"));
                if (onHide)
                    onHide();
            },
            [this, &slot](InsertionOutcome outcome) {
                slot = outcome;
                log.record(QStringLiteral("done"));
            });
        return slot;
    }

    ManualScheduler scheduler;
    CallLog log {&scheduler};
    FakeClipboardPort clipboard {&log};
    FakeClipboardPort primary {&log, QStringLiteral("primary")};
    PasteboardBorrower borrower {clipboard};
    PasteboardBorrower primaryBorrower {primary};
    FakeKeystrokeSink sink {&log};
    FakeFrontWindowProvider windows {&log};
    bool trusted = true;
    bool fetchOnPaste = true;
    std::function<void()> onHide;
    InsertionSettings settings;
    // A list keeps its elements in place as it grows, so references from earlier inserts stay
    // valid when a test starts another. It is declared before the service and thus destroyed after
    // it, because the done callbacks write into these slots.
    std::list<std::optional<InsertionOutcome>> outcomes;
    SnippetInsertionService service {SnippetInsertionService::Dependencies {
        [this] { return settings; },
        &borrower,
        &primaryBorrower,
        KeystrokePoster::live(sink),
        [this] { return trusted; },
        &windows,
        &scheduler,
    }};
};

TEST_F(SnippetInsertionServiceTest, CopyOnlyWritesPlainTextAloneThenHides)
{
    const auto &outcome = insert(QStringLiteral("hi"), 0, InsertionMode::copyOnly);
    EXPECT_EQ(outcome, InsertionOutcome::copied);
    EXPECT_EQ(log.entries(), (QStringList {"@0 clipboard.write text/plain", "@0 hide", "@0 done"}));
    EXPECT_EQ(clipboard.data(ClipboardPort::plainTextType), "hi");
    EXPECT_EQ(clipboard.reads, 0) << "the user's clipboard is not saved";

    // Without trust a paste request falls back to copying and says so through its own outcome. It
    // finishes within the call and leaves no timer behind.
    trusted = false;
    EXPECT_EQ(insert(QStringLiteral("hi")), InsertionOutcome::copiedNeedsAccess);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SnippetInsertionServiceTest, PastesRewindsTheCaretAndRestoresTheUsersClipboard)
{
    const auto &outcome = insert(QStringLiteral("héllo wörld"), 2);
    scheduler.advance(2000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    // The keystroke goes out at 60 and the caret moves 80 ms later, at 140, with one Left per step
    // of the rewind. The default restore delay of 150 ms counts from there, which gives 290.
    // Without a rewind it counts from the paste and gives 210.
    EXPECT_EQ(log.entries(),
        (QStringList {
            "@0 hide",
            "@60 clipboard.write " + ourTypes,
            "@60 Ctrl+v",
            "@140 Left",
            "@140 Left",
            "@290 clipboard.write text/plain,application/x-quorvelle-test",
            "@290 done",
        }));
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(SnippetInsertionServiceTest, OurWriteCarriesTheMarkersOnlyWhilePreserving)
{
    QByteArray marker, hint;
    // The markers are read at the moment of the keystroke, because the restore removes them again.
    // This handler also replaces the simulated fetch, so the first insert runs into the limit of
    // the fetch wait, which still ends within the 2000 ms.
    sink.onPost = [&](const QString &) {
        marker = clipboard.data(SnippetInsertionService::transientPasteboardType);
        hint = clipboard.data(SnippetInsertionService::passwordManagerHintType);
    };
    insert(QStringLiteral("x"));
    scheduler.advance(2000ms);
    EXPECT_EQ(hint, "secret");

    settings.preserveClipboard = false;
    log.clear();
    const auto &outcome = insert(QStringLiteral("kept"));
    scheduler.advance(2000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    // With preserving off there is nothing to give back: the write carries plain text alone and
    // the request is done at the keystroke, with no later restore.
    EXPECT_EQ(
        log.entries(), (QStringList {"@2000 hide", "@2060 clipboard.write text/plain", "@2060 Ctrl+v", "@2060 done"}));
    EXPECT_EQ(clipboard.text(), QStringLiteral("kept"));
}

TEST_F(SnippetInsertionServiceTest, TheRestoreWaitsForTheTargetToFetchOurText)
{
    // A clipboard manager reads every new clipboard at once: its fetch is not the target's.
    const quint64 clipboardManager = 99;
    sink.onPost = [&](const QString &) { clipboard.fetchedBy(clipboardManager); };
    const auto &late = insert(QStringLiteral("a"));
    scheduler.advance(400ms);
    // The paste at 60 makes the restore due at 210, but at that time only window 99 has read the
    // text. The target's fetch at 400 is noticed by the check at 410.
    clipboard.fetchedBy(7);
    scheduler.advance(1000ms);
    EXPECT_EQ(late, InsertionOutcome::pasted);
    EXPECT_TRUE(log.entries().contains("@410 clipboard.write text/plain,application/x-quorvelle-test"))
        << log.entries().join(QLatin1Char('\n')).toStdString();

    log.clear();
    // This insert starts at 1400, pastes at 1460 and is due at 1610. The target never fetches, so
    // the wait ends one second later, at 2610.
    const auto &never = insert(QStringLiteral("b"));
    scheduler.advance(3000ms);
    EXPECT_EQ(never, InsertionOutcome::pasted);
    EXPECT_TRUE(log.entries().contains("@2610 clipboard.write text/plain,application/x-quorvelle-test"))
        << "at most one second after the restore delay: " << log.entries().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SnippetInsertionServiceTest, TheFocusIsHandedBackOnlyWhenItFellToTheRoot)
{
    struct Row
    {
        const char *name;
        // Runs inside the hide callback, before the service looks at where the focus went.
        std::function<void(SnippetInsertionServiceTest &)> onHide;
        InsertionOutcome outcome;
        // The window expected in front at the end. For a stop it is the window the user moved to,
        // which must not lose the focus again.
        quint64 frontAfter;
        bool handedBack;
    };
    const Row rows[] = {
        {"the target still in front", {}, InsertionOutcome::pasted, 7, false},
        {"another window activated after the panel showed",
            [](SnippetInsertionServiceTest &t) { t.windows.front = FakeFrontWindowProvider::window(8, 1); },
            InsertionOutcome::stopped, 8, false},
        {"the focus fell to the root", [](SnippetInsertionServiceTest &t) { t.windows.focusFallsToRoot(); },
            InsertionOutcome::pasted, 7, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        clipboard.userCopies(userContents());
        sink.strokes.clear();
        log.clear();
        onHide = [&] {
            if (row.onHide)
                row.onHide(*this);
        };
        const auto &outcome = insert(QStringLiteral("x"));
        scheduler.advance(2000ms);
        EXPECT_EQ(outcome, row.outcome);
        // The clock has moved 2000 ms since the insert, so subtracting them gives its start. The
        // focus must therefore be handed back in the same tick as the hide, well before the paste.
        EXPECT_EQ(
            log.entries().contains(QStringLiteral("@%1 restoreFocus 7").arg(scheduler.monotonicMilliseconds() - 2000)),
            row.handedBack)
            << log.entries().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(windows.front);
        EXPECT_EQ(windows.front->window, row.frontAfter);
        EXPECT_EQ(sink.strokes.isEmpty(), row.outcome == InsertionOutcome::stopped);
    }
}

TEST_F(SnippetInsertionServiceTest, TheRestoreWaitsWhileTheTargetAsksInADialog)
{
    // The terminal reads our text, then asks in a window of its own; once confirmed it either reads
    // our text again or puts the confirmed text on the clipboard itself and pastes it from there.
    const FrontWindow dialog = FakeFrontWindowProvider::window(8, 4242);
    // The first fetch alone would normally allow the restore. The dialog has another window but
    // the same process as the target, and that is what keeps the restore waiting.
    sink.onPost = [&](const QString &) {
        clipboard.fetchedBy(7);
        windows.front = dialog;
    };
    struct Row
    {
        const char *name;
        std::function<void(SnippetInsertionServiceTest &)> confirm;
        // True when the terminal itself puts the confirmed text on the clipboard, so no second
        // fetch of our text is needed once the dialog has closed.
        bool restoredAtOnce;
    };
    const Row rows[] = {
        {"reads it again", [](SnippetInsertionServiceTest &t) { t.clipboard.fetchedBy(7); }, false},
        {"copies it itself",
            [](SnippetInsertionServiceTest &t) {
                t.clipboard.userCopiesText(QStringLiteral("one\ntwo"));
                // The target's window owns the new contents, so the change counts as part of the
                // paste and the user's clipboard is still restored. A copy from elsewhere would be
                // left alone.
                t.clipboard.ownerWindow = 7;
            },
            true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        const auto &confirmed = insert(QStringLiteral("one\ntwo"));
        scheduler.advance(10000ms);
        EXPECT_FALSE(confirmed.has_value()) << "still asking";
        EXPECT_EQ(clipboard.text(), QStringLiteral("one\ntwo"));
        // A terminal that copies the text itself does so while its dialog is still in front, so
        // this row confirms before the focus goes back. The other row confirms after it, to show
        // that closing the dialog is not enough.
        if (row.restoredAtOnce)
            row.confirm(*this);
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        scheduler.advance(500ms);
        if (!row.restoredAtOnce) {
            EXPECT_FALSE(confirmed.has_value()) << "closed, but our text not fetched again yet";
            row.confirm(*this);
            scheduler.advance(100ms);
        }
        EXPECT_EQ(confirmed, InsertionOutcome::pasted);
        EXPECT_EQ(clipboard.formats(), userContents());
    }

    // A dialog left open: the user's clipboard comes back after 30 s all the same.
    log.clear();
    const qint64 start = scheduler.monotonicMilliseconds();
    const auto &abandoned = insert(QStringLiteral("three\nfour"));
    // The limit of 30 s counts from the restore time, 60 + 150 = 210 ms after the start, and so
    // ends at 30210. At 29000 the request is still open, and at 31000 it is done.
    scheduler.advance(29000ms);
    EXPECT_FALSE(abandoned.has_value());
    scheduler.advance(2000ms);
    EXPECT_EQ(abandoned, InsertionOutcome::pasted);
    EXPECT_EQ(clipboard.formats(), userContents());
    EXPECT_TRUE(log.entries().contains(
        QStringLiteral("@%1 clipboard.write text/plain,application/x-quorvelle-test").arg(start + 60 + 150 + 30000)))
        << log.entries().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SnippetInsertionServiceTest, TheRestoreDelayIsClampedToTheSettingsRange)
{
    struct Row
    {
        int stored;
        int restoredAt;
    };
    // The expected time is the 60 ms wait plus the delay held between 50 and 2000 ms: -100 and 0
    // both become 50 and give 110, 300 stays and gives 360, and 5000 becomes 2000 and gives 2060.
    for (const Row row : {Row {-100, 110}, Row {0, 110}, Row {300, 360}, Row {5000, 2060}}) {
        SCOPED_TRACE(row.stored);
        settings.restoreDelayMilliseconds = row.stored;
        log.clear();
        const qint64 start = scheduler.monotonicMilliseconds();
        insert(QStringLiteral("x"));
        scheduler.advance(5000ms);
        EXPECT_TRUE(log.entries().contains(
            QStringLiteral("@%1 clipboard.write text/plain,application/x-quorvelle-test").arg(start + row.restoredAt)))
            << log.entries().join(QLatin1Char('\n')).toStdString();
    }
}

// One thing that can happen while a request is waiting and must stop it. The same rows are used
// before and after the clipboard is saved, so a new condition added here is checked at both
// points.
struct StopRow
{
    const char *name;
    std::function<void(SnippetInsertionServiceTest &)> during;
};

const QList<StopRow> &stopRows()
{
    static const QList<StopRow> rows {
        {"focus moved to another window",
            [](SnippetInsertionServiceTest &t) { t.windows.front = FakeFrontWindowProvider::window(8, 4242); }},
        {"focus moved inside the application", [](SnippetInsertionServiceTest &t) { t.windows.front->focus = 9; }},
        {"another application in front",
            [](SnippetInsertionServiceTest &t) { t.windows.front = FakeFrontWindowProvider::window(7, 1); }},
        {"nothing in front", [](SnippetInsertionServiceTest &t) { t.windows.front.reset(); }},
        {"the user copied", [](SnippetInsertionServiceTest &t) { t.clipboard.userCopiesText(QStringLiteral("mine")); }},
        {"direct paste became unavailable", [](SnippetInsertionServiceTest &t) { t.trusted = false; }},
    };
    return rows;
}

TEST_F(SnippetInsertionServiceTest, EachStopConditionLeavesTheTargetAndClipboardUntouched)
{
    for (const StopRow &row : stopRows()) {
        SCOPED_TRACE(row.name);
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        clipboard.userCopies(userContents());
        trusted = true;
        const auto &outcome = insert(QStringLiteral("x"));
        // Stops halfway through the 60 ms wait. Clearing the log then drops the hide entry, which
        // leaves "done" as the single entry a stopped request may add.
        scheduler.advance(30ms);
        log.clear();
        row.during(*this);
        // Taken after the change, because the row in which the user copies alters the clipboard
        // itself and that copy is what must survive.
        const QList<ClipboardFormat> before = clipboard.formats();
        scheduler.advance(2000ms);
        EXPECT_EQ(outcome, InsertionOutcome::stopped);
        ASSERT_EQ(log.entries().size(), 1) << log.entries().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.entries().first().endsWith(QLatin1String(" done")));
        EXPECT_EQ(clipboard.formats(), before);
    }
}

// Saving the user's clipboard can wait up to its bound for a slow owner: every check is made
// again after it, and a stop then still writes nothing and posts no key.
TEST_F(SnippetInsertionServiceTest, EachStopConditionIsCheckedAgainAfterTheClipboardWasSaved)
{
    for (const StopRow &row : stopRows()) {
        SCOPED_TRACE(row.name);
        windows.front = FakeFrontWindowProvider::window(7, 4242);
        clipboard.userCopies(userContents());
        trusted = true;
        // Holding the reads stops the request between its first checks and the write: at 100 ms
        // the 60 ms wait is over and one read is pending. The change then happens before the
        // answer is given.
        clipboard.holdReads = true;
        const auto &outcome = insert(QStringLiteral("x"));
        scheduler.advance(100ms);
        ASSERT_EQ(clipboard.pendingReads(), 1);
        EXPECT_EQ(clipboard.readTimeouts.last(), PasteboardSnapshot::readTimeout);
        log.clear();
        row.during(*this);
        const QList<ClipboardFormat> before = clipboard.formats();
        clipboard.answerReads();
        clipboard.holdReads = false;
        scheduler.advance(2000ms);
        EXPECT_EQ(outcome, InsertionOutcome::stopped);
        ASSERT_EQ(log.entries().size(), 1) << log.entries().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(clipboard.formats(), before);
    }
}

// A clipboard whose owner did not answer in time: the paste goes on and nothing is written back
// afterwards (a restore of nothing would empty the clipboard).
TEST_F(SnippetInsertionServiceTest, AClipboardThatCouldNotBeSavedIsPastedOverAndNotRestored)
{
    clipboard.holdReads = true;
    const auto &outcome = insert(QStringLiteral("snippet"));
    scheduler.advance(100ms);
    EXPECT_FALSE(outcome);
    // False answers the pending read as failed, so there is no snapshot to restore from.
    clipboard.answerReads(false);
    scheduler.advance(3000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    EXPECT_TRUE(log.entries().join(QLatin1Char('\n')).contains(QLatin1String("Ctrl+v")))
        << log.entries().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clipboard.text(), QStringLiteral("snippet"));
    // The user had two formats. Three are the snippet and its two markers, which stay because no
    // restore follows.
    EXPECT_EQ(clipboard.formats().size(), 3) << "our write, never an empty clipboard";
}

TEST_F(SnippetInsertionServiceTest, ANewerRequestStopsTheOlderOne)
{
    const auto &first = insert(QStringLiteral("first"));
    // The first request is still in its 60 ms wait, so it has written nothing when the second
    // replaces it. A single Ctrl+v and the user's own formats at the end show that it left no
    // trace.
    scheduler.advance(20ms);
    const auto &second = insert(QStringLiteral("second"));
    scheduler.advance(2000ms);
    EXPECT_EQ(first, InsertionOutcome::stopped);
    EXPECT_EQ(second, InsertionOutcome::pasted);
    EXPECT_EQ(sink.strokes, QStringList {"Ctrl+v"});
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(SnippetInsertionServiceTest, ARequestPassesTheClipboardCheckWhenOnlyOurRestoreChangedIt)
{
    const auto &first = insert(QStringLiteral("first"));
    scheduler.advance(250ms); // first pasted at 60, restores at 210 + poll
    EXPECT_EQ(first, InsertionOutcome::pasted);
    fetchOnPaste = false;
    const auto &slow = insert(QStringLiteral("slow"));
    fetchOnPaste = true;
    scheduler.advance(2000ms);
    EXPECT_EQ(slow, InsertionOutcome::pasted);

    // Now the restore of an earlier paste lands inside the 60 ms wait of a newer request.
    settings.restoreDelayMilliseconds = 50;
    fetchOnPaste = true;
    const auto &a = insert(QStringLiteral("a"));
    scheduler.advance(100ms); // pasted at 60, restore due at 110
    // Starts 100 ms after the request before it, whose restore is due 10 ms later. The clipboard
    // therefore changes during this wait, but through our own restore, which must not be taken for
    // a copy by the user.
    const auto &b = insert(QStringLiteral("b"));
    scheduler.advance(2000ms);
    EXPECT_EQ(a, InsertionOutcome::pasted);
    EXPECT_EQ(b, InsertionOutcome::pasted);
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(SnippetInsertionServiceTest, NoCaretRewindWhenTheClipboardChangedAfterThePaste)
{
    const auto &outcome = insert(QStringLiteral("abc"), 5);
    scheduler.advance(100ms);
    // Falls between the paste at 60 and the caret move at 140. The changed clipboard cancels both
    // the five Left strokes and the restore, so "mine" stays, while the outcome is still pasted
    // because the text had already gone out.
    clipboard.userCopiesText(QStringLiteral("mine"));
    scheduler.advance(2000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    EXPECT_EQ(sink.strokes, QStringList {"Ctrl+v"});
    EXPECT_EQ(clipboard.text(), QStringLiteral("mine"));
}

TEST_F(SnippetInsertionServiceTest, AKeystrokeThatCannotBePostedStopsAndGivesTheClipboardBack)
{
    // Makes the paste keystroke fail after the snippet was written. The restore then happens at
    // once, within the same 60 ms, as no target is going to fetch the text.
    sink.failingKeycodes.insert(55);
    const auto &outcome = insert(QStringLiteral("x"));
    scheduler.advance(60ms);
    EXPECT_EQ(outcome, InsertionOutcome::stopped);
    EXPECT_EQ(clipboard.formats(), userContents());
}

TEST_F(SnippetInsertionServiceTest, TerminalsGetTheirOwnPasteKeys)
{
    windows.front = FakeFrontWindowProvider::window(7, 4242, QStringLiteral("Xfce4-terminal"));
    insert(QStringLiteral("ls"));
    scheduler.advance(2000ms);

    windows.front = FakeFrontWindowProvider::window(7, 4242, QStringLiteral("XTerm"));
    // XTerm pastes from PRIMARY, so the user's selection there is borrowed and given back just
    // like the clipboard. Both are written before the keystroke and restored 150 ms after it.
    primary.userCopiesText(QStringLiteral("selected"));
    log.clear();
    const auto &outcome = insert(QStringLiteral("pwd"));
    scheduler.advance(2000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
    EXPECT_EQ(sink.strokes, (QStringList {"Ctrl+Shift+v", "Shift+Insert"}));
    EXPECT_EQ(log.entries(),
        (QStringList {
            "@2000 hide",
            "@2060 clipboard.write " + ourTypes,
            "@2060 primary.write " + ourTypes,
            "@2060 Shift+Insert",
            "@2210 clipboard.write text/plain,application/x-quorvelle-test",
            "@2210 primary.write text/plain",
            "@2210 done",
        }));
    EXPECT_EQ(primary.text(), QStringLiteral("selected"));
}

TEST_F(SnippetInsertionServiceTest, ATestRunWithoutARecordedTargetSkipsTheTargetCheck)
{
    // The empty optional fills the outer level of the parameter, so the helper passes on "no
    // target" instead of looking up the front window.
    const auto &outcome = insert(QStringLiteral("x"), 0, InsertionMode::paste, std::optional<InsertionTarget>());
    scheduler.advance(2000ms);
    EXPECT_EQ(outcome, InsertionOutcome::pasted);
}

} // namespace
