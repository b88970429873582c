#pragma once

#include "services/InsertionMode.h"
#include "services/InsertionOutcome.h"
#include "services/InsertionTarget.h"
#include "services/KeystrokePoster.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FrontWindowProvider;
class PasteboardBorrower;
class Scheduler;

// The two settings an insertion reads, given as a closure so that it is read at the moment used.
struct InsertionSettings
{
    bool preserveClipboard = true;
    int restoreDelayMilliseconds = 150;
};

// Delivers a finished text to the application the user was working in: hides the panel, waits,
// checks that nothing changed, puts the text on the clipboard, pastes, moves the caret back for
// {{cursor}}, and gives the user's clipboard back afterwards. Each request ends in one outcome.
class SnippetInsertionService : public QObject
{
public:
    static constexpr int settleMilliseconds = 60;
    static constexpr int caretDelayMilliseconds = 80;
    static constexpr int minimumRestoreDelayMilliseconds = 50;
    static constexpr int maximumRestoreDelayMilliseconds = 2000;
    // How much longer the restore waits for the target to fetch our text after the restore delay:
    // restoring first would make it paste the user's old clipboard.
    static constexpr int fetchGraceMilliseconds = 1000;
    static constexpr int fetchPollMilliseconds = 10;
    // How long the restore waits at most while another window of the target's process (its
    // confirmation dialog) is in front, and how often it looks.
    static constexpr int dialogWaitMilliseconds = 30000;
    static constexpr int dialogPollMilliseconds = 50;

    // Clipboard-history tools skip contents that carry these.
    static inline const QString transientPasteboardType = QStringLiteral("org.nspasteboard.TransientType");
    static inline const QString passwordManagerHintType = QStringLiteral("x-kde-passwordManagerHint");

    struct Dependencies
    {
        std::function<InsertionSettings()> settings;
        // CLIPBOARD.
        PasteboardBorrower *borrower = nullptr;
        // PRIMARY, for the terminals that paste only it; may be null.
        PasteboardBorrower *primaryBorrower = nullptr;
        KeystrokePoster keystrokes;
        std::function<bool()> isTrusted;
        FrontWindowProvider *windows = nullptr;
        Scheduler *scheduler = nullptr;
    };

    using Completion = std::function<void(InsertionOutcome)>;

    explicit SnippetInsertionService(Dependencies dependencies, QObject *parent = nullptr);

    // `hidePanel` is called to hide the panel when set (it holds the panel's owner weakly).
    // `done` receives the outcome, later, on the main thread, or at once on the copy path.
    void insert(const QString &text, int caretRewind, InsertionMode mode, const std::optional<InsertionTarget> &target,
        std::function<void()> hidePanel, Completion done);

    static int clampedRestoreDelay(int milliseconds);

private:
    struct Request;
    // Why the paste must not go on now, if anything changed; `expectedCount` is the clipboard's
    // change count that nothing but our own restore may have moved.
    std::optional<const char *> stopReason(const Request &request, qint64 expectedCount) const;
    void checkAndPaste(const std::shared_ptr<Request> &request);
    void writeAndPaste(const std::shared_ptr<Request> &request);
    bool targetCheckPasses(const Request &request) const;
    void rewindCaret(const std::shared_ptr<Request> &request);
    void waitToRestore(const std::shared_ptr<Request> &request);
    void restoreWhenFetched(const std::shared_ptr<Request> &request);
    bool targetShowsADialog(const Request &request) const;
    void finishRestore(const std::shared_ptr<Request> &request);

    Dependencies m_deps;
    qint64 m_latestOperation = 0;
};
