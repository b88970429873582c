/*
 * Stores a payload as a JSON file in the inbox folder and turns such bytes back into a payload.
 * Writing ensures the folder exists, encodes the payload, fills and syncs a temporary file beside
 * the target, and then renames it, so the final name never shows partial content. Decoding checks
 * that the keys are present and of the right type before it interprets destination, id and date.
 * Failures are returned as sentences in an Expected.
 */
#include "kit/QuorvelleInbox.h"

#include "kit/IsoDate.h"
#include "kit/Json.h"
#include "kit/Uuids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library's message is in the encoding of the locale, not necessarily UTF-8.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// stat() follows links, so a link to a folder counts as a folder, while a dangling link counts as
// absent. The flag is set only when the result is true.
bool exists(const QByteArray &native, bool *isDirectory)
{
    struct stat info
    {
    };
    if (::stat(native.constData(), &info) != 0)
        return false;
    *isDirectory = S_ISDIR(info.st_mode);
    return true;
}

QString asSentence(QString text)
{
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

// Works from the parent down, because the folder can be created only once its parent exists.
// Success is the empty Expected.
Expected<void, QString> ensureDirectory(const QString &path)
{
    bool isDirectory = false;
    // An existing folder is used as it is (it may be a link the user set up on purpose); only
    // what this write creates is made private.
    if (exists(QFile::encodeName(path), &isDirectory)) {
        if (isDirectory)
            return {};
        return unexpected(QStringLiteral("%1 exists and is not a folder.").arg(path));
    }
    QString error;
    const QString parent = QFileInfo(path).absolutePath();
    if (exists(QFile::encodeName(parent), &isDirectory)) {
        if (!isDirectory)
            return unexpected(QStringLiteral("%1 exists and is not a folder.").arg(parent));
    } else if (!AppIdentity::ensurePrivateDirectory(parent, &error)) {
        return unexpected(asSentence(error));
    }
    if (!AppIdentity::ensurePrivateDirectory(path, &error))
        return unexpected(asSentence(error));
    return {};
}

// write() may accept fewer bytes than asked: if it takes 4 of 10, the loop goes on with the
// remaining 6. An interrupted call is repeated from the same place. On failure errno still holds
// the reason for the caller.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A missing key and an explicit null both mean "not given". For another type the error is set and
// an empty text returned, so the caller must check the error before using the result.
std::optional<QString> optionalText(const QJsonObject &object, const QString &key, QString *error)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        *error = QStringLiteral("The value of \"%1\" is not a string.").arg(key);
    return value.toString();
}

} // namespace

QString QuorvelleInbox::directory(const QProcessEnvironment &environment)
{
    const QString configured = environment.value(environmentKey);
    // A variable that is set but empty counts as not set.
    if (!configured.isEmpty())
        return configured;
    return AppIdentity::applicationSupportDirectory() + QStringLiteral("/Inbox");
}

QString QuorvelleInbox::fileName(const QUuid &id)
{
    return Uuids::toText(id) + fileExtension;
}

QByteArray QuorvelleInbox::encode(const InboxPayload &payload)
{
    // Unset optional fields are left out, while a set but empty one is written. The date loses its
    // fraction here, so a decoded payload may differ from the original in its milliseconds.
    QJsonObject object;
    object.insert(QStringLiteral("content"), payload.content);
    object.insert(QStringLiteral("createdAt"), IsoDate::format(payload.createdAt));
    object.insert(QStringLiteral("destination"), InboxPayload::rawValue(payload.destination));
    if (payload.folder)
        object.insert(QStringLiteral("folder"), *payload.folder);
    object.insert(QStringLiteral("id"), Uuids::toText(payload.id));
    object.insert(QStringLiteral("source"), payload.source);
    object.insert(QStringLiteral("tags"), QJsonArray::fromStringList(payload.tags));
    if (payload.title)
        object.insert(QStringLiteral("title"), *payload.title);
    if (payload.trigger)
        object.insert(QStringLiteral("trigger"), *payload.trigger);
    return Json::write(object);
}

Expected<QString, QString> QuorvelleInbox::write(const InboxPayload &payload, const QString &directory)
{
    if (auto created = ensureDirectory(directory); !created)
        return unexpected(created.error());

    const QByteArray bytes = encode(payload);
    const QString name = fileName(payload.id);
    // The temporary file shares the folder with the final one because rename() cannot move a file
    // across file systems.
    const QByteArray directoryPath = QFile::encodeName(directory);
    const QByteArray finalPath = directoryPath + '/' + QFile::encodeName(name);
    // Hidden and not ending in ".json", so the intake never takes a half-written file.
    QByteArray temporaryPath = directoryPath + "/." + QFile::encodeName(name) + ".XXXXXX";

    // Replaces the X characters in the buffer, so the path now names the created file. O_CLOEXEC
    // keeps the descriptor from programs started meanwhile.
    const int fd = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (fd < 0)
        return unexpected(QStringLiteral("Could not create a file in %1: %2.").arg(directory, systemError(errno)));
    // mkostemp creates the file 0600; say so explicitly in case a libc ever differs.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken at once, as close() may overwrite errno. It has meaning only when ok is false.
    int error = errno;
    // The descriptor is closed in either case, but a failure here counts only if nothing failed
    // earlier, so the first cause is reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Comes after the sync, so that a crash cannot leave the final name on unwritten data. An
    // existing file for the same id is replaced in one step.
    if (ok && ::rename(temporaryPath.constData(), finalPath.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporaryPath.constData());
        return unexpected(QStringLiteral("Could not write %1: %2.").arg(name, systemError(error)));
    }
    // The rename is durable only once the directory itself is synced.
    const int directoryFd = ::open(directoryPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The payload is already in place, so a folder that cannot be opened does not turn the write
    // into a failure.
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return name;
}

bool QuorvelleInbox::isTemporaryFileName(QByteArrayView name)
{
    // "." + the final name (36 characters of id, ".json") + "." + mkostemp's six characters.
    constexpr qsizetype idLength = 36;
    constexpr qsizetype suffixLength = 6;
    const QByteArrayView extension = ".json.";
    // The exact length, 1 + 36 + 6 + 6 = 49, keeps the slices below in range.
    if (name.size() != 1 + idLength + extension.size() + suffixLength || !name.startsWith('.'))
        return false;
    const QByteArrayView id = name.sliced(1, idLength);
    // Requiring a real id keeps other hidden files of the same length from matching.
    if (!Uuids::fromText(QString::fromLatin1(id)) || name.sliced(1 + idLength, extension.size()) != extension)
        return false;
    for (const char c : name.last(suffixLength)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

Expected<InboxPayload, QString> QuorvelleInbox::decode(const QByteArray &bytes)
{
    QString readError;
    const std::optional<QJsonValue> document = Json::read(bytes, &readError);
    if (!document)
        return unexpected(QStringLiteral("The payload is not valid JSON. %1").arg(readError));
    if (!document->isObject())
        return unexpected(QStringLiteral("The payload is not a JSON object."));
    const QJsonObject object = document->toObject();

    QString error;
    // Records only the first fault but still returns a text, empty for a wrong type, so that the
    // fields can be read in a row and judged once afterwards. A null here is a wrong type, unlike
    // in the optional fields.
    auto requiredText = [&](const QString &key) -> QString {
        const QJsonValue value = object.value(key);
        if (error.isEmpty() && !value.isString())
            error = value.isUndefined() ? QStringLiteral("The payload has no \"%1\".").arg(key)
                                        : QStringLiteral("The value of \"%1\" is not a string.").arg(key);
        return value.toString();
    };

    InboxPayload payload;
    payload.content = requiredText(QStringLiteral("content"));
    const QString createdAt = requiredText(QStringLiteral("createdAt"));
    const QString destination = requiredText(QStringLiteral("destination"));
    const QString id = requiredText(QStringLiteral("id"));
    payload.source = requiredText(QStringLiteral("source"));
    const QJsonValue tags = object.value(QStringLiteral("tags"));
    if (error.isEmpty() && !tags.isArray())
        error = tags.isUndefined() ? QStringLiteral("The payload has no \"tags\".")
                                   : QStringLiteral("The value of \"tags\" is not an array.");
    // If the tags are not an array, toArray() is empty and the loop does nothing.
    for (const QJsonValue &tag : tags.toArray()) {
        if (error.isEmpty() && !tag.isString())
            error = QStringLiteral("A tag is not a string.");
        payload.tags << tag.toString();
    }
    // Kept apart so that a fault in an optional field does not replace one found in a required
    // field.
    QString optionalError;
    payload.title = optionalText(object, QStringLiteral("title"), &optionalError);
    payload.trigger = optionalText(object, QStringLiteral("trigger"), &optionalError);
    payload.folder = optionalText(object, QStringLiteral("folder"), &optionalError);
    if (error.isEmpty())
        error = optionalError;
    // Nothing read so far is used until this check passes. Unknown keys are ignored.
    if (!error.isEmpty())
        return unexpected(error);

    // From here the texts have the right type, and the question is whether they mean something.
    const auto parsedDestination = InboxPayload::destinationFromRawValue(destination);
    if (!parsedDestination)
        return unexpected(QStringLiteral("The destination is neither \"snippet\" nor \"scratchpad\"."));
    payload.destination = *parsedDestination;
    const auto parsedId = Uuids::fromText(id);
    if (!parsedId)
        return unexpected(QStringLiteral("The id is not a UUID."));
    payload.id = *parsedId;
    const auto parsedDate = IsoDate::parse(createdAt);
    if (!parsedDate)
        return unexpected(QStringLiteral("The creation date is not an ISO 8601 date-time."));
    payload.createdAt = *parsedDate;
    return payload;
}
