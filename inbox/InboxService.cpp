#include "inbox/InboxService.h"

#include "inbox/DoorbellListener.h"
#include "kit/Logging.h"
#include "kit/QuorvelleInbox.h"
#include "kit/Unicode.h"
#include "kit/Uuids.h"

#include <QFile>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString rejectedFolderName = QStringLiteral("Rejected");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void logError(const QString &line)
{
    qCWarning(lcInbox).noquote() << line;
}

QString lastPathComponent(QString name)
{
    while (name.size() > 1 && name.endsWith(u'/'))
        name.chop(1);
    const qsizetype slash = name.lastIndexOf(u'/');
    return slash < 0 || name == u"/" ? name : name.mid(slash + 1);
}

bool isPayloadName(const QString &name)
{
    return name.endsWith(QuorvelleInbox::fileExtension) && name != QuorvelleInbox::fileExtension;
}

// A rename that never replaces what stands at the target.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // File systems without RENAME_NOREPLACE: check first (the window is the application's own).
    struct stat info
    {
    };
    if (::lstat(to.constData(), &info) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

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
        const qint64 bound = QuorvelleInbox::maxPayloadFileBytes + 1;
        result.bytes.resize(qsizetype(std::min<qint64>(info.st_size + 1, bound)));
        qsizetype held = 0;
        while (true) {
            if (held == result.bytes.size()) {
                if (held >= bound)
                    break;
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

} // namespace

InboxService::InboxService(QString directory, Deliver deliver, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_deliver(std::move(deliver))
{
}

InboxService::~InboxService()
{
    stop();
}

void InboxService::start(DoorbellHandler onDoorbell)
{
    stop();
    m_onDoorbell = std::move(onDoorbell);
    QPointer<InboxService> self(this);
    m_doorbellObserver = std::make_unique<DoorbellListener>([self](const std::optional<QString> &fileName) {
        if (self && self->m_onDoorbell)
            self->m_onDoorbell(fileName);
    });
}

void InboxService::stop()
{
    m_doorbellObserver.reset();
    m_onDoorbell = nullptr;
}

bool InboxService::isListening() const
{
    return m_doorbellObserver && m_doorbellObserver->isListening();
}

InboxService::Outcome InboxService::process(const QString &givenName)
{
    // The name may come from the bus: only its last component counts, so it never leaves the inbox.
    const QString name = lastPathComponent(givenName);
    if (!isPayloadName(name) || name.contains(QChar(0)))
        return Outcome::missing();
    const QString shown = Logging::escaped(name);
    const QByteArray path = QFile::encodeName(m_directory + QLatin1Char('/') + name);

    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0)
        return Outcome::missing();
    const QString notRegular = QStringLiteral("%1 is not a regular file. Moving it to Rejected.").arg(shown);
    const QString tooLarge = QStringLiteral("%1 is too large to be a payload. Moving it to Rejected.").arg(shown);
    if (!S_ISREG(info.st_mode)) {
        logError(notRegular);
        return reject(name);
    }
    if (info.st_size > QuorvelleInbox::maxPayloadFileBytes) {
        logError(tooLarge);
        return reject(name);
    }

    const FileRead read = readPayloadFile(path);
    switch (read.status) {
    case FileRead::Status::ok:
        break;
    case FileRead::Status::missing:
        return Outcome::missing();
    case FileRead::Status::notRegular:
        logError(notRegular);
        return reject(name);
    case FileRead::Status::tooLarge:
        logError(tooLarge);
        return reject(name);
    case FileRead::Status::failed:
        logError(QStringLiteral("Could not read %1: %2").arg(shown, systemError(read.error)));
        return reject(name);
    }

    auto decoded = QuorvelleInbox::decode(read.bytes);
    if (!decoded) {
        logError(QStringLiteral("Could not read %1: %2").arg(shown, decoded.error()));
        return reject(name);
    }
    const InboxPayload &payload = *decoded;
    if (Unicode::utf8Length(payload.content) > QuorvelleInbox::maxContentBytes) {
        logError(QStringLiteral("%1 holds more text than one push may carry.").arg(shown));
        return reject(name);
    }
    if (Unicode::containsNul(payload.content)) {
        logError(QStringLiteral("%1 holds a NUL byte, so it is not text.").arg(shown));
        return reject(name);
    }

    if (auto stored = m_deliver(payload); !stored) {
        logError(QStringLiteral("Could not store %1: %2").arg(shown, stored.error()));
        return Outcome::deferred();
    }
    if (::unlink(path.constData()) != 0)
        logError(QStringLiteral("Stored %1 but could not delete it: %2").arg(shown, systemError(errno)));
    return Outcome::ingested(payload);
}

InboxService::Outcome InboxService::reject(const QString &name)
{
    const QString shown = Logging::escaped(name);
    const QByteArray directory = QFile::encodeName(m_directory);
    const QByteArray rejected = directory + '/' + QFile::encodeName(rejectedFolderName);
    const QByteArray source = directory + '/' + QFile::encodeName(name);
    auto fail = [&](const QString &description) {
        logError(QStringLiteral("Could not move %1 to Rejected: %2").arg(shown, description));
        return Outcome::rejected();
    };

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
    int error = renameWithoutReplacing(source, rejected + '/' + QFile::encodeName(name));
    if (error == EEXIST) {
        const QString unique = Uuids::toText(QUuid::createUuid()) + QLatin1Char('-') + name;
        error = renameWithoutReplacing(source, rejected + '/' + QFile::encodeName(unique));
    }
    if (error != 0)
        return fail(systemError(error));
    return Outcome::rejected();
}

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

QList<InboxService::Outcome> InboxService::drain()
{
    const QByteArray directory = QFile::encodeName(m_directory);
    struct stat info
    {
    };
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
        Entry item {name, std::nullopt};
        struct statx times
        {
        };
        if (::statx(directoryFd, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &times) == 0
            && (times.stx_mask & STATX_BTIME))
            item.createdNanoseconds = qint64(times.stx_btime.tv_sec) * 1'000'000'000 + times.stx_btime.tv_nsec;
        entries << item;
    }
    ::closedir(listing);
    sortForDrain(entries);

    QList<Outcome> outcomes;
    outcomes.reserve(entries.size());
    for (const Entry &entry : std::as_const(entries))
        outcomes << process(entry.name);
    return outcomes;
}
