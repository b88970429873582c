/*
 * Opens the library and gives it its first content. For a file, makeContainer prepares the folder,
 * then the file, then opens the container with the schema and migration stages, and returns the
 * first error it meets. The remaining functions work on a context of an opened store. seedIfNeeded
 * takes the presence of an inbox folder as the sign that seeding is done, and scratchpadNote
 * creates its note on first request.
 */
#include "core/QuorvelleStore.h"

#include "core/ModelContext.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "kit/AppIdentity.h"
#include "kit/Logging.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The texts of one first-run snippet. The {{...}} parts of a body are stored literally here.
struct Sample
{
    QString title;
    QString trigger;
    QString body;
    QStringList tags;
    bool isMonospaced;
};

// Built on first use and kept for the life of the program. The order matters: seedIfNeeded numbers
// the entries 0 to 3 as it inserts them.
const QList<Sample> &samples()
{
    static const QList<Sample> table = {
        {QStringLiteral("Docker: list containers"), QStringLiteral("/docker"), QStringLiteral("docker ps"),
            {QStringLiteral("docker"), QStringLiteral("cli")}, true},
        {QStringLiteral("Code review prompt"), QStringLiteral("/review"),
            QStringLiteral("Review the following change for correctness, edge cases, and naming. List findings by "
                           "severity.\n\n{{clipboard}}"),
            {QStringLiteral("ai"), QStringLiteral("prompt")}, false},
        {QStringLiteral("Git commit with message"), QStringLiteral("/gc"),
            QStringLiteral("git commit -m \"{{cursor}}\""), {QStringLiteral("git"), QStringLiteral("cli")}, true},
        {QStringLiteral("Meeting follow-up"), QStringLiteral("/followup"),
            QStringLiteral("Hi {{name=Sam}},\n\nThanks for the {{meeting|planning session|check-in}} on {{date}}. My "
                           "notes:\n\n{{notes:multiline}}\n\nTell me if I missed anything."),
            {QStringLiteral("email")}, false},
    };
    return table;
}

// Creates a missing store file with mode 0600, so that SQLite (which would make it 0644) and
// its WAL side files, which copy the main file's mode, stay private.
Expected<void, StoreError> createPrivateFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the call create the file or fail, so an existing library is neither opened nor
    // truncated here. The umask can only take bits away from 0600.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // The usual case after the first launch. The existing file keeps its content and its mode.
        if (errno == EEXIST)
            return {};
        return unexpected(StoreError(StoreError::Kind::CannotCreateFile, QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(fd);
    return {};
}

} // namespace

QString QuorvelleStore::storeFile()
{
    return AppIdentity::applicationSupportDirectory() + QStringLiteral("/Quorvelle.store");
}

const SchemaVersion &QuorvelleStore::schema()
{
    return QuorvelleSchemaV2::schema();
}

// A C string literal would select this overload, since a pointer converts to bool before it
// converts to QString. Pass a path as a QString.
Expected<std::unique_ptr<ModelContainer>, StoreError> QuorvelleStore::makeContainer(bool inMemory)
{
    // A store in memory starts empty, so there are no migration stages to hand over.
    if (inMemory)
        return ModelContainer::openInMemory(schema());
    return makeContainer(storeFile());
}

Expected<std::unique_ptr<ModelContainer>, StoreError> QuorvelleStore::makeContainer(const QString &storeFile)
{
    // A relative path is resolved against the current directory. For "/a/b/x.store" the folder is
    // "/a/b".
    const QString folder = QFileInfo(storeFile).absolutePath();
    QString error;
    if (!AppIdentity::ensurePrivateDirectory(folder, &error)) {
        qCWarning(lcStore) << "The library folder could not be created:" << Logging::escaped(error);
        return unexpected(StoreError(StoreError::Kind::CannotCreateFolder, error));
    }
    // A new file is empty, which SQLite accepts as a new database, so openFile can treat both
    // cases alike.
    auto created = createPrivateFile(storeFile);
    if (!created)
        return unexpected(created.error());
    auto container = ModelContainer::openFile(storeFile, schema(), QuorvelleMigrationPlan::stages());
    if (container)
        qCInfo(lcStore).noquote() << "Opened the library" << Logging::escaped(storeFile);
    return container;
}

Expected<SnippetFolder *, StoreError> QuorvelleStore::inboxFolder(ModelContext &context)
{
    FetchDescriptor<SnippetFolder> descriptor;
    // The folder is recognised by its flag and not by its name, so another name does not hide it.
    descriptor.predicate = [](const SnippetFolder &folder) { return folder.isInbox(); };
    descriptor.fetchLimit = 1;
    auto folders = context.fetch(descriptor);
    if (!folders)
        return unexpected(folders.error());
    // Callers have three outcomes to tell apart: an error, success with null, and success with a
    // folder. Check the Expected before the pointer.
    return folders->isEmpty() ? nullptr : folders->first();
}

std::unique_ptr<SnippetFolder> QuorvelleStore::makeInboxFolder(const Clock &clock)
{
    return SnippetFolder::create(QStringLiteral("Captured"), 0, true, clock);
}

Expected<void, StoreError> QuorvelleStore::seedIfNeeded(ModelContext &context, const Clock &clock)
{
    auto inbox = inboxFolder(context);
    if (!inbox)
        return unexpected(inbox.error());
    // Samples the user has deleted do not come back while the inbox folder exists.
    if (*inbox)
        return {};
    context.insert(makeInboxFolder(clock));
    qint64 index = 0;
    for (const Sample &sample : samples()) {
        context.insert(Snippet::create(sample.title, sample.trigger, sample.body, sample.tags, sample.isMonospaced,
            index++, nullptr, std::nullopt, std::nullopt, clock));
    }
    // One save covers the folder and the samples. Saving the folder by itself first could leave a
    // library that counts as seeded but has no samples.
    return context.save();
}

Expected<ScratchpadNote *, StoreError> QuorvelleStore::scratchpadNote(ModelContext &context, const Clock &clock)
{
    FetchDescriptor<ScratchpadNote> descriptor;
    descriptor.fetchLimit = 1;
    auto notes = context.fetch(descriptor);
    if (!notes)
        return unexpected(notes.error());
    if (!notes->isEmpty())
        return notes->first();
    // Cut to whole milliseconds in UTC, the form in which dateFromStored returns a date, so the
    // new note holds the same value as one read back.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.now().toMSecsSinceEpoch(), Qt::UTC);
    ScratchpadNote *note = context.insert(ScratchpadNote::create(QString(), now));
    auto saved = context.save();
    if (!saved)
        return unexpected(saved.error());
    return note;
}
