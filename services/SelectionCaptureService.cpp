/*
 * Gets the text selected in the front application, from PRIMARY when that process owns it, else by
 * posting a copy keystroke and watching the clipboard's change count. One shared Capture travels
 * through the callbacks from capture() to finish(), which frees the service before it reports. On
 * the way, the source is verified again after waits in which the user could have changed windows.
 * A copy that misses its timeout leaves a late watch behind, which holds the borrow until it ends.
 */
#include "services/SelectionCaptureService.h"

#include "kit/Clock.h"
#include "kit/Logging.h"
#include "kit/Unicode.h"
#include "platform/ClipboardPort.h"
#include "platform/InputActivity.h"
#include "platform/SelectionSource.h"
#include "platform/TerminalClasses.h"
#include "services/PasteboardBorrower.h"

// State of one request, kept alive by the callbacks that hold it. `token` names the borrow to give
// back; `start` and `t0` are the change count and monotonic time just before the copy keystroke.
struct SelectionCaptureService::Capture
{
    std::optional<FrontWindow> front;
    PasteStyle style = PasteStyle::standard;
    Completion done;
    qint64 token = 0;
    qint64 start = 0;
    qint64 t0 = 0;
};

SelectionCaptureService::SelectionCaptureService(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    Q_ASSERT(m_deps.borrower && m_deps.windows && m_deps.selection && m_deps.input && m_deps.scheduler);
}

// Judges whole code points, not UTF-16 units, and stops at the first that is not white space. A
// NUL and a space yield none; "a" followed by a NUL comes back with the NUL still in it.
std::optional<QString> SelectionCaptureService::usableText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString stripped = Unicode::removingNul(*text);
    for (const char32_t scalar : stripped.toUcs4()) {
        if (!Unicode::isWhiteSpace(scalar))
            return text;
    }
    return std::nullopt;
}

std::optional<qint64> SelectionCaptureService::frontPid() const
{
    const std::optional<FrontWindow> front = m_deps.windows->current();
    return front ? front->pid : std::nullopt;
}

// Compares processes, not windows: another window of the same application passes, and a capture
// that began without a known pid passes while the front one is still unknown.
std::optional<CaptureError> SelectionCaptureService::verifySource(const Capture &capture) const
{
    if (!m_deps.isTrusted())
        return CaptureError::accessibilityNotGranted;
    const std::optional<qint64> pid = capture.front ? capture.front->pid : std::nullopt;
    if (frontPid() != pid)
        return CaptureError::sourceChanged;
    return std::nullopt;
}

void SelectionCaptureService::capture(Completion done)
{
    if (!m_deps.isTrusted()) {
        done(unexpected(CaptureError::accessibilityNotGranted));
        return;
    }
    if (m_isCapturing) {
        done(unexpected(CaptureError::captureInProgress));
        return;
    }
    m_isCapturing = true;
    auto capture = std::make_shared<Capture>();
    capture->done = std::move(done);
    capture->front = m_deps.windows->current();
    // One of our own windows in front (the library, a field of ours owning PRIMARY): there is no
    // other application's selection to take, and a copy keystroke would copy our own text.
    if (capture->front && capture->front->pid == m_deps.ownPid)
        return finish(capture, unexpected(CaptureError::nothingSelected));
    if (capture->front)
        capture->style = TerminalClasses::pasteStyle(capture->front->wmInstance, capture->front->wmClass);

    // PRIMARY can be stale, and its owner is often a hidden window of the client: it counts only
    // when the front application's process owns it.
    const std::optional<qint64> pid = capture->front ? capture->front->pid : std::nullopt;
    if (!pid || m_deps.selection->ownerPid() != pid)
        return copyUnlessPrimaryOnly(capture);
    m_deps.selection->readText(std::chrono::milliseconds(selectionReadTimeoutMilliseconds),
        [this, capture](const std::optional<QString> &text) {
            const std::optional<QString> selected = usableText(text);
            if (!selected)
                return copyUnlessPrimaryOnly(capture);
            if (auto error = verifySource(*capture))
                return finish(capture, unexpected(*error));
            finish(capture, Result {*selected, {}, {}});
        });
}

void SelectionCaptureService::copyUnlessPrimaryOnly(const std::shared_ptr<Capture> &capture)
{
    // xterm and urxvt have no copy keystroke (Ctrl+Shift+C interrupts there): PRIMARY is all.
    if (capture->style == PasteStyle::primarySelection)
        return finish(capture, unexpected(CaptureError::nothingSelected));
    qCInfo(lcCapture) << "No selection of the front application on PRIMARY; asking it to copy";
    waitForKeyRelease(capture, keyReleaseWaits);
}

void SelectionCaptureService::finish(const std::shared_ptr<Capture> &capture, Expected<Result, CaptureError> result)
{
    // Cleared before the callback runs, so `done` may start the next capture at once instead of
    // getting captureInProgress.
    m_isCapturing = false;
    if (result && capture->front) {
        result->sourceName = capture->front->name.isEmpty() ? std::nullopt : std::optional(capture->front->name);
        result->sourceBundleId
            = capture->front->desktopId.isEmpty() ? std::nullopt : std::optional(capture->front->desktopId);
    }
    capture->done(std::move(result));
}

void SelectionCaptureService::waitForKeyRelease(const std::shared_ptr<Capture> &capture, int waitsLeft)
{
    // The hot key's own letter still held keeps its passive grab active, and the copy would go
    // nowhere: wait until no key at all is down, for a bounded time.
    if (waitsLeft > 0 && m_deps.input->anyKeyDown()) {
        m_deps.scheduler->after(
            std::chrono::milliseconds(pollMilliseconds),
            [this, capture, waitsLeft] { waitForKeyRelease(capture, waitsLeft - 1); }, this);
        return;
    }
    // Reached with all keys up or after 30 waits of 10 ms, about 300 ms; then the copy is tried
    // even with a key still down.
    copyAndWait(capture);
}

void SelectionCaptureService::copyAndWait(const std::shared_ptr<Capture> &capture)
{
    if (auto error = verifySource(*capture))
        return finish(capture, unexpected(*error));
    m_deps.borrower->borrow([this, capture](qint64 token) {
        capture->token = token;
        postCopy(capture);
    });
}

void SelectionCaptureService::postCopy(const std::shared_ptr<Capture> &capture)
{
    // Saving the user's clipboard can have waited for its owner.
    if (auto error = verifySource(*capture)) {
        m_deps.borrower->restore(capture->token);
        return finish(capture, unexpected(*error));
    }
    PasteboardBorrower &borrower = *m_deps.borrower;
    // Both baselines must precede the keystroke: a fast copy already counted into `start` would
    // never show up as a change, and input before `t0` is not held against this copy.
    capture->start = borrower.pasteboard().changeCount();
    capture->t0 = m_deps.scheduler->clock().monotonicMilliseconds();
    if (!m_deps.keystrokes.copy(capture->style)) {
        qCWarning(lcCapture) << "The copy keystroke could not be posted";
        borrower.restore(capture->token);
        return finish(capture, unexpected(CaptureError::nothingSelected));
    }
    waitForPasteboardChange(
        capture->start, m_deps.copyTimeout, [] { return false; },
        [this, capture](bool changed) {
            if (!changed) {
                // The borrow stays open: the watch restores it later, in case the copy is only
                // slow. It is set up before finish(), whose callback may start another capture.
                startLateCopyWatch(capture->token, capture->start, capture->t0);
                return finish(capture, unexpected(CaptureError::nothingSelected));
            }
            readCopiedText(capture, false);
        });
}

void SelectionCaptureService::readCopiedText(const std::shared_ptr<Capture> &capture, bool secondRead)
{
    m_deps.borrower->pasteboard().readText(PasteboardSnapshot::readTimeout,
        [this, capture, secondRead](const std::optional<QString> &copied) { useCopiedText(capture, copied, secondRead); });
}

void SelectionCaptureService::useCopiedText(
    const std::shared_ptr<Capture> &capture, const std::optional<QString> &copied, bool secondRead)
{
    PasteboardBorrower &borrower = *m_deps.borrower;
    // A read that gives nothing is repeated once, 30 ms later; `secondRead` keeps it from going
    // round again.
    if (!copied && !secondRead) {
        m_deps.scheduler->after(
            std::chrono::milliseconds(emptyCopyRereadMilliseconds), [this, capture] { readCopiedText(capture, true); },
            this);
        return;
    }
    // A newer borrow has taken over, so this token is no longer the one to restore.
    if (capture->token != borrower.latestBorrow())
        return finish(capture, unexpected(CaptureError::sourceChanged));
    if (m_deps.input->hadUserInputSince(capture->t0)) {
        // The user's own copy (or click) wins: what is on the clipboard now stays.
        borrower.restore(capture->token);
        return finish(capture, unexpected(CaptureError::sourceChanged));
    }
    // The application's copy moved the change count. Recording it as ours comes first, since the
    // restore leaves alone a clipboard whose count it does not expect.
    borrower.recordOwnWrite(capture->token);
    borrower.restore(capture->token);
    // Checked only after the restore, so the user's clipboard comes back even when the text is
    // dropped.
    if (auto error = verifySource(*capture))
        return finish(capture, unexpected(*error));
    if (const std::optional<QString> text = usableText(copied))
        return finish(capture, Result {*text, {}, {}});
    finish(capture, unexpected(CaptureError::nothingSelected));
}

// Polls every 10 ms and calls `done` once, with true for a change and false for a timeout or a
// cancel. The first look is made at once, so `done` can run before this returns.
void SelectionCaptureService::waitForPasteboardChange(
    qint64 start, int timeout, std::function<bool()> cancelled, std::function<void(bool)> done)
{
    const qint64 deadline = m_deps.scheduler->clock().monotonicMilliseconds() + timeout;
    // The function refers to itself only weakly, or it would keep itself alive for good; the
    // pending timer holds the strong reference that carries it to the next look.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, start, deadline, cancelled, done, weakStep = std::weak_ptr(step)] {
        if (cancelled())
            return done(false);
        const bool changed = m_deps.borrower->pasteboard().changeCount() != start;
        if (changed || m_deps.scheduler->clock().monotonicMilliseconds() >= deadline)
            return done(changed);
        if (auto next = weakStep.lock())
            m_deps.scheduler->after(
                std::chrono::milliseconds(pollMilliseconds), [next] { (*next)(); }, this);
    };
    (*step)();
}

// Goes on polling from the same `start` after the capture has failed: with the defaults, 500 ms
// and then 3000 ms, a copy is noticed up to about 3.5 s after the keystroke.
void SelectionCaptureService::startLateCopyWatch(qint64 token, qint64 start, qint64 t0)
{
    // At most one watch: an older one ends as if nothing had changed, restoring its token.
    if (m_watch.running)
        endLateCopyWatch(false);
    const quint64 generation = ++m_watch.generation;
    m_watch = LateCopyWatch {generation, token, t0, true};
    waitForPasteboardChange(
        start, m_deps.lateCopyWindow, [this, generation] { return m_watch.generation != generation; },
        [this, generation](bool changed) {
            if (m_watch.generation == generation && m_watch.running)
                endLateCopyWatch(changed);
        });
}

void SelectionCaptureService::endLateCopyWatch(bool changed)
{
    m_watch.running = false;
    // A polling step still pending finds itself cancelled at its next look, and its callback then
    // does nothing.
    ++m_watch.generation;
    PasteboardBorrower &borrower = *m_deps.borrower;
    // A copy that arrives late is replaced by the user's clipboard; its text is never used.
    if (changed && !m_deps.input->hadUserInputSince(m_watch.t0) && m_watch.token == borrower.latestBorrow())
        borrower.recordOwnWrite(m_watch.token);
    borrower.restore(m_watch.token);
}
