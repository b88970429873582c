#pragma once

#include "kit/Clock.h"
#include "kit/Expected.h"
#include "kit/InboxPayload.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

class DoorbellListener;

// The application's side of the inbox: validates each pushed file, hands good payloads to the
// delivery step it is given, deletes what was delivered and moves bad files into "Rejected".
// Everything runs on the main thread. Nothing outside the inbox is followed or touched: links are
// never followed, reads are bounded, and no log line carries a payload's text. Besides the
// directory it remembers only the bad files it could not move aside (skipped until they or what
// stands at Rejected change), whether a retry of deferred files is due, and the listing of a
// drain that is taken in slices.
class InboxService : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        enum class Kind { ingested, rejected, deferred, missing };
        Kind kind = Kind::missing;
        std::optional<InboxPayload> payload;

        static Outcome ingested(InboxPayload payload) { return {Kind::ingested, std::move(payload)}; }
        static Outcome rejected() { return {Kind::rejected, std::nullopt}; }
        static Outcome deferred() { return {Kind::deferred, std::nullopt}; }
        static Outcome missing() { return {Kind::missing, std::nullopt}; }

        friend bool operator==(const Outcome &, const Outcome &) = default;
    };

    // Stores one payload; fails (after undoing its own partial work) when it was not stored, and
    // treats an id it stored before as done.
    using Deliver = std::function<Expected<void, QString>(const InboxPayload &payload)>;
    using DoorbellHandler = std::function<void(const std::optional<QString> &fileName)>;

    // Many payloads stored in one transaction. A file is deleted only after the commit that
    // stored its payload, so a crash loses nothing and stores nothing twice.
    struct Batch
    {
        // Whether `add` may hold the payload until `commit`; others go through the plain
        // delivery, after a commit of what is held.
        std::function<bool(const InboxPayload &payload)> holds;
        // Stores one payload without committing it; fails after undoing its own work.
        Deliver add;
        // Commits everything added since the last commit; on failure undoes all of it.
        std::function<Expected<void, QString>()> commit;
    };
    void setBatch(Batch batch) { m_batch = std::move(batch); }

    // What one slice of a sliced drain takes before it yields to the event loop: at least
    // `minimumFiles`, then more until `budget` has passed, `maximumFiles` are taken or the held
    // payloads carry `maximumBytes` of text.
    struct SliceLimits
    {
        int minimumFiles = 8;
        int maximumFiles = 1000;
        std::chrono::milliseconds budget {20};
        qint64 maximumBytes = 8 * 1024 * 1024;
    };
    void setSliceLimits(SliceLimits limits) { m_sliceLimits = limits; }
    using DrainDone = std::function<void(const QList<Outcome> &outcomes)>;

    // `scheduler` times the retries of deferred files and tells the time for the clean-up at start.
    InboxService(
        QString directory, Deliver deliver, Scheduler &scheduler = Scheduler::live(), QObject *parent = nullptr);
    ~InboxService() override;

    QString directory() const { return m_directory; }

    // Removes the writer's stale temporary files, then listens. While files are deferred, a retry
    // rings `onDoorbell` without a name, after firstRetryDelay and then ever longer waits.
    void start(DoorbellHandler onDoorbell);
    void stop();
    bool isListening() const;

    // Every pending payload file, oldest first.
    QList<Outcome> drain();
    // The same in slices that yield to the event loop between them (the first one runs at once),
    // storing through the batch when one is set; `done` gets the outcomes. Asked for while one
    // runs, the running drain lists the inbox again before it ends (files it deferred are not
    // offered twice) and only its own `done` is called.
    void drainInSlices(DrainDone done);
    bool isDraining() const { return m_sliced != nullptr; }
    // The one file of that name; only its last path component counts.
    Outcome process(const QString &fileName);

    // Deletes the hidden temporary files of writers that were killed mid-push: regular files of
    // ours older than staleTemporaryAge. Returns how many went.
    int removeStaleTemporaryFiles();

    static constexpr std::chrono::milliseconds firstRetryDelay {10'000};
    static constexpr std::chrono::milliseconds longestRetryDelay {300'000};
    static constexpr std::chrono::hours staleTemporaryAge {1};
    bool isRetryPending() const { return m_retry.has_value(); }

    // What tells one version of a file from the next.
    struct FileIdentity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
    };

    // The order of a drain: by creation time (unknown counts as earliest), then by name in
    // code-point order.
    struct Entry
    {
        Entry(QString name, std::optional<qint64> created, QByteArray fileName = {})
            : name(std::move(name))
            , createdNanoseconds(created)
            , fileName(std::move(fileName))
        {
        }
        QString name;
        std::optional<qint64> createdNanoseconds;
        // The name's bytes on disk, which need not be UTF-8.
        QByteArray fileName;
        // As the listing saw it.
        std::optional<FileIdentity> identity;
    };
    static void sortForDrain(QList<Entry> &entries);

private:
    struct SlicedDrain;
    struct Held;
    // A bad file whose move failed, and what stood at Rejected then (none when nothing did).
    struct Unmovable
    {
        FileIdentity file;
        std::optional<FileIdentity> rejectedPlace;
        friend bool operator==(const Unmovable &, const Unmovable &) = default;
    };
    Outcome processFile(const QByteArray &fileName);
    // Reads and checks one file: its payload, or the outcome when it goes no further.
    std::variant<InboxPayload, Outcome> readFile(const QByteArray &fileName);
    Outcome deliverAndDelete(const QByteArray &fileName, const InboxPayload &payload);
    QList<Entry> listEntries(bool *listed);
    void finishDrain(bool deferred);
    void runSlice();
    void commitHeld();
    // Whether the file is a bad one already reported, unchanged, with Rejected unchanged too.
    bool isStillUnmovable(const QByteArray &fileName, const FileIdentity &identity);
    Outcome reject(const QByteArray &fileName, const FileIdentity &identity);
    std::optional<FileIdentity> rejectedPlace() const;
    void scheduleRetry();
    void retryDeferred();

    QString m_directory;
    Deliver m_deliver;
    Scheduler &m_scheduler;
    std::unique_ptr<DoorbellListener> m_doorbellObserver;
    DoorbellHandler m_onDoorbell;
    // Bad files whose move into Rejected failed, by name, as they and Rejected were then.
    std::map<QByteArray, Unmovable> m_unmovable;
    // What stands at Rejected, read at most once per drain or doorbell while unmovable files are checked.
    std::optional<std::optional<FileIdentity>> m_rejectedPlaceInDrain;
    std::optional<Scheduler::Token> m_retry;
    std::chrono::milliseconds m_retryDelay = firstRetryDelay;
    std::optional<Batch> m_batch;
    SliceLimits m_sliceLimits;
    std::unique_ptr<SlicedDrain> m_sliced;
};
