/*
 * Keeps a folder's own fields and the list of snippets filed in it, and converts the fields to and
 * from a row. The list isn't a column: the link is stored on the snippet's side, and the list
 * fills through attach calls or through a read on the first call of snippets(). Its entries are
 * plain pointers that the folder doesn't own, so a snippet has to leave through detach before it
 * is destroyed.
 */
#include "core/SnippetFolder.h"

#include "core/ModelContext.h"
#include "core/Snippet.h"

#include <QSqlQuery>

namespace {

// Positions in the entity's column list.
enum Column { UuidColumn, NameColumn, SortIndexColumn, IsInboxColumn, CreatedAtColumn };

} // namespace

std::unique_ptr<SnippetFolder> SnippetFolder::create(
    const QString &name, qint64 sortIndex, bool isInbox, const Clock &clock)
{
    std::unique_ptr<SnippetFolder> folder(new SnippetFolder);
    folder->m_uuid = QUuid::createUuid();
    folder->m_name = name;
    folder->m_sortIndex = sortIndex;
    folder->m_isInbox = isInbox;
    folder->m_createdAt = QDateTime::fromMSecsSinceEpoch(clock.now().toMSecsSinceEpoch(), Qt::UTC);
    // A new folder has no stored snippets to read.
    folder->m_snippetsFaulted = true;
    return folder;
}

SnippetFolder::~SnippetFolder()
{
    // The snippets' QPointer to this folder clears itself.
    m_snippets.clear();
}

const EntityDescription &SnippetFolder::staticEntity()
{
    static const EntityDescription entity(QStringLiteral("snippet_folder"),
        {QStringLiteral("uuid"), QStringLiteral("name"), QStringLiteral("sort_index"), QStringLiteral("is_inbox"),
            QStringLiteral("created_at")},
        QStringLiteral("uuid"), 0, []() -> PersistentModel * { return new SnippetFolder; });
    return entity;
}

QList<Snippet *> SnippetFolder::snippets() const
{
    if (!m_snippetsFaulted) {
        // Set before the read, so a nested call during faultSnippets returns the list as it stands
        // instead of starting another read. Without a context or a stored row no read is made.
        m_snippetsFaulted = true;
        if (modelContext() && persistentId() != 0)
            modelContext()->faultSnippets(const_cast<SnippetFolder *>(this));
    }
    return m_snippets;
}

void SnippetFolder::setUuid(const QUuid &uuid)
{
    m_uuid = uuid;
    didChange(UuidColumn);
    emit uuidChanged();
}

void SnippetFolder::setName(const QString &name)
{
    m_name = name;
    didChange(NameColumn);
    emit nameChanged();
}

void SnippetFolder::setSortIndex(qint64 sortIndex)
{
    m_sortIndex = sortIndex;
    didChange(SortIndexColumn);
    emit sortIndexChanged();
}

void SnippetFolder::setIsInbox(bool isInbox)
{
    m_isInbox = isInbox;
    didChange(IsInboxColumn);
    emit isInboxChanged();
}

void SnippetFolder::setCreatedAt(const QDateTime &createdAt)
{
    m_createdAt = createdAt;
    didChange(CreatedAtColumn);
    emit createdAtChanged();
}

void SnippetFolder::attach(Snippet *snippet, bool notify)
{
    if (m_snippets.contains(snippet))
        return;
    m_snippets.append(snippet);
    if (notify)
        emit snippetsChanged();
}

void SnippetFolder::detach(Snippet *snippet, bool notify)
{
    // removeOne tells whether the snippet was listed, so a repeated detach emits nothing.
    if (m_snippets.removeOne(snippet) && notify)
        emit snippetsChanged();
}

void SnippetFolder::adoptSnippetsOf(SnippetFolder *previous)
{
    const QList<Snippet *> moved = previous->m_snippets;
    previous->m_snippets.clear();
    for (Snippet *snippet : moved) {
        // Written directly rather than through setFolder, so the snippets aren't marked as changed
        // and emit no folderChanged. The signals wait until the whole list has moved: three
        // snippets give one snippetsChanged per folder, not three.
        snippet->m_folder = this;
        attach(snippet, false);
    }
    if (!moved.isEmpty()) {
        emit previous->snippetsChanged();
        emit snippetsChanged();
    }
}

QVariantList SnippetFolder::columnValues(const ModelContext &) const
{
    return {storedUuid(m_uuid), storedText(m_name), m_sortIndex, m_isInbox ? 1 : 0, storedDate(m_createdAt)};
}

void SnippetFolder::readColumns(const QSqlQuery &query, int first, ModelContext &)
{
    m_uuid = uuidFromStored(query.value(first));
    m_name = query.value(first + 1).toString();
    m_sortIndex = query.value(first + 2).toLongLong();
    m_isInbox = query.value(first + 3).toLongLong() != 0;
    m_createdAt = dateFromStored(query.value(first + 4));
}

QVariant SnippetFolder::uniqueValue() const
{
    return storedUuid(m_uuid);
}

// Goes through snippets(), so stored snippets that were not read yet are unfiled too. The loop
// needs its own copy of the list, since setFolder(nullptr) calls detach, which removes entries
// from m_snippets.
void SnippetFolder::willBeRemoved()
{
    // Delete rule nullify: the snippets stay in the library, unfiled.
    const QList<Snippet *> filed = snippets();
    for (Snippet *snippet : filed) {
        if (!snippet->isDeleted())
            snippet->setFolder(nullptr);
    }
}
