/*
 * Keeps a snippet's fields in memory, reports edits to the model layer and converts the fields to
 * and from a database row. A snippet starts either in create, which fills the fields directly, or
 * as a blank object from the entity's factory that readColumns then fills. Later edits go through
 * the setters, which store the value, call didChange with the column and emit the signal, in that
 * order. The folder link exists twice, as m_folder here and as an entry in the folder's list, so
 * code that changes one side must look after the other through attach and detach.
 */
#include "core/Snippet.h"

#include "core/ModelContext.h"
#include "core/SnippetFolder.h"
#include "core/SnippetTextHelpers.h"
#include "kit/Unicode.h"

#include <QSqlQuery>

namespace {

// Positions in the entity's column list.
enum Column {
    // The order must match the names in staticEntity, the values in columnValues and the offsets
    // in readColumns. FolderColumn counts as 13, which is folder_id, the last name, read at first
    // + 13.
    UuidColumn,
    TitleColumn,
    TriggerColumn,
    BodyColumn,
    TagsColumn,
    IsMonospacedColumn,
    SortIndexColumn,
    UseCountColumn,
    LastUsedAtColumn,
    CreatedAtColumn,
    UpdatedAtColumn,
    SourceAppNameColumn,
    SourceBundleIDColumn,
    FolderColumn
};

} // namespace

std::unique_ptr<Snippet> Snippet::create(const QString &title, const QString &trigger, const QString &body,
    const QStringList &tags, bool isMonospaced, qint64 sortIndex, SnippetFolder *folder,
    const std::optional<QString> &sourceAppName, const std::optional<QString> &sourceBundleID, const Clock &clock)
{
    std::unique_ptr<Snippet> snippet(new Snippet);
    snippet->m_uuid = QUuid::createUuid();
    snippet->m_title = Unicode::removingNul(title);
    snippet->m_trigger = Unicode::removingNul(trigger);
    snippet->m_body = Unicode::removingNul(body);
    snippet->m_tags.reserve(tags.size());
    for (const QString &tag : tags)
        snippet->m_tags.append(Unicode::removingNul(tag));
    snippet->m_isMonospaced = isMonospaced;
    snippet->m_sortIndex = sortIndex;
    snippet->m_useCount = 0;
    // Stored dates keep milliseconds; one reading, truncated once, keeps the two equal after a
    // round trip through the store as well.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock.now().toMSecsSinceEpoch(), Qt::UTC);
    snippet->m_createdAt = now;
    snippet->m_updatedAt = now;
    snippet->m_sourceAppName = sourceAppName;
    snippet->m_sourceBundleID = sourceBundleID;
    // Set before attach, so a slot on the folder's snippetsChanged already finds the folder on the
    // snippet. The folder keeps a plain pointer and doesn't own the snippet.
    snippet->m_folder = folder;
    if (folder)
        folder->attach(snippet.get(), true);
    return snippet;
}

// The folder's list holds plain pointers, so the snippet takes itself out before its memory goes.
// If the folder was destroyed first, the QPointer is already null and the step is skipped.
Snippet::~Snippet()
{
    if (m_folder)
        m_folder->detach(this, false);
}

const EntityDescription &Snippet::staticEntity()
{
    static const EntityDescription entity(QStringLiteral("snippet"),
        {QStringLiteral("uuid"), QStringLiteral("title"), QStringLiteral("trigger_text"), QStringLiteral("body"),
            QStringLiteral("tags"), QStringLiteral("is_monospaced"), QStringLiteral("sort_index"),
            QStringLiteral("use_count"), QStringLiteral("last_used_at"), QStringLiteral("created_at"),
            QStringLiteral("updated_at"), QStringLiteral("source_app_name"), QStringLiteral("source_bundle_id"),
            QStringLiteral("folder_id")},
        QStringLiteral("uuid"), 1, []() -> PersistentModel * { return new Snippet; });
    return entity;
}

void Snippet::setUuid(const QUuid &uuid)
{
    m_uuid = uuid;
    didChange(UuidColumn);
    emit uuidChanged();
}

// Stores the title as given; unlike create, it doesn't remove U+0000.
void Snippet::setTitle(const QString &title)
{
    m_title = title;
    didChange(TitleColumn);
    emit titleChanged();
}

void Snippet::setTrigger(const QString &trigger)
{
    m_trigger = trigger;
    didChange(TriggerColumn);
    emit triggerChanged();
}

void Snippet::setBody(const QString &body)
{
    m_body = body;
    didChange(BodyColumn);
    emit bodyChanged();
}

void Snippet::setTags(const QStringList &tags)
{
    m_tags = tags;
    didChange(TagsColumn);
    emit tagsChanged();
}

void Snippet::setIsMonospaced(bool isMonospaced)
{
    m_isMonospaced = isMonospaced;
    didChange(IsMonospacedColumn);
    emit isMonospacedChanged();
}

void Snippet::setSortIndex(qint64 sortIndex)
{
    m_sortIndex = sortIndex;
    didChange(SortIndexColumn);
    emit sortIndexChanged();
}

void Snippet::setUseCount(qint64 useCount)
{
    m_useCount = useCount;
    didChange(UseCountColumn);
    emit useCountChanged();
}

void Snippet::setLastUsedAt(const std::optional<QDateTime> &lastUsedAt)
{
    m_lastUsedAt = lastUsedAt;
    didChange(LastUsedAtColumn);
    emit lastUsedAtChanged();
}

void Snippet::setCreatedAt(const QDateTime &createdAt)
{
    m_createdAt = createdAt;
    didChange(CreatedAtColumn);
    emit createdAtChanged();
}

void Snippet::setUpdatedAt(const QDateTime &updatedAt)
{
    m_updatedAt = updatedAt;
    didChange(UpdatedAtColumn);
    emit updatedAtChanged();
}

void Snippet::setSourceAppName(const std::optional<QString> &sourceAppName)
{
    m_sourceAppName = sourceAppName;
    didChange(SourceAppNameColumn);
    emit sourceAppNameChanged();
}

void Snippet::setSourceBundleID(const std::optional<QString> &sourceBundleID)
{
    m_sourceBundleID = sourceBundleID;
    didChange(SourceBundleIDColumn);
    emit sourceBundleIDChanged();
}

void Snippet::setFolder(SnippetFolder *folder)
{
    SnippetFolder *previous = m_folder;
    // With the same folder both lists stay untouched, yet didChange and folderChanged below still
    // run. Otherwise m_folder changes before attach, so slots on the new folder's snippetsChanged
    // see the new link.
    if (previous != folder) {
        if (previous)
            previous->detach(this, true);
        m_folder = folder;
        if (folder)
            folder->attach(this, true);
    }
    didChange(FolderColumn);
    emit folderChanged();
}

// Leaves out the folder, the sort index, the source fields and the created and updated dates; a
// reader that needs those must go to the snippet itself.
SnippetSummary Snippet::summary() const
{
    SnippetSummary summary;
    summary.id = m_uuid;
    summary.title = m_title;
    summary.trigger = m_trigger;
    summary.tags = m_tags;
    summary.body = m_body;
    summary.useCount = m_useCount;
    summary.lastUsedAt = m_lastUsedAt;
    summary.isMonospaced = m_isMonospaced;
    return summary;
}

QString Snippet::derivedTitle(QStringView text)
{
    return SnippetText::derivedTitle(text);
}

QVariantList Snippet::columnValues(const ModelContext &context) const
{
    // A row id of 0 is written as a typed null, not as 0: folder row 7 is stored as 7, 0 as null.
    // readColumns relies on that null to skip the folder lookup.
    const qint64 folderRow = context.rowIdForSave(m_folder);
    return {storedUuid(m_uuid), storedText(m_title), storedText(m_trigger), storedText(m_body), storedTextList(m_tags),
        m_isMonospaced ? 1 : 0, m_sortIndex, m_useCount, storedOptionalDate(m_lastUsedAt), storedDate(m_createdAt),
        storedDate(m_updatedAt), storedOptionalText(m_sourceAppName), storedOptionalText(m_sourceBundleID),
        folderRow != 0 ? QVariant(folderRow) : QVariant(QMetaType::fromType<qint64>())};
}

void Snippet::readColumns(const QSqlQuery &query, int first, ModelContext &context)
{
    m_uuid = uuidFromStored(query.value(first));
    m_title = query.value(first + 1).toString();
    m_trigger = query.value(first + 2).toString();
    m_body = query.value(first + 3).toString();
    m_tags = textListFromStored(query.value(first + 4));
    m_isMonospaced = query.value(first + 5).toLongLong() != 0;
    m_sortIndex = query.value(first + 6).toLongLong();
    m_useCount = query.value(first + 7).toLongLong();
    m_lastUsedAt = optionalDateFromStored(query.value(first + 8));
    m_createdAt = dateFromStored(query.value(first + 9));
    m_updatedAt = dateFromStored(query.value(first + 10));
    m_sourceAppName = optionalTextFromStored(query.value(first + 11));
    m_sourceBundleID = optionalTextFromStored(query.value(first + 12));
    const QVariant folderRow = query.value(first + 13);
    if (!folderRow.isNull()) {
        // The cast isn't checked at run time; it relies on the lookup naming the SnippetFolder
        // entity, whose factory makes SnippetFolder objects.
        auto *folder
            = static_cast<SnippetFolder *>(context.objectForRow(SnippetFolder::staticEntity(), folderRow.toLongLong()));
        m_folder = folder;
        // Quiet, because reading a row is no edit. attach skips a snippet that is already listed,
        // so reading it again adds no second entry.
        if (folder)
            folder->attach(this, false);
    }
}

QVariant Snippet::uniqueValue() const
{
    return storedUuid(m_uuid);
}

// Takes the snippet out of the folder's list and notifies, but leaves m_folder set. The detach in
// the destructor then finds no entry and does nothing.
void Snippet::willBeRemoved()
{
    if (m_folder)
        m_folder->detach(this, true);
}
