#include "services/SnippetInsertionService.h"

#include "kit/Clock.h"
#include "kit/Logging.h"
#include "kit/TestRun.h"
#include "platform/ClipboardPort.h"
#include "platform/FrontWindowProvider.h"
#include "services/PasteboardBorrower.h"

#include <algorithm>

struct SnippetInsertionService::Request
{
    qint64 op = 0;
    QString text;
    int caretRewind = 0;
    std::optional<InsertionTarget> target;
    Completion done;
    qint64 c0 = 0;
    qint64 c1 = 0;
    bool preserve = false;
    qint64 token = 0;
    qint64 primaryToken = 0;
    bool usesPrimary = false;
    quint64 fetchesAtWrite = 0;

    qint64 fetchDeadline = 0;
    // While another window of the target's process is in front, bounded once from its first sight.
    bool dialogShowing = false;
    std::optional<qint64> dialogDeadline;

    quint64 targetWindow() const { return target && target->window ? *target->window : 0; }
};

SnippetInsertionService::SnippetInsertionService(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    Q_ASSERT(m_deps.borrower && m_deps.scheduler && m_deps.settings && m_deps.isTrusted);
}

int SnippetInsertionService::clampedRestoreDelay(int milliseconds)
{
    return std::clamp(milliseconds, minimumRestoreDelayMilliseconds, maximumRestoreDelayMilliseconds);
}

void SnippetInsertionService::insert(const QString &text, int caretRewind, InsertionMode mode,
    const std::optional<InsertionTarget> &target, std::function<void()> hidePanel, Completion done)
{
    const qint64 op = ++m_latestOperation;
    ClipboardPort &clipboard = m_deps.borrower->pasteboard();

    if (mode == InsertionMode::copyOnly || !m_deps.isTrusted()) {
        clipboard.write({{ClipboardPort::plainTextType, text.toUtf8()}});
        if (hidePanel)
            hidePanel();
        done(mode == InsertionMode::copyOnly ? InsertionOutcome::copied : InsertionOutcome::copiedNeedsAccess);
        return;
    }

    auto request = std::make_shared<Request>();
    request->op = op;
    request->text = text;
    request->caretRewind = caretRewind;
    request->target = target;
    request->done = std::move(done);
    request->c0 = clipboard.changeCount();
    if (hidePanel) {
        hidePanel();
        // Without a window manager to return it, the input focus can fall to the root window when
        // the popup closes: hand it back before the checks look at it. A focus that went to
        // another window stays there, and the target check stops the paste.
        if (target && target->window && m_deps.windows)
            m_deps.windows->restoreFocus(*target->window, target->field.value_or(0));
    }
    m_deps.scheduler->after(
        std::chrono::milliseconds(settleMilliseconds), [this, request] { checkAndPaste(request); }, this);
}

bool SnippetInsertionService::targetCheckPasses(const Request &request) const
{
    // A test run without a recorded target skips the check; a recorded target is always checked.
    if (!request.target)
        return TestRun::isRunningTests();
    return m_deps.windows && request.target->isCurrent(*m_deps.windows);
}

std::optional<const char *> SnippetInsertionService::stopReason(const Request &request, qint64 expectedCount) const
{
    if (request.op != m_latestOperation)
        return "a newer insertion started";
    if (!m_deps.isTrusted())
        return "direct paste became unavailable";
    if (!targetCheckPasses(request))
        return "the target is no longer in front";
    const PasteboardBorrower &borrower = *m_deps.borrower;
    const qint64 now = borrower.pasteboard().changeCount();
    const auto restoration = borrower.lastRestoration();
    const bool onlyOurRestore = restoration && restoration->before == expectedCount && restoration->after == now;
    if (now != expectedCount && !onlyOurRestore)
        return "the clipboard changed";
    return std::nullopt;
}

void SnippetInsertionService::checkAndPaste(const std::shared_ptr<Request> &request)
{
    if (const auto reason = stopReason(*request, request->c0)) {
        qCInfo(lcKeystrokes) << "Paste stopped:" << *reason;
        return request->done(InsertionOutcome::stopped);
    }
    // From here on only our own restore may move the clipboard.
    request->c0 = m_deps.borrower->pasteboard().changeCount();
    request->preserve = m_deps.settings().preserveClipboard;
    const PasteStyle style = request->target ? request->target->pasteStyle : PasteStyle::standard;
    request->usesPrimary = style == PasteStyle::primarySelection && m_deps.primaryBorrower;
    if (!request->preserve)
        return writeAndPaste(request);
    // Saving the user's clipboard waits for its owner (bounded): everything checked above is
    // checked again once it is saved.
    m_deps.borrower->borrow([this, request](qint64 token) {
        request->token = token;
        if (!request->usesPrimary)
            return writeAndPaste(request);
        m_deps.primaryBorrower->borrow([this, request](qint64 primaryToken) {
            request->primaryToken = primaryToken;
            writeAndPaste(request);
        });
    });
}

void SnippetInsertionService::writeAndPaste(const std::shared_ptr<Request> &request)
{
    PasteboardBorrower &borrower = *m_deps.borrower;
    ClipboardPort &clipboard = borrower.pasteboard();
    if (request->preserve) {
        if (const auto reason = stopReason(*request, request->c0)) {
            qCInfo(lcKeystrokes) << "Paste stopped while the clipboard was saved:" << *reason;
            finishRestore(request);
            return request->done(InsertionOutcome::stopped);
        }
    }
    const PasteStyle style = request->target ? request->target->pasteStyle : PasteStyle::standard;

    QList<ClipboardFormat> formats {{ClipboardPort::plainTextType, request->text.toUtf8()}};
    if (request->preserve) {
        formats.append({transientPasteboardType, QByteArray()});
        formats.append({passwordManagerHintType, QByteArrayLiteral("secret")});
    }
    clipboard.write(formats);
    request->c1 = clipboard.changeCount();
    if (request->preserve)
        borrower.recordOwnWrite(request->token);
    if (request->usesPrimary) {
        ClipboardPort &primary = m_deps.primaryBorrower->pasteboard();
        primary.write(formats);
        if (request->preserve)
            m_deps.primaryBorrower->recordOwnWrite(request->primaryToken);
    }
    const ClipboardPort &fetched = request->usesPrimary ? m_deps.primaryBorrower->pasteboard() : clipboard;
    request->fetchesAtWrite = fetched.fetchCount(request->targetWindow());

    if (!m_deps.keystrokes.paste(style)) {
        // Nothing may claim a paste that never reached the target: give the clipboard back now.
        if (request->preserve)
            finishRestore(request);
        request->done(InsertionOutcome::stopped);
        return;
    }

    if (request->caretRewind >= 1) {
        m_deps.scheduler->after(
            std::chrono::milliseconds(caretDelayMilliseconds), [this, request] { rewindCaret(request); }, this);
        return;
    }
    waitToRestore(request);
}

void SnippetInsertionService::rewindCaret(const std::shared_ptr<Request> &request)
{
    if (request->op == m_latestOperation && m_deps.isTrusted() && targetCheckPasses(*request)
        && m_deps.borrower->pasteboard().changeCount() == request->c1) {
        m_deps.keystrokes.leftArrow(request->caretRewind);
    }
    waitToRestore(request);
}

void SnippetInsertionService::waitToRestore(const std::shared_ptr<Request> &request)
{
    if (!request->preserve) {
        request->done(InsertionOutcome::pasted);
        return;
    }
    const int delay = clampedRestoreDelay(m_deps.settings().restoreDelayMilliseconds);
    m_deps.scheduler->after(
        std::chrono::milliseconds(delay),
        [this, request] {
            request->fetchDeadline = m_deps.scheduler->clock().monotonicMilliseconds() + fetchGraceMilliseconds;
            restoreWhenFetched(request);
        },
        this);
}

void SnippetInsertionService::restoreWhenFetched(const std::shared_ptr<Request> &request)
{
    PasteboardBorrower &borrower = request->usesPrimary ? *m_deps.primaryBorrower : *m_deps.borrower;
    const ClipboardPort &fetched = borrower.pasteboard();
    const qint64 token = request->usesPrimary ? request->primaryToken : request->token;
    const quint64 fetches = fetched.fetchCount(request->targetWindow());
    // A target that asked in a dialog may put the confirmed text on the clipboard itself and paste
    // it from there: that copy is still our borrow, and the user's clipboard comes back at once.
    bool takenOverByTarget = false;
    if (request->dialogDeadline && token == borrower.latestBorrow() && borrower.ownedChangeCount()
        && *borrower.ownedChangeCount() != fetched.changeCount()
        && fetched.isOwnedByProgramOf(request->targetWindow())) {
        borrower.recordOwnWrite(token);
        takenOverByTarget = true;
    }
    // Once our write is gone (the user copied, or a newer borrow took over) the restore writes
    // nothing, so there is nothing to wait for.
    const bool stillOurs = token == borrower.latestBorrow() && borrower.ownedChangeCount()
        && *borrower.ownedChangeCount() == fetched.changeCount();
    const qint64 now = m_deps.scheduler->clock().monotonicMilliseconds();
    const bool due
        = fetches > request->fetchesAtWrite || takenOverByTarget || !stillOurs || now >= request->fetchDeadline;

    // A terminal that asks before a multi-line paste fetches our text again only once the user
    // confirms in its dialog: restoring while it asks would paste the user's old clipboard.
    if (stillOurs && (due || request->dialogShowing)) {
        request->dialogShowing = targetShowsADialog(*request);
        if (request->dialogShowing) {
            if (!request->dialogDeadline) {
                request->dialogDeadline = now + dialogWaitMilliseconds;
                request->fetchesAtWrite = fetches;
            }
            if (now < *request->dialogDeadline) {
                request->fetchDeadline = now + fetchGraceMilliseconds;
                m_deps.scheduler->after(
                    std::chrono::milliseconds(dialogPollMilliseconds), [this, request] { restoreWhenFetched(request); },
                    this);
                return;
            }
        }
    }
    if (due || (request->dialogDeadline && now >= *request->dialogDeadline)) {
        finishRestore(request);
        request->done(InsertionOutcome::pasted);
        return;
    }
    m_deps.scheduler->after(
        std::chrono::milliseconds(fetchPollMilliseconds), [this, request] { restoreWhenFetched(request); }, this);
}

bool SnippetInsertionService::targetShowsADialog(const Request &request) const
{
    if (!request.target || !request.target->pid || !request.target->window || !m_deps.windows)
        return false;
    const std::optional<FrontWindow> front = m_deps.windows->current();
    return front && front->pid == request.target->pid && front->window != *request.target->window;
}

void SnippetInsertionService::finishRestore(const std::shared_ptr<Request> &request)
{
    m_deps.borrower->restore(request->token);
    if (request->usesPrimary)
        m_deps.primaryBorrower->restore(request->primaryToken);
}
