#pragma once

#include "core/PersistentModel.h"
#include "core/StoreError.h"
#include "kit/Expected.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class SnippetFolder;

// What to fetch of one model type: an optional filter, an optional order ("a comes before b")
// and an optional maximum count. Without an order the objects come in stored order, then the
// pending inserts in insertion order.
template <typename T> struct FetchDescriptor
{
    std::function<bool(const T &)> predicate;
    std::function<bool(const T &, const T &)> sortBy;
    std::optional<qsizetype> fetchLimit;
};

// A unit of work over one SQLite connection (owned by ModelContainer).
//
// - Identity map: there is at most one object per stored row, so fetching twice gives the same
//   objects; an object's unsaved edits are never overwritten by a fetch.
// - The context owns every object inserted into it or fetched through it, until the context
//   goes. remove() only marks an object deleted; pointers to it stay valid.
// - fetch() sees pending inserts and hides pending deletes. Predicates and orders are C++
//   callables, run over every object of the type: the first fetch of a type reads its whole
//   table, later ones list the stored ids and read only the rows not known yet.
// - save() writes all pending inserts, edits and deletes in one transaction, and only those: an
//   edited object is one UPDATE of its row. If anything fails the transaction is rolled back and
//   every change stays pending, so a later save() can still succeed.
// - Unique uuids: saving an inserted object whose uuid is already stored overwrites that row with
//   the new object's values. The new object then represents the row; an older object of this
//   context for the same row is marked deleted (and a folder's snippets move to the new folder
//   object). Until that save both objects are visible.
// - Removing a folder sets `folder` of each of its snippets to none (delete rule nullify);
//   removing a snippet takes it out of its folder's `snippets`.
// All use is on the main thread.
class ModelContext : public QObject
{
    Q_OBJECT
public:
    // `connectionName` names an open QSqlDatabase whose schema is current.
    explicit ModelContext(const QString &connectionName, QObject *parent = nullptr);
    ~ModelContext() override;

    // Takes ownership and schedules the object for the next save. Returns the object.
    template <typename T> T *insert(std::unique_ptr<T> model)
    {
        T *raw = model.release();
        adopt(raw);
        return raw;
    }
    // Marks the object deleted; its row goes with the next save (a pending insert is simply
    // dropped). Objects of other contexts and objects already removed are ignored.
    void remove(PersistentModel *model);

    template <typename T> Expected<QList<T *>, StoreError> fetch(const FetchDescriptor<T> &descriptor = {})
    {
        const bool limitWithoutOrder = descriptor.fetchLimit && !descriptor.sortBy;
        auto all = fetchAll(T::staticEntity());
        if (!all)
            return unexpected(all.error());
        QList<T *> result;
        for (PersistentModel *model : *all) {
            if (limitWithoutOrder && result.size() >= *descriptor.fetchLimit)
                break;
            T *typed = static_cast<T *>(model);
            if (!descriptor.predicate || descriptor.predicate(*typed))
                result.append(typed);
        }
        if (descriptor.sortBy) {
            std::stable_sort(
                result.begin(), result.end(), [&](const T *a, const T *b) { return descriptor.sortBy(*a, *b); });
        }
        if (descriptor.fetchLimit && result.size() > *descriptor.fetchLimit)
            result.resize(std::max<qsizetype>(0, *descriptor.fetchLimit));
        return result;
    }

    // The object of type T whose uuid is `uuid`, found through the store's unique index rather
    // than a walk over every row, as fetch() would see it: unsaved uuid changes and pending
    // inserts count, pending deletes do not. Null when there is none.
    template <typename T> Expected<T *, StoreError> fetchByUuid(const QUuid &uuid)
    {
        auto found = fetchByUnique(T::staticEntity(), PersistentModel::storedUuid(uuid));
        if (!found)
            return unexpected(found.error());
        return static_cast<T *>(*found);
    }
    // The highest sortIndex among the snippets filed in `folder` as this context sees them
    // (unsaved edits, inserts and deletes included), read through an index; none when the folder
    // holds no snippet.
    Expected<std::optional<qint64>, StoreError> highestSortIndex(const SnippetFolder &folder);

    bool hasChanges() const;
    // On success, and only when something was written, tells observers what: inserted objects,
    // then updated ones, then removed ones (each signal only when its list is not empty), then
    // saved(). A failed save says nothing.
    Expected<void, StoreError> save();

    QString connectionName() const { return m_connectionName; }

signals:
    // Objects stored for the first time (a row taken over through a unique uuid counts too).
    void objectsInserted(const QList<PersistentModel *> &objects);
    // Stored objects whose edited properties were written.
    void objectsUpdated(const QList<PersistentModel *> &objects);
    // Objects whose rows were deleted, or whose row a newer object took over.
    void objectsRemoved(const QList<PersistentModel *> &objects);
    void saved();

private:
    friend class PersistentModel;
    friend class SnippetFolder;
    friend class Snippet;

    struct SaveState;

    void adopt(PersistentModel *model);
    void noteChanged(PersistentModel *model, int column);
    Expected<QList<PersistentModel *>, StoreError> fetchAll(const EntityDescription &entity);
    Expected<PersistentModel *, StoreError> fetchByUnique(const EntityDescription &entity, const QVariant &value);
    // Every stored row of the entity as objects, in row order.
    Expected<QList<PersistentModel *>, StoreError> fetchStored(const EntityDescription &entity);
    // Reads the rows of `query` (id first, then the entity's columns) into objects, reusing the
    // objects already known. Returns them in row order.
    QList<PersistentModel *> materialise(const EntityDescription &entity, QSqlQuery &query);
    // The object of a stored row, read from the store when not known yet; null when the row is
    // missing or cannot be read.
    PersistentModel *objectForRow(const EntityDescription &entity, qint64 rowId);
    // Makes sure every stored snippet filed in `folder` is known (so its `snippets` is whole).
    void faultSnippets(SnippetFolder *folder);
    // During a save: the row id an object has or is about to get; 0 when none.
    qint64 rowIdForSave(const PersistentModel *model) const;
    // A prepared statement, kept for the context's life; null with `error` set when SQLite
    // refuses to prepare it.
    QSqlQuery *statement(const QString &sql, QString *error);
    Expected<void, StoreError> writePending(SaveState &state);

    QString m_connectionName;
    QSqlDatabase m_database;
    // std::map: its nodes stay put, so a statement can be used while another is prepared.
    std::map<QString, QSqlQuery> m_statements;
    QHash<const EntityDescription *, QHash<qint64, PersistentModel *>> m_byRow;
    QList<PersistentModel *> m_inserted;
    QList<PersistentModel *> m_dirty;
    QList<PersistentModel *> m_deleted;
    const SaveState *m_saving = nullptr;
    bool m_tearingDown = false;
};
