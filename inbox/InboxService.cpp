/*
 * Takes pushed payload files from the inbox folder: each is examined, read, decoded, handed to the
 * store and only then deleted. Files that are no proper payload move to Rejected; one that cannot
 * be moved is remembered with its identity and skipped until something changes. A payload the
 * store refuses stays in place for a retry after a growing delay. drain() works through a sorted
 * listing at one go, while drainInSlices() returns to the event loop between slices and may store
 * several payloads in one batch.
 */
#include "inbox/InboxService.h"

#include "inbox/DoorbellListener.h"
#include "kit/Logging.h"
#include "kit/QuorvelleInbox.h"
#include "kit/Unicode.h"
#include "kit/Uuids.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

const QString rejectedFolderName = QStringLiteral("Rejected");

// strerror may reuse its buffer and answers in the locale's encoding, so the text is converted at
// once.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void logError(const QString &line)
{
    qCWarning(lcInbox).noquote() << line;
}

// Trailing slashes go first: "a/b/" gives "b" and "../x" gives "x". A name of slashes alone ends
// as "/".
QString lastPathComponent(QString name)
{
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf(u'/');
    return slash < 0 || name == u"/" ? name : name.mid(slash + 1);
}

// The extension by itself is no payload name; something must stand before it.
bool isPayloadName(const QString &name)
{
    return name.endsWith(QuorvelleInbox::fileExtension) && name != QuorvelleInbox::fileExtension;
}

// A rename that never replaces what stands at the target.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors are taken to mean that the flag is not supported. Any other, EEXIST
    // among them, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: check first (the window is the application's own).
    struct stat info
    {
    };
    // lstat rather than stat, so a dangling link also counts as an occupied target.
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The bytes count only with the status ok; error keeps the errno of a system call that failed.
struct FileRead
{
    enum class Status { ok, missing, notRegular, tooLarge, failed };
    Status status = Status::ok;
    QByteArray bytes;
    int error = 0;
};

// Opens without following a link and without blocking on a FIFO put in the file's place since it
// was examined, checks the opened file again, and reads at most one byte beyond the bound.
FileRead readPayloadFile(const QByteArray &path)
{
    FileRead result;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        // ELOOP is how O_NOFOLLOW reports a link at the end of the path.
        result.status = errno == ENOENT ? FileRead::Status::missing
            : errno == ELOOP            ? FileRead::Status::notRegular
                                        : FileRead::Status::failed;
        return result;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        result.status = FileRead::Status::failed;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = FileRead::Status::notRegular;
    } else if (info.st_size > QuorvelleInbox::maxPayloadFileBytes) {
        result.status = FileRead::Status::tooLarge;
    } else {
        // One byte over the limit is enough to tell that the file grew past it after fstat.
        const qint64 bound = QuorvelleInbox::maxPayloadFileBytes + 1;
        // The spare byte lets the end be found without growing the buffer: a 100-byte file gets
        // 101 bytes, the first read usually fills 100 and the next returns 0.
        result.bytes.resize(qsizetype(std::min<qint64>(info.st_size + 1, bound)));
        qsizetype held = 0;
        while (true) {
            if (held == result.bytes.size()) {
                if (held >= bound)
                    break;
                // A full buffer means the file grew since fstat. With 101 bytes held, the new size
                // is 101 * 2 + 4096 = 4298, or the bound if that is less.
                result.bytes.resize(qsizetype(std::min<qint64>(held * 2 + 4096, bound)));
            }
            const ssize_t count = ::read(fd, result.bytes.data() + held, size_t(result.bytes.size() - held));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                result.error = errno;
                result.status = FileRead::Status::failed;
                break;
            }
            if (count == 0)
                break;
            held += count;
        }
        result.bytes.truncate(held);
        if (result.status == FileRead::Status::ok && held > QuorvelleInbox::maxPayloadFileBytes)
            result.status = FileRead::Status::tooLarge;
    }
    ::close(fd);
    return result;
}

// Stands for one state of a file, with the modification time in nanoseconds: 2 s and 5 ns give
// 2,000,000,005. listEntries builds the same value from statx, so the two must keep the same
// units.
InboxService::FileIdentity identityOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// The payload is stored by the time this runs, so a failure is logged and does not change the
// outcome.
void deleteStored(const QString &directory, const QByteArray &fileName)
{
    const QByteArray path = QFile::encodeName(directory) + '/' + fileName;
    if (::unlink(path.constData()) != 0)
        logError(QStringLiteral("Stored %1 but could not delete it: %2")
                     .arg(Logging::escaped(QFile::decodeName(fileName)), systemError(errno)));
}

} // namespace

// A payload that the batch holds, and where its outcome goes once the batch is committed.
struct InboxService::Held
{
    QByteArray fileName;
    InboxPayload payload;
    // Index of the placeholder in SlicedDrain::outcomes that commitHeld overwrites. It stays valid
    // because outcomes are only appended.
    qsizetype outcomeIndex = 0;
};

// State of a sliced drain from its first slice to its last. It exists exactly while such a drain
// is under way, so m_sliced also tells whether one is running.
struct InboxService::SlicedDrain
{
    QList<Entry> entries;
    // Index of the next entry to take; equal to the size of entries when the listing is used up.
    qsizetype next = 0;
    QList<Outcome> outcomes;
    std::vector<Held> held;
    qint64 heldBytes = 0;
    // Deferred files stay where they are: a second listing must not offer them again.
    QSet<QByteArray> deferred;
    // Asks for a new listing once the current one is used up. It is set at the start and by calls
    // that come in during the drain.
    bool listAgain = false;
    DrainDone done;
    std::optional<Scheduler::Token> continuation;
};

InboxService::InboxService(QString directory, Deliver deliver, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_deliver(std::move(deliver))
    , m_scheduler(scheduler)
{
}

// The scheduled calls capture this, so both the retry and the next slice are cancelled. A sliced
// drain cut off here does not report to its callback.
InboxService::~InboxService()
{
    stop();
    if (m_sliced && m_sliced->continuation)
        m_scheduler.cancel(*m_sliced->continuation);
}

// Starting again first stops the old listener and any pending retry. The handler is in place
// before the listener that calls it.
void InboxService::start(DoorbellHandler onDoorbell)
{
    stop();
    removeStaleTemporaryFiles();
    m_onDoorbell = std::move(onDoorbell);
    QPointer<InboxService> self(this);
    m_doorbellObserver = std::make_unique<DoorbellListener>([self](const std::optional<QString> &fileName) {
        if (self && self->m_onDoorbell)
            self->m_onDoorbell(fileName);
    });
}

// Ends the listening and the pending retry but not a sliced drain under way, which goes on to its
// end.
void InboxService::stop()
{
    m_doorbellObserver.reset();
    m_onDoorbell = nullptr;
    if (m_retry)
        m_scheduler.cancel(*m_retry);
    m_retry.reset();
}

bool InboxService::isListening() const
{
    return m_doorbellObserver && m_doorbellObserver->isListening();
}

InboxService::Outcome InboxService::process(const QString &givenName)
{
    // The name may come from the bus: only its last component counts, so it never leaves the inbox.
    const QString name = lastPathComponent(givenName);
    // A NUL would end the path early in the system calls, so such a name would reach a different
    // file.
    if (!isPayloadName(name) || name.contains(QChar(0)))
        return Outcome::missing();
    const Outcome outcome = processFile(QFile::encodeName(name));
    // The cached state of Rejected holds for one call or drain only; the next one must look
    // afresh.
    m_rejectedPlaceInDrain.reset();
    return outcome;
}

InboxService::Outcome InboxService::processFile(const QByteArray &fileName)
{
    std::variant<InboxPayload, Outcome> read = readFile(fileName);
    if (const Outcome *outcome = std::get_if<Outcome>(&read))
        return *outcome;
    return deliverAndDelete(fileName, std::get<InboxPayload>(read));
}

// Gives the payload when the file is good, else the final outcome, with the file already moved to
// Rejected where it was faulty. Nothing is stored or deleted here, which lets runSlice collect
// payloads for a batch.
std::variant<InboxPayload, InboxService::Outcome> InboxService::readFile(const QByteArray &fileName)
{
    const QByteArray path = QFile::encodeName(m_directory) + '/' + fileName;

    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0) {
        // The file is gone, so a later one of the same name starts without a record.
        m_unmovable.erase(fileName);
        return Outcome::missing();
    }
    const FileIdentity identity = identityOf(info);
    if (isStillUnmovable(fileName, identity))
        return Outcome::missing();
    const QString shown = Logging::escaped(QFile::decodeName(fileName));
    const QString notRegular = QStringLiteral("%1 is not a regular file. Moving it to Rejected.").arg(shown);
    const QString tooLarge = QStringLiteral("%1 is too large to be a payload. Moving it to Rejected.").arg(shown);
    // No writer of ours makes such a name, and no QString could name the file again.
    if (!Unicode::isValidUtf8(fileName)) {
        logError(QStringLiteral("%1 has a name that is not valid UTF-8. Moving it to Rejected.").arg(shown));
        return reject(fileName, identity);
    }
    // lstat describes a link itself, so a link is rejected here just like a folder or a FIFO,
    // without being opened.
    if (!S_ISREG(info.st_mode)) {
        logError(notRegular);
        return reject(fileName, identity);
    }
    if (info.st_size > QuorvelleInbox::maxPayloadFileBytes) {
        logError(tooLarge);
        return reject(fileName, identity);
    }

    const FileRead read = readPayloadFile(path);
    switch (read.status) {
    case FileRead::Status::ok:
        break;
    // The file vanished between lstat and open, which is no error and is not logged.
    case FileRead::Status::missing:
        return Outcome::missing();
    case FileRead::Status::notRegular:
        logError(notRegular);
        return reject(fileName, identity);
    case FileRead::Status::tooLarge:
        logError(tooLarge);
        return reject(fileName, identity);
    case FileRead::Status::failed:
        logError(QStringLiteral("Could not read %1: %2").arg(shown, systemError(read.error)));
        return reject(fileName, identity);
    }

    auto decoded = QuorvelleInbox::decode(read.bytes);
    if (!decoded) {
        logError(QStringLiteral("Could not read %1: %2").arg(shown, decoded.error()));
        return reject(fileName, identity);
    }
    InboxPayload &payload = *decoded;
    // The earlier bound was on the whole file; this one is on the decoded text alone, measured in
    // UTF-8 bytes.
    if (Unicode::utf8Length(payload.content) > QuorvelleInbox::maxContentBytes) {
        logError(QStringLiteral("%1 holds more text than one push may carry.").arg(shown));
        return reject(fileName, identity);
    }
    if (Unicode::containsNul(payload.content)) {
        logError(QStringLiteral("%1 holds a NUL byte, so it is not text.").arg(shown));
        return reject(fileName, identity);
    }

    return std::move(payload);
}

// Stores first and deletes after, so a crash in between leaves the file in the inbox and loses
// nothing. If the store refuses, the file stays and a retry is scheduled.
InboxService::Outcome InboxService::deliverAndDelete(const QByteArray &fileName, const InboxPayload &payload)
{
    if (auto stored = m_deliver(payload); !stored) {
        logError(QStringLiteral("Could not store %1: %2")
                     .arg(Logging::escaped(QFile::decodeName(fileName)), stored.error()));
        scheduleRetry();
        return Outcome::deferred();
    }
    deleteStored(m_directory, fileName);
    return Outcome::ingested(payload);
}

bool InboxService::isStillUnmovable(const QByteArray &fileName, const FileIdentity &identity)
{
    // Reported once already, and neither it nor what blocked its move changed: reading it again
    // would only say so again (on every push, for every such file).
    const auto known = m_unmovable.find(fileName);
    if (known == m_unmovable.end())
        return false;
    // Looked up once per drain and then reused, so many unmovable files cost one lstat of
    // Rejected. The cached value may itself be empty, which means that there is no Rejected.
    if (!m_rejectedPlaceInDrain)
        m_rejectedPlaceInDrain = rejectedPlace();
    // Both the file and Rejected must be as they were. If a plain file named Rejected blocked the
    // move and has been removed since, the places differ and the file is tried again.
    if (known->second == Unmovable {identity, *m_rejectedPlaceInDrain})
        return true;
    m_unmovable.erase(known);
    return false;
}

// Moves the file into Rejected, creating the folder when needed. The outcome is rejected even when
// the move fails; what differs is the record in m_unmovable.
InboxService::Outcome InboxService::reject(const QByteArray &fileName, const FileIdentity &identity)
{
    const QString shown = Logging::escaped(QFile::decodeName(fileName));
    const QByteArray directory = QFile::encodeName(m_directory);
    const QByteArray rejected = directory + '/' + QFile::encodeName(rejectedFolderName);
    const QByteArray source = directory + '/' + fileName;
    auto fail = [&](const QString &description) {
        logError(QStringLiteral("Could not move %1 to Rejected: %2").arg(shown, description));
        // The attempt itself may have created or changed Rejected, so the cache is dropped and the
        // place is recorded as it is now. A stale value would make the next check see a change
        // that never came.
        m_rejectedPlaceInDrain.reset();
        m_unmovable[fileName] = Unmovable {identity, rejectedPlace()};
        return Outcome::rejected();
    };

    // EEXIST is the usual case after the first rejection, and then what stands there is examined.
    if (::mkdir(rejected.constData(), 0700) != 0) {
        if (errno != EEXIST)
            return fail(systemError(errno));
        // Only a real folder: a link there could carry the file out of the inbox.
        struct stat info
        {
        };
        if (::lstat(rejected.constData(), &info) != 0)
            return fail(systemError(errno));
        if (!S_ISDIR(info.st_mode))
            return fail(systemError(ENOTDIR));
    }
    int error = renameWithoutReplacing(source, rejected + '/' + fileName);
    if (error == EEXIST) {
        // An earlier rejected file has this name. A fresh UUID in front keeps both, with the old
        // name still readable at the end.
        const QByteArray unique = Uuids::toText(QUuid::createUuid()).toLatin1() + '-' + fileName;
        error = renameWithoutReplacing(source, rejected + '/' + unique);
    }
    if (error != 0)
        return fail(systemError(error));
    return Outcome::rejected();
}

// The present identity of Rejected, or none when it cannot be examined. lstat is used so that a
// link there is seen as itself.
std::optional<InboxService::FileIdentity> InboxService::rejectedPlace() const
{
    struct stat info
    {
    };
    const QByteArray path = QFile::encodeName(m_directory + QLatin1Char('/') + rejectedFolderName);
    if (::lstat(path.constData(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

void InboxService::scheduleRetry()
{
    // One pending retry serves all deferred files, since it goes over the whole inbox. Later
    // failures do not push it back.
    if (m_retry)
        return;
    m_retry = m_scheduler.after(
        m_retryDelay, [this] { retryDeferred(); }, this);
}

void InboxService::retryDeferred()
{
    // The token is spent. It must be cleared before the drain below, or scheduleRetry would take
    // the retry as still pending and schedule none.
    m_retry.reset();
    // A store that stays unwritable is tried ever less often: each try that fails shows a toast.
    m_retryDelay = std::min(m_retryDelay * 2, longestRetryDelay);
    // With a handler, the retry looks like a doorbell without a file name, so the owner decides
    // how to drain. Without one, the inbox is drained here and the outcomes are dropped.
    if (m_onDoorbell)
        m_onDoorbell(std::nullopt);
    else
        drain();
}

// Removes temporary files that were left unfinished, and returns how many. A folder that cannot be
// opened counts as nothing to remove.
int InboxService::removeStaleTemporaryFiles()
{
    const QByteArray directory = QFile::encodeName(m_directory);
    DIR *listing = ::opendir(directory.constData());
    if (!listing)
        return 0;
    const qint64 now = m_scheduler.clock().now().toSecsSinceEpoch();
    // Wall-clock time, as modification times are. If the age were 3,600 s and now 10,000, a file
    // touched at 6,400 or later would stay.
    const qint64 staleBefore = now - std::chrono::seconds(staleTemporaryAge).count();
    // Examining and removing go through the open folder, so they act on the folder that was listed
    // even if its path changes meanwhile.
    const int directoryFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent *entry = ::readdir(listing)) {
        if (!QuorvelleInbox::isTemporaryFileName(entry->d_name))
            continue;
        struct stat info
        {
        };
        // A writer still at work keeps touching its file; only a long-untouched one of ours goes.
        if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::getuid() || info.st_mtim.tv_sec >= staleBefore)
            continue;
        if (::unlinkat(directoryFd, entry->d_name, 0) == 0)
            ++removed;
        else
            logError(QStringLiteral("Could not remove the stale temporary file %1: %2")
                         .arg(Logging::escaped(QFile::decodeName(entry->d_name)), systemError(errno)));
    }
    ::closedir(listing);
    if (removed > 0)
        qCInfo(lcInbox, "Removed %d temporary files that interrupted pushes left behind", removed);
    return removed;
}

// Oldest first, so pushes are stored in the order they came. Files without a creation time go
// before all others: 5, none, 3 becomes none, 3, 5. Where times are equal or absent, the name
// decides, by code points and so independent of the locale.
void InboxService::sortForDrain(QList<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const qint64 aCreated = a.createdNanoseconds.value_or(std::numeric_limits<qint64>::min());
        const qint64 bCreated = b.createdNanoseconds.value_or(std::numeric_limits<qint64>::min());
        if (aCreated != bCreated)
            return aCreated < bCreated;
        return Unicode::compareCodePoints(a.name, b.name) < 0;
    });
}

// Sets *listed only after the folder was read, so callers can tell an empty inbox from one that
// could not be listed. The pointer must not be null.
QList<InboxService::Entry> InboxService::listEntries(bool *listed)
{
    *listed = false;
    const QByteArray directory = QFile::encodeName(m_directory);
    struct stat info
    {
    };
    // An inbox that does not exist yet is no error and is not logged. Other failures are left to
    // opendir, which reports them.
    if (::stat(directory.constData(), &info) != 0 && errno == ENOENT)
        return {};
    DIR *listing = ::opendir(directory.constData());
    if (!listing) {
        logError(QStringLiteral("Could not list the inbox: %1").arg(systemError(errno)));
        return {};
    }
    QList<Entry> entries;
    const int directoryFd = ::dirfd(listing);
    while (const dirent *entry = ::readdir(listing)) {
        // Hidden entries (a writer's temporary files among them) are no pushes.
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!isPayloadName(name))
            continue;
        // The raw bytes are kept beside the decoded name, because a name that is not valid UTF-8
        // could not be turned back into the same bytes.
        Entry item {name, std::nullopt, QByteArray(entry->d_name)};
        struct statx times
        {
        };
        if (::statx(directoryFd, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_BASIC_STATS, &times) == 0) {
            if (times.stx_mask & STATX_BTIME)
                item.createdNanoseconds = qint64(times.stx_btime.tv_sec) * 1'000'000'000 + times.stx_btime.tv_nsec;
            constexpr unsigned identityMask = STATX_INO | STATX_SIZE | STATX_MTIME;
            // The identity is set only when the file system filled in all its parts; otherwise
            // readFile works it out with lstat. makedev joins the two device halves into the form
            // st_dev has, so the two identities compare equal.
            if ((times.stx_mask & identityMask) == identityMask)
                item.identity = FileIdentity {quint64(makedev(times.stx_dev_major, times.stx_dev_minor)),
                    quint64(times.stx_ino), qint64(times.stx_size),
                    qint64(times.stx_mtime.tv_sec) * 1'000'000'000 + times.stx_mtime.tv_nsec};
        }
        entries << item;
    }
    ::closedir(listing);
    *listed = true;
    sortForDrain(entries);
    // Forget unmovable files that are gone.
    if (!m_unmovable.empty()) {
        // The record would otherwise grow with files that someone removed by hand.
        QSet<QByteArray> names;
        for (const Entry &entry : std::as_const(entries))
            names.insert(entry.fileName);
        for (auto it = m_unmovable.begin(); it != m_unmovable.end();)
            it = names.contains(it->first) ? std::next(it) : m_unmovable.erase(it);
    }
    return entries;
}

// Ends either kind of drain. One that deferred nothing shows that the store works again, so the
// pending retry is cancelled and the delay starts from the shortest. With deferred files both stay
// as they are.
void InboxService::finishDrain(bool deferred)
{
    m_rejectedPlaceInDrain.reset();
    if (!deferred) {
        if (m_retry)
            m_scheduler.cancel(*m_retry);
        m_retry.reset();
        m_retryDelay = firstRetryDelay;
    }
}

// Handles the whole inbox before it returns, storing each payload alone. The outcomes match the
// sorted entries one to one; the list is also empty when the folder could not be listed.
QList<InboxService::Outcome> InboxService::drain()
{
    bool listed = false;
    const QList<Entry> entries = listEntries(&listed);
    if (!listed)
        return {};
    QList<Outcome> outcomes;
    outcomes.reserve(entries.size());
    m_rejectedPlaceInDrain.reset();
    bool deferred = false;
    for (const Entry &entry : entries) {
        // The identity from the listing saves a system call for each file that is known to be
        // stuck.
        if (entry.identity && isStillUnmovable(entry.fileName, *entry.identity)) {
            outcomes << Outcome::missing();
            continue;
        }
        outcomes << processFile(entry.fileName);
        deferred = deferred || outcomes.last().kind == Outcome::Kind::deferred;
    }
    finishDrain(deferred);
    return outcomes;
}

// The first slice runs inside this call, and a small inbox may be finished in it, so done may be
// called before this returns. A call during a running drain only asks it to list again, which
// picks up files that came since.
void InboxService::drainInSlices(DrainDone done)
{
    if (m_sliced) {
        m_sliced->listAgain = true;
        return;
    }
    m_sliced = std::make_unique<SlicedDrain>();
    m_sliced->done = std::move(done);
    m_sliced->listAgain = true;
    runSlice();
}

// Takes files until a limit is reached, commits what is held, then schedules the next slice or
// finishes. m_sliced must be set. The reference below stays good until the state is moved out at
// the end.
void InboxService::runSlice()
{
    SlicedDrain &drain = *m_sliced;
    drain.continuation.reset();
    // Rejected may have changed while the loop ran.
    m_rejectedPlaceInDrain.reset();
    // Monotonic time, so setting the system clock does not stretch or cut a slice.
    const qint64 start = m_scheduler.clock().monotonicMilliseconds();
    int taken = 0;
    while (true) {
        if (drain.next == drain.entries.size()) {
            if (!drain.listAgain)
                break;
            drain.listAgain = false;
            bool listed = false;
            drain.entries = listEntries(&listed);
            drain.next = 0;
            // A long listing (thousands of files) is a slice of its own.
            if (taken >= m_sliceLimits.minimumFiles
                || m_scheduler.clock().monotonicMilliseconds() - start >= m_sliceLimits.budget.count())
                break;
            continue;
        }
        // The file and byte maximums always end a slice, while the time budget does so only after
        // minimumFiles. With a minimum of 2, a slow first file is still followed by a second, so
        // each slice makes progress.
        if (taken >= m_sliceLimits.maximumFiles || drain.heldBytes >= m_sliceLimits.maximumBytes
            || (taken >= m_sliceLimits.minimumFiles
                && m_scheduler.clock().monotonicMilliseconds() - start >= m_sliceLimits.budget.count()))
            break;
        const Entry &entry = drain.entries.at(drain.next++);
        // Skipped before it is counted: its outcome is already recorded, and it uses up none of
        // the slice.
        if (drain.deferred.contains(entry.fileName))
            continue;
        ++taken;
        if (entry.identity && isStillUnmovable(entry.fileName, *entry.identity)) {
            drain.outcomes << Outcome::missing();
            continue;
        }
        std::variant<InboxPayload, Outcome> read = readFile(entry.fileName);
        if (Outcome *outcome = std::get_if<Outcome>(&read)) {
            drain.outcomes << *outcome;
            continue;
        }
        InboxPayload &payload = std::get<InboxPayload>(read);
        // The batch is optional and may decline a payload; such a payload is stored alone.
        if (!m_batch || !m_batch->holds(payload)) {
            // In processing order: what is held is stored first.
            commitHeld();
            drain.outcomes << deliverAndDelete(entry.fileName, payload);
        } else if (auto added = m_batch->add(payload); !added) {
            logError(QStringLiteral("Could not store %1: %2")
                         .arg(Logging::escaped(QFile::decodeName(entry.fileName)), added.error()));
            scheduleRetry();
            drain.outcomes << Outcome::deferred();
        } else {
            // Two bytes for each UTF-16 unit: 1,000 units count as 2,000. This must come before
            // the payload is moved from below.
            drain.heldBytes += payload.content.size() * 2;
            // A placeholder that keeps the outcomes in processing order; commitHeld replaces it
            // with the real one.
            drain.outcomes << Outcome::missing();
            drain.held.push_back({entry.fileName, std::move(payload), drain.outcomes.size() - 1});
        }
        if (drain.outcomes.last().kind == Outcome::Kind::deferred)
            drain.deferred.insert(entry.fileName);
    }
    // Nothing stays held between slices, so no file waits uncommitted while the event loop runs.
    commitHeld();
    m_rejectedPlaceInDrain.reset();

    // Work is left if entries remain or a new listing was asked for, perhaps by a call during this
    // slice.
    if (drain.next < drain.entries.size() || drain.listAgain) {
        // Hot keys, the bus and the panel are answered between slices.
        drain.continuation = m_scheduler.after(
            std::chrono::milliseconds(0), [this] { runSlice(); }, this);
        return;
    }
    // Moved out before the callback, so that the callback can start a new sliced drain instead of
    // joining one that is over.
    std::unique_ptr<SlicedDrain> finished = std::move(m_sliced);
    finishDrain(!finished->deferred.isEmpty());
    if (finished->done)
        finished->done(finished->outcomes);
}

// Commits the batch and settles the outcome of each held payload; with nothing held it does
// nothing.
void InboxService::commitHeld()
{
    SlicedDrain &drain = *m_sliced;
    if (drain.held.empty())
        return;
    // The list and the byte count are emptied before the commit, so the drain can go on collecting
    // whichever way it ends.
    std::vector<Held> held = std::move(drain.held);
    drain.held.clear();
    drain.heldBytes = 0;
    if (auto committed = m_batch->commit(); committed) {
        // Only now: a file deleted before its commit would be lost in a crash.
        for (const Held &item : held) {
            deleteStored(m_directory, item.fileName);
            drain.outcomes[item.outcomeIndex] = Outcome::ingested(item.payload);
        }
        return;
    } else {
        qCInfo(lcInbox).noquote() << "Could not store" << held.size()
                                  << "pushed items together, storing them one by one:" << committed.error();
    }
    // The batch was undone: each payload is stored alone, so one that cannot be stored holds up no other.
    for (const Held &item : held) {
        drain.outcomes[item.outcomeIndex] = deliverAndDelete(item.fileName, item.payload);
        // A file deferred here must join the set as in runSlice: a new listing then skips it, and
        // finishDrain keeps the retry.
        if (drain.outcomes[item.outcomeIndex].kind == Outcome::Kind::deferred)
            drain.deferred.insert(item.fileName);
    }
}
