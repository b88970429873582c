/*
 * Tests clipboard and selection reads, pastes and captures against owners that hang, answer late
 * or are GTK 3 programs. The owners run as separate processes, so the data really has to come from
 * another X client, and a test goes on only once its process says it is ready. Reads deliver their
 * result through a callback; a helper runs the event loop until it comes, and a 10 ms timer on the
 * same loop records whether the main thread ever stood still. The fixture's clipboard, desktop,
 * window and paste objects are shared by the steps of a test.
 */
#include "tests/services/X11Fixture.h"

#include "services/SelectionCaptureService.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

QString slowOwnerProgram()
{
    // With the variable unset the path would begin at /tests, so it has to name the build tree.
    return qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/programs/quorvelle-slow-owner");
}

// The longest time the main thread went without running a 10 ms timer, while it was watched.
class StallWatch
{
public:
    StallWatch()
    {
        // A precise timer aims at millisecond accuracy, so a long gap points to a busy thread and
        // not to a loosely timed tick.
        m_timer.setTimerType(Qt::PreciseTimer);
        // The lambda keeps `this`; the connection ends with the timer, which is a member, so it
        // cannot outlive the object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start(10);
    }
    qint64 longest()
    {
        // Counts the time since the last tick as well, or a stall that lasts right up to this call
        // would be missed.
        tick();
        return m_longest;
    }

private:
    // restart() returns the milliseconds since the previous tick and begins the next gap. Gaps of
    // 10, 10 and 140 leave 140, which breaks the tests' limit of 100.
    void tick() { m_longest = std::max(m_longest, m_clock.restart()); }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

bool hasOwner(quint32 selection)
{
    xcb_connection_t *c = X11Session::connection();
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    // XCB_NONE as owner means that no client holds the selection. A failed request, with a null
    // reply, counts as no owner too.
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

class ClipboardOwnerX11Test : public X11Fixture
{
protected:
    // Runs the event loop until the callback delivers, for 10 s at most. Where T is itself an
    // optional there are two levels: an empty outer one means that no callback came, an empty
    // inner one that the read ended without a result.
    template <typename T> static std::optional<T> await(std::function<void(std::function<void(T)>)> read)
    {
        std::optional<T> result;
        read([&](T value) { result = std::move(value); });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result;
    }
};

struct OwnerCase
{
    const char *name;
    QStringList arguments;
};

const OwnerCase ownerCases[] {
    {"never answers", {QStringLiteral("--never")}},
    {"answers after 2 s", {QStringLiteral("--delay-ms"), QStringLiteral("2000")}},
};

// The reads give up at their bound as "could not be read", and the main thread keeps running.
TEST_F(ClipboardOwnerX11Test, ReadsOfASlowOrHungOwnerEndAtTheirBound)
{
    for (const OwnerCase &owner : ownerCases) {
        SCOPED_TRACE(owner.name);
        TargetProcess process(slowOwnerProgram(), owner.arguments);
        ASSERT_TRUE(process.waitReady());
        // Starts after the owner is ready, so the time its launch takes is not counted as a stall.
        StallWatch stalls;
        QElapsedTimer clock;
        clock.start();
        const auto contents = await<std::optional<ClipboardContents>>(
            [this](auto done) { clipboard.read(PasteboardSnapshot::readTimeout, done); });
        ASSERT_TRUE(contents.has_value()) << "the read ends";
        EXPECT_FALSE(*contents) << "counts as could not be read";
        // An earlier end would mean that the read failed for some other reason than the owner's
        // silence. The owner that answers after 2 s must fail too, so the bound has to be shorter
        // than that.
        EXPECT_GE(clock.elapsed(), PasteboardSnapshot::readTimeout.count());

        const auto selected = await<std::optional<QString>>([this](auto done) {
            desktop.selection.readText(
                std::chrono::milliseconds(SelectionCaptureService::selectionReadTimeoutMilliseconds), done);
        });
        ASSERT_TRUE(selected.has_value());
        EXPECT_FALSE(*selected);
        // Covers both reads, as the watch has been running since before the first.
        EXPECT_LT(stalls.longest(), 100);
    }

    // Given long enough, the slow owner's answer is taken.
    TargetProcess slow(slowOwnerProgram(), {QStringLiteral("--delay-ms"), QStringLiteral("2000")});
    ASSERT_TRUE(slow.waitReady());
    // 4 s is longer than the owner's 2 s delay and shorter than the 10 s that await allows.
    const auto text = await<std::optional<QString>>([this](auto done) { clipboard.readText(4s, done); });
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QStringLiteral("owner's text"));
}

// A paste while the clipboard's owner hangs goes on after the bounded wait; the hot key pressed
// meanwhile is answered, and the clipboard is never left empty.
TEST_F(ClipboardOwnerX11Test, APasteGoesOnPastAHungOwnerAndTheHotKeyStillAnswers)
{
    constexpr quint32 keySpace = 49, optionMask = 0x800, controlMask = 0x1000;
    constexpr quint8 xAltL = 64, xSuperL = 133, xSpace = 65;
    std::optional<qint64> hotkeyAt;
    QElapsedTimer clock;
    // The time is taken from `clock`, which is started anew in each round, so it can be compared
    // with the end of the paste.
    desktop.hotkeys.setHandler([&](quint32) { hotkeyAt = clock.elapsed(); });
    ASSERT_EQ(desktop.hotkeys.grab(1, keySpace, optionMask | controlMask), 0);

    for (const OwnerCase &owner : ownerCases) {
        SCOPED_TRACE(owner.name);
        TargetProcess editor({});
        ASSERT_TRUE(editor.waitReady());
        ASSERT_TRUE(editor.activate());
        // Taken before the slow owner starts, so that its taking the clipboard is seen as a change
        // and cannot be missed.
        const qint64 seen = clipboard.changeCount();
        TargetProcess process(slowOwnerProgram(), owner.arguments);
        ASSERT_TRUE(process.waitReady());
        ASSERT_TRUE(waitForClipboardChange(clipboard, seen));

        hotkeyAt.reset();
        clock.start();
        StallWatch stalls;
        // The key presses are sent from the event loop 300 ms into the paste. If the paste blocked
        // the main thread, they would not even be sent until it was over.
        QTimer::singleShot(300, [&] {
            xcb_connection_t *c = X11Session::connection();
            for (quint8 code : {xAltL, xSuperL, xSpace})
                xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            for (quint8 code : {xSpace, xSuperL, xAltL})
                xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            // xcb buffers requests, and nothing here waits for a reply that would send them out.
            xcb_flush(c);
        });
        std::optional<qint64> pastedAt;
        std::optional<InsertionOutcome> outcome;
        service.insert(QStringLiteral("pasted past a hung owner"), 0, InsertionMode::paste,
            InsertionTarget::current(windows), {}, [&](InsertionOutcome o) {
                outcome = o;
                pastedAt = clock.elapsed();
            });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        EXPECT_EQ(outcome, InsertionOutcome::pasted);
        // The editor is another process, so its text may become known here only after the outcome
        // does.
        EXPECT_EVENTUALLY(editor.text == QStringLiteral("pasted past a hung owner"));
        ASSERT_TRUE(hotkeyAt) << "the hot key pressed during the paste was answered";
        EXPECT_LT(*hotkeyAt, *pastedAt) << "and before the paste ended";
        EXPECT_LT(stalls.longest(), 100);

        // Nothing could be saved, so nothing is written back: our text stays, never an empty clipboard.
        EXPECT_TRUE(hasOwner(X11Session::atom("CLIPBOARD")));
        const auto after = await<std::optional<QString>>([this](auto done) { clipboard.readText(1s, done); });
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(*after, QStringLiteral("pasted past a hung owner"));
    }
    // Gives up the combination before the local variables that the handler refers to are gone.
    desktop.hotkeys.ungrab(1);
}

// GTK 3 offers text/plain with CRLF line ends; UTF8_STRING has the LF the user typed.
TEST_F(ClipboardOwnerX11Test, TextFromAGtk3ClientKeepsItsLfLineEnds)
{
    const QString text = QStringLiteral("first line\nsecond line\nthird");
    TargetProcess gtk(QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/programs/gtk3_clipboard_owner.py"),
            text});
    ASSERT_TRUE(gtk.waitReady());

    const auto clipboardText = await<std::optional<QString>>([this](auto done) { clipboard.readText(1s, done); });
    ASSERT_TRUE(clipboardText.has_value());
    EXPECT_EQ(*clipboardText, text);
    // The same process also answers for the selection, which is read by a different route and must
    // give the same line ends.
    const auto selected = await<std::optional<QString>>([this](auto done) {
        desktop.selection.readText(
            std::chrono::milliseconds(SelectionCaptureService::selectionReadTimeoutMilliseconds), done);
    });
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(*selected, text);

    std::optional<PasteboardSnapshot> snapshot;
    // The callback passes an optional: an empty one leaves `snapshot` without a value, so a failed
    // capture ends in the timeout below.
    PasteboardSnapshot::capture(clipboard, [&](std::optional<PasteboardSnapshot> s) { snapshot = std::move(s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshot.has_value(); }, 10000));
    EXPECT_EQ(snapshot->plainText(), text) << "what a restore writes back";
}

// A capture from a GTK 3 window, whose PRIMARY selection its own process owns.
TEST_F(ClipboardOwnerX11Test, ACaptureFromAGtk3WindowHasLfLineEnds)
{
    const QString text = QStringLiteral("captured\nfrom GTK");
    TargetProcess gtk(QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/programs/gtk3_clipboard_owner.py"), text,
            QStringLiteral("--window")});
    ASSERT_TRUE(gtk.waitReady());
    // --sync makes xdotool return only once the window is active, so the keystrokes of the capture
    // go to it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(gtk.window)}),
        0);
    // The test's own view of the active window may lag behind the window manager. There may also
    // be no current window yet, so that is checked before its pid is read.
    ASSERT_EVENTUALLY(windows.current() && windows.current()->pid == gtk.pid);

    // The service is given pointers to the fixture's objects, which outlive this local variable.
    SelectionCaptureService capturer {SelectionCaptureService::Dependencies {
        &borrower,
        KeystrokePoster::live(sink),
        [this] { return trust.isTrusted(); },
        &windows,
        &desktop.selection,
        &desktop.input,
        &Scheduler::live(),
    }};
    std::optional<Expected<SelectionCaptureService::Result, CaptureError>> outcome;
    capturer.capture([&](Expected<SelectionCaptureService::Result, CaptureError> r) { outcome = std::move(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    // The message is built only when the check fails, so error() is read only when there is an
    // error.
    ASSERT_TRUE(*outcome) << "error " << int(outcome->error());
    EXPECT_EQ((*outcome)->text, text);
}

} // namespace
