/*
 * Keeps objects and SQLite rows in step over one connection. Reads go through materialise(), which
 * registers new objects in m_byRow; setters and remove() fill the lists of pending changes, and
 * fetches merge those lists with what the store returns. save() checks relationships, lets
 * writePending() do the SQL inside a transaction, and changes row ids, identity map and lists only
 * after the commit. A SaveState carries the results of the writing until then. Statements are
 * shared by SQL text, so a method must finish reading one before the same text is run again.
 */
#include "core/ModelContext.h"

#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "kit/Logging.h"

#include <QSqlError>

// Lives on the stack of save(). writePending() records here what the objects and m_byRow are to
// become, so after a failure it is enough to let this go.
struct ModelContext::SaveState
{
    // Rows given to (or taken over by) pending inserts, valid only once the transaction commits.
    QHash<const PersistentModel *, qint64> assigned;
    // The last insert to claim each row in this save. It is needed beside m_byRow, which still
    // names the old owners until the commit.
    QHash<const EntityDescription *, QHash<qint64, PersistentModel *>> rowOwner;
    // Objects whose row an insert took over, with the object that took it.
    QList<std::pair<PersistentModel *, PersistentModel *>> superseded;
    // A copy of m_inserted in writing order; m_inserted itself stays as it is in case the save
    // fails.
    QList<PersistentModel *> inserts;
    QSet<PersistentModel *> tookOverStoredRow;
};

namespace {

QString errorText(const QSqlQuery &query)
{
    return query.lastError().text();
}

// Binds by position from 0 and leaves later placeholders alone, so a caller can add the row id at
// index values.size().
void bindAll(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
}

// Compares addresses, because an entity is identified by its one static description, the same
// pointer that keys m_byRow. The static casts to Snippet rest on this test.
bool isSnippet(const PersistentModel *model)
{
    return &model->entity() == &Snippet::staticEntity();
}

bool isFolder(const PersistentModel *model)
{
    return &model->entity() == &SnippetFolder::staticEntity();
}

} // namespace

// Passing false keeps QSqlDatabase from opening the connection itself: it must already be open
// under this name.
ModelContext::ModelContext(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , m_connectionName(connectionName)
    , m_database(QSqlDatabase::database(connectionName, false))
{
}

ModelContext::~ModelContext()
{
    // From here on noteChanged() does nothing, so a change set off by the teardown cannot add an
    // object to m_dirty.
    m_tearingDown = true;
    m_statements.clear();
    // Ownership is the QObject parent link, so the direct children include removed and superseded
    // objects that are no longer in m_byRow.
    const QList<PersistentModel *> owned = findChildren<PersistentModel *>(QString(), Qt::FindDirectChildrenOnly);
    // The links are cut on all objects before the first is deleted, so no destructor finds a
    // sibling that still points to this context.
    for (PersistentModel *model : owned)
        model->m_context = nullptr;
    qDeleteAll(owned);
}

void ModelContext::adopt(PersistentModel *model)
{
    if (!model || model->m_context == this)
        return;
    if (model->m_context) {
        qCWarning(lcStore) << "An object of another context cannot be inserted";
        return;
    }
    // The row id stays 0 until a save commits, which is how noteChanged() tells a pending insert
    // from a stored object.
    model->setParent(this);
    model->m_context = this;
    m_inserted.append(model);
}

void ModelContext::remove(PersistentModel *model)
{
    if (!model || model->m_context != this || model->m_deleted)
        return;
    // Runs while the object still counts as live, before the flag below makes noteChanged() ignore
    // it. Changes this causes in other stored objects become ordinary pending edits.
    model->willBeRemoved();
    // The object may also be in m_dirty. It is left there, since writePending() skips deleted
    // objects and the next successful save clears the list.
    model->m_deleted = true;
    // A pending insert was never stored: dropping it is all there is to do.
    if (!m_inserted.removeOne(model))
        m_deleted.append(model);
}

void ModelContext::noteChanged(PersistentModel *model, int column)
{
    // Pending inserts are written whole; only stored objects need tracking.
    if (m_tearingDown || model->m_deleted || model->m_rowId == 0)
        return;
    // Bit n stands for entity.columns.at(n), so a column number must be below 64. Changing columns
    // 0 and 2 gives 1 | 4 = 5, and writePending() then updates just those two.
    model->m_changedColumns |= quint64(1) << column;
    // The flag keeps an object in m_dirty once however often it is edited, without a search of the
    // list.
    if (model->m_dirty)
        return;
    model->m_dirty = true;
    m_dirty.append(model);
}

bool ModelContext::hasChanges() const
{
    // m_dirty only shrinks in a save, so an edit that was later set back to the old value still
    // counts as a change.
    return !m_inserted.isEmpty() || !m_deleted.isEmpty() || !m_dirty.isEmpty();
}

QSqlQuery *ModelContext::statement(const QString &sql, QString *error)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return &found->second;
    // A query enters the map only after it was prepared, so a failed preparation is tried again at
    // the next call.
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = errorText(query);
        return nullptr;
    }
    // The caller gets the shared query itself, not a copy. Bound values and an unfinished result
    // stay in it, which is why callers bind again each time and call finish() after reading.
    return &m_statements.emplace(sql, std::move(query)).first->second;
}

QList<PersistentModel *> ModelContext::materialise(const EntityDescription &entity, QSqlQuery &query)
{
    QList<PersistentModel *> objects;
    // next() returns false at the end and on a read error alike. A caller that needs the complete
    // list has to look at lastError() before it calls finish().
    while (query.next()) {
        const qint64 rowId = query.value(0).toLongLong();
        // A known object is returned without reading its columns again, which is what keeps its
        // unsaved edits.
        PersistentModel *model = m_byRow[&entity].value(rowId);
        if (!model) {
            model = entity.make();
            model->m_context = this;
            model->m_rowId = rowId;
            model->setParent(this);
            // Registered before its columns are read, so that a lookup of this row during
            // readColumns() finds this object instead of making a second one.
            m_byRow[&entity].insert(rowId, model);
            // Column 0 is the id, so the entity's own columns start at 1. Every SELECT handed to
            // this method must keep that layout.
            model->readColumns(query, 1, *this);
        }
        objects.append(model);
    }
    return objects;
}

PersistentModel *ModelContext::objectForRow(const EntityDescription &entity, qint64 rowId)
{
    // An object with a pending delete stays in the map until the save commits, so it can be
    // returned here; callers that must hide it test m_deleted.
    if (PersistentModel *known = m_byRow[&entity].value(rowId))
        return known;
    QString error;
    QSqlQuery *query = statement(entity.selectById, &error);
    if (!query) {
        qCWarning(lcStore) << "Could not read a related row:" << error;
        return nullptr;
    }
    query->bindValue(0, rowId);
    if (!query->exec()) {
        qCWarning(lcStore) << "Could not read a related row:" << errorText(*query);
        return nullptr;
    }
    const QList<PersistentModel *> found = materialise(entity, *query);
    query->finish();
    // value(0) of an empty list is null, which covers a row that does not exist.
    return found.value(0);
}

void ModelContext::faultSnippets(SnippetFolder *folder)
{
    const EntityDescription &entity = Snippet::staticEntity();
    const QString sql = QStringLiteral("SELECT id,%1 FROM %2 WHERE folder_id=? ORDER BY id")
                            .arg(entity.columns.join(QLatin1Char(',')), entity.table);
    QString error;
    QSqlQuery *query = statement(sql, &error);
    if (!query) {
        qCWarning(lcStore) << "Could not read the snippets of a folder:" << error;
        return;
    }
    query->bindValue(0, folder->persistentId());
    if (!query->exec()) {
        qCWarning(lcStore) << "Could not read the snippets of a folder:" << errorText(*query);
        return;
    }
    // The list is not needed: making the objects and entering them in m_byRow is the purpose of
    // the call.
    materialise(entity, *query);
    query->finish();
}

Expected<QList<PersistentModel *>, StoreError> ModelContext::fetchAll(const EntityDescription &entity)
{
    const bool snippets = &entity == &Snippet::staticEntity();
    // Snippets point at folders: knowing every folder first saves one query per filed snippet.
    if (snippets) {
        // Recurses once only, because the folder entity does not take this branch. A failure here
        // fails the whole fetch of snippets.
        auto folders = fetchAll(SnippetFolder::staticEntity());
        if (!folders)
            return unexpected(folders.error());
    }
    auto fetched = fetchStored(entity);
    if (!fetched)
        return unexpected(fetched.error());
    const QList<PersistentModel *> &stored = *fetched;
    if (snippets) {
        // Every stored snippet is known now, so every folder's `snippets` is whole.
        for (PersistentModel *folder : std::as_const(m_byRow[&SnippetFolder::staticEntity()]))
            static_cast<SnippetFolder *>(folder)->m_snippetsFaulted = true;
    }

    QList<PersistentModel *> result;
    result.reserve(stored.size() + m_inserted.size());
    for (PersistentModel *model : stored) {
        if (!model->m_deleted)
            result.append(model);
    }
    // This list mixes entities, hence the test. It needs no test for deleted objects, as remove()
    // takes a pending insert out of it.
    for (PersistentModel *model : std::as_const(m_inserted)) {
        if (&model->entity() == &entity)
            result.append(model);
    }
    return result;
}

// Has two ways to the same result. With 1000 rows known and 3 new ones it lists the ids and reads
// 3 single rows; with nothing known, or more than 32 new rows, it reads the whole table in one
// query.
Expected<QList<PersistentModel *>, StoreError> ModelContext::fetchStored(const EntityDescription &entity)
{
    // Reading every column of every row costs far more than listing the ids; once the rows are
    // known, only the new ones need reading.
    constexpr qsizetype fewNewRows = 32;
    QString error;
    const QHash<qint64, PersistentModel *> &known = m_byRow[&entity];
    if (!known.isEmpty()) {
        QSqlQuery *ids = statement(entity.selectIds, &error);
        if (!ids)
            return unexpected(StoreError(StoreError::Kind::FetchFailed, error));
        if (!ids->exec())
            return unexpected(StoreError(StoreError::Kind::FetchFailed, errorText(*ids)));
        QList<qint64> rows;
        rows.reserve(known.size());
        qsizetype unknown = 0;
        // Counting stops after the 33rd unknown id, since the id list is then of no use. `rows` is
        // incomplete in that case and is dropped in favour of the full read below.
        while (ids->next() && unknown <= fewNewRows) {
            rows.append(ids->value(0).toLongLong());
            if (!known.contains(rows.last()))
                ++unknown;
        }
        const bool complete = ids->lastError().type() == QSqlError::NoError;
        // Copied before finish(), which resets the query's error.
        const QString readError = errorText(*ids);
        ids->finish();
        if (!complete)
            return unexpected(StoreError(StoreError::Kind::FetchFailed, readError));
        if (unknown <= fewNewRows) {
            QList<PersistentModel *> objects;
            objects.reserve(rows.size());
            for (const qint64 row : std::as_const(rows)) {
                PersistentModel *model = objectForRow(entity, row);
                // A listed row that cannot be read fails the fetch, rather than leaving a gap the
                // caller could not notice.
                if (!model)
                    return unexpected(StoreError(StoreError::Kind::FetchFailed));
                objects.append(model);
            }
            return objects;
        }
    }
    QSqlQuery *query = statement(entity.selectAll, &error);
    if (!query)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, error));
    if (!query->exec())
        return unexpected(StoreError(StoreError::Kind::FetchFailed, errorText(*query)));
    QList<PersistentModel *> objects = materialise(entity, *query);
    const bool complete = query->lastError().type() == QSqlError::NoError;
    const QString readError = errorText(*query);
    query->finish();
    if (!complete)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, readError));
    return objects;
}

Expected<PersistentModel *, StoreError> ModelContext::fetchByUnique(
    const EntityDescription &entity, const QVariant &value)
{
    if (entity.uniqueColumn.isEmpty())
        return unexpected(StoreError(StoreError::Kind::FetchFailed, QStringLiteral("The type has no unique column.")));
    const QString sql = QStringLiteral("SELECT id,%1 FROM %2 WHERE %3=?")
                            .arg(entity.columns.join(QLatin1Char(',')), entity.table, entity.uniqueColumn);
    QString error;
    QSqlQuery *query = statement(sql, &error);
    if (!query)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, error));
    query->bindValue(0, value);
    if (!query->exec())
        return unexpected(StoreError(StoreError::Kind::FetchFailed, errorText(*query)));
    const QList<PersistentModel *> stored = materialise(entity, *query);
    const bool complete = query->lastError().type() == QSqlError::NoError;
    const QString readError = errorText(*query);
    query->finish();
    if (!complete)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, readError));

    // fetch() lists stored objects by row, then pending inserts: the same object comes first here.
    // The stored row may belong to an object given another uuid since, and an unsaved object may
    // have been given this one.
    PersistentModel *first = nullptr;
    // Judges by the value in memory, not the stored one. Say row 7 is stored with A but its object
    // now has B, and row 9 was edited to A: a search for A finds row 7 in the store, rejects it
    // here, and gets row 9 from m_dirty. If several match, the lowest row id wins.
    auto consider = [&](PersistentModel *model) {
        if (!model->m_deleted && model->uniqueValue() == value && (!first || model->m_rowId < first->m_rowId))
            first = model;
    };
    for (PersistentModel *model : stored)
        consider(model);
    // Only an edited object can differ from its row, so the store's answer and this list together
    // cover all stored objects.
    for (PersistentModel *model : std::as_const(m_dirty)) {
        if (&model->entity() == &entity)
            consider(model);
    }
    if (first)
        return first;
    for (PersistentModel *model : std::as_const(m_inserted)) {
        if (&model->entity() == &entity && model->uniqueValue() == value)
            return model;
    }
    return nullptr;
}

Expected<std::optional<qint64>, StoreError> ModelContext::highestSortIndex(const SnippetFolder &folder)
{
    std::optional<qint64> highest;
    auto consider = [&](qint64 sortIndex) {
        if (!highest || sortIndex > *highest)
            highest = sortIndex;
    };
    if (folder.persistentId() == 0) {
        // Never stored: every snippet filed in it is in memory.
        for (const Snippet *snippet : folder.snippets()) {
            if (!snippet->isDeleted())
                consider(snippet->sortIndex());
        }
        return highest;
    }

    // Rows whose objects were edited or removed since the last save count as their objects say.
    QSet<qint64> unsettled;
    // A row in either list may hold an outdated folder or index, so the query below passes over
    // it. Edited objects are considered afterwards with their values in memory.
    for (const QList<PersistentModel *> *list : {&m_dirty, &m_deleted}) {
        for (const PersistentModel *model : *list) {
            if (isSnippet(model))
                unsettled.insert(model->m_rowId);
        }
    }
    QString error;
    QSqlQuery *query = statement(
        QStringLiteral("SELECT id,sort_index FROM snippet WHERE folder_id=? ORDER BY sort_index DESC"), &error);
    if (!query)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, error));
    query->bindValue(0, folder.persistentId());
    if (!query->exec())
        return unexpected(StoreError(StoreError::Kind::FetchFailed, errorText(*query)));
    // Rows come highest first, so the first settled one is the maximum of all settled ones. With
    // stored indexes 9, 7 and 4, and the snippet at 9 moved to another folder, 9 is skipped and 7
    // taken; an unsaved snippet at 8 in this folder then raises the result to 8.
    while (query->next()) {
        if (!unsettled.contains(query->value(0).toLongLong())) {
            consider(query->value(1).toLongLong());
            break;
        }
    }
    const bool complete = query->lastError().type() == QSqlError::NoError;
    const QString readError = errorText(*query);
    query->finish();
    if (!complete)
        return unexpected(StoreError(StoreError::Kind::FetchFailed, readError));
    for (const QList<PersistentModel *> *list : {&m_dirty, &m_inserted}) {
        for (const PersistentModel *model : *list) {
            // A removed object can still be in m_dirty if it was edited first.
            if (!isSnippet(model) || model->m_deleted)
                continue;
            const auto *snippet = static_cast<const Snippet *>(model);
            if (snippet->folder() == &folder)
                consider(snippet->sortIndex());
        }
    }
    return highest;
}

qint64 ModelContext::rowIdForSave(const PersistentModel *model) const
{
    if (!model)
        return 0;
    // Objects take their row ids only after the commit. Until then a folder inserted earlier in
    // this save still has m_rowId 0, and its new id can only be found in `assigned`.
    if (m_saving) {
        const auto found = m_saving->assigned.constFind(model);
        if (found != m_saving->assigned.constEnd())
            return *found;
    }
    return model->m_rowId;
}

Expected<void, StoreError> ModelContext::save()
{
    if (!hasChanges())
        return {};

    // A snippet may only be filed in a live folder of this context.
    auto filedProperly = [this](const PersistentModel *model) {
        if (model->m_deleted || !isSnippet(model))
            return true;
        const SnippetFolder *folder = static_cast<const Snippet *>(model)->folder();
        return !folder || (folder->modelContext() == this && !folder->isDeleted());
    };
    // Checked before the transaction starts, so a refusal touches neither the store nor the
    // pending lists.
    if (!std::all_of(m_inserted.cbegin(), m_inserted.cend(), filedProperly)
        || !std::all_of(m_dirty.cbegin(), m_dirty.cend(), filedProperly)) {
        qCWarning(lcStore) << "Save refused: a snippet is filed in a folder outside the library";
        return unexpected(StoreError(StoreError::Kind::InvalidRelationship));
    }

    SaveState state;
    // Points to a local variable, so it must be reset before this method returns, whatever the
    // outcome.
    m_saving = &state;
    Expected<void, StoreError> written;
    if (!m_database.transaction()) {
        written = unexpected(StoreError(StoreError::Kind::SaveFailed, m_database.lastError().text()));
    } else {
        written = writePending(state);
        // A failed commit is treated like a failed write: the transaction is rolled back and the
        // error goes to the caller.
        if (written && !m_database.commit())
            written = unexpected(StoreError(StoreError::Kind::SaveFailed, m_database.lastError().text()));
        if (!written)
            m_database.rollback();
    }
    m_saving = nullptr;
    if (!written) {
        qCWarning(lcStore) << "Save failed:" << written.error().localizedDescription();
        return written;
    }

    // Committed: only now do the objects take their rows, so a failed save leaves them as they were.
    for (PersistentModel *model : std::as_const(m_deleted)) {
        // Deletes are taken out of the map before inserts are entered, because SQLite may give a
        // freed row id to a row inserted in the same transaction. The comparison leaves the entry
        // alone if it belongs to another object.
        auto &rows = m_byRow[&model->entity()];
        if (rows.value(model->m_rowId) == model)
            rows.remove(model->m_rowId);
    }
    for (PersistentModel *model : std::as_const(state.inserts)) {
        const qint64 rowId = state.assigned.value(model);
        model->m_rowId = rowId;
        // Replaces the entry of an object whose row was taken over. If two inserts claimed one
        // row, the later one stays, as it does in the store.
        m_byRow[&model->entity()].insert(rowId, model);
    }
    for (const auto &[previous, successor] : std::as_const(state.superseded)) {
        // The older object loses its row but stays owned by the context, so pointers to it remain
        // valid.
        previous->m_deleted = true;
        if (isSnippet(previous)) {
            auto *snippet = static_cast<Snippet *>(previous);
            if (snippet->folder())
                snippet->folder()->detach(snippet, true);
        }
        if (isFolder(previous))
            static_cast<SnippetFolder *>(successor)->adoptSnippetsOf(static_cast<SnippetFolder *>(previous));
    }
    for (PersistentModel *model : std::as_const(state.tookOverStoredRow)) {
        // The stored row may have snippets that are not known yet.
        if (isFolder(model))
            static_cast<SnippetFolder *>(model)->m_snippetsFaulted = false;
    }
    QList<PersistentModel *> updated;
    for (PersistentModel *model : std::as_const(m_dirty)) {
        model->m_dirty = false;
        model->m_changedColumns = 0;
        // Superseded objects were marked deleted above, so they are not reported as updated
        // although they may have been edited.
        if (!model->m_deleted)
            updated.append(model);
    }
    QList<PersistentModel *> removed = m_deleted;
    for (const auto &[previous, successor] : std::as_const(state.superseded)) {
        // An object can be both removed and superseded, when its freed row id went to an insert of
        // this save. It is reported once.
        if (!removed.contains(previous))
            removed.append(previous);
        updated.removeOne(previous);
    }
    m_dirty.clear();
    m_inserted.clear();
    m_deleted.clear();

    // Observers may fetch or save again: everything above is settled by now.
    if (!state.inserts.isEmpty())
        emit objectsInserted(state.inserts);
    if (!updated.isEmpty())
        emit objectsUpdated(updated);
    if (!removed.isEmpty())
        emit objectsRemoved(removed);
    emit saved();
    return {};
}

// Writes deletes, then inserts, then edits, and returns at the first error with the earlier
// statements already run; save() has to roll them back.
Expected<void, StoreError> ModelContext::writePending(SaveState &state)
{
    QString error;
    auto failed = [](const QString &detail) { return unexpected(StoreError(StoreError::Kind::SaveFailed, detail)); };

    // Deletes come first to free their unique values: an object inserted with the uuid of a
    // removed one then gets a row of its own instead of taking over the old one.
    for (PersistentModel *model : std::as_const(m_deleted)) {
        QSqlQuery *query = statement(model->entity().remove, &error);
        if (!query)
            return failed(error);
        query->bindValue(0, model->m_rowId);
        if (!query->exec())
            return failed(errorText(*query));
    }

    state.inserts = m_inserted;
    // A lower saveOrder is written first, so rows that others refer to can have their ids ready.
    // The stable sort keeps insertion order within an entity, so of two inserts with the same uuid
    // the later one's values remain.
    std::stable_sort(
        state.inserts.begin(), state.inserts.end(), [](const PersistentModel *a, const PersistentModel *b) {
            return a->entity().saveOrder < b->entity().saveOrder;
        });
    for (PersistentModel *model : std::as_const(state.inserts)) {
        const EntityDescription &entity = model->entity();
        // Computed inside the loop, not up front, so that row ids assigned to earlier inserts can
        // be seen through rowIdForSave().
        const QVariantList values = model->columnValues(*this);
        qint64 rowId = 0;
        if (!entity.uniqueColumn.isEmpty()) {
            QSqlQuery *lookup = statement(entity.selectIdByUnique, &error);
            if (!lookup)
                return failed(error);
            lookup->bindValue(0, model->uniqueValue());
            if (!lookup->exec())
                return failed(errorText(*lookup));
            if (lookup->next())
                rowId = lookup->value(0).toLongLong();
            lookup->finish();
        }
        if (rowId != 0) {
            state.tookOverStoredRow.insert(model);
            // The unique rule: the stored row takes the new object's values.
            QSqlQuery *query = statement(entity.update, &error);
            if (!query)
                return failed(error);
            bindAll(*query, values);
            // The id's placeholder follows those of the columns: with 5 columns the values take 0
            // to 4 and the id takes 5.
            query->bindValue(values.size(), rowId);
            if (!query->exec())
                return failed(errorText(*query));
        } else {
            QSqlQuery *query = statement(entity.insert, &error);
            if (!query)
                return failed(error);
            bindAll(*query, values);
            if (!query->exec())
                return failed(errorText(*query));
            rowId = query->lastInsertId().toLongLong();
        }
        auto &owners = state.rowOwner[&entity];
        // Looks first at this save's claims, then at the identity map. If A is known at a row and
        // B and C are inserted with its stored uuid, B supersedes A and then C supersedes B;
        // m_byRow alone would name A both times.
        PersistentModel *previous = owners.value(rowId, m_byRow[&entity].value(rowId));
        if (previous && previous != model)
            state.superseded.append(std::make_pair(previous, model));
        owners.insert(rowId, model);
        state.assigned.insert(model, rowId);
    }

    for (PersistentModel *model : std::as_const(m_dirty)) {
        // Writing an edited object whose row an insert has just claimed would put its old values
        // over the new ones.
        if (model->m_deleted || state.rowOwner.value(&model->entity()).contains(model->m_rowId))
            continue;
        // Only the columns that were set: SQLite rewrites the row either way, but the indexes of
        // the other columns (uuid, folder) stay untouched.
        const EntityDescription &entity = model->entity();
        const QVariantList values = model->columnValues(*this);
        QStringList assignments;
        QVariantList changed;
        for (int column = 0; column < entity.columns.size(); ++column) {
            // At least one bit is set for each object in m_dirty, because noteChanged() sets it
            // before adding the object, so the SET list is not empty. Mask 5 gives assignments for
            // columns 0 and 2, bound at 0 and 1, with the row id at 2.
            if (model->m_changedColumns & (quint64(1) << column)) {
                assignments.append(entity.columns.at(column) + QStringLiteral("=?"));
                changed.append(values.at(column));
            }
        }
        // The text depends on which columns changed, so statement() keeps one prepared query for
        // each combination that occurs.
        QSqlQuery *query = statement(
            QStringLiteral("UPDATE %1 SET %2 WHERE id=?").arg(entity.table, assignments.join(QLatin1Char(','))),
            &error);
        if (!query)
            return failed(error);
        bindAll(*query, changed);
        query->bindValue(changed.size(), model->m_rowId);
        if (!query->exec())
            return failed(errorText(*query));
    }
    return {};
}
