#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class ModelContext;
class PersistentModel;
class QSqlQuery;

// How one model type is stored: its table and columns (the integer primary key `id` is implicit
// and comes first in every SELECT), the unique column if the type has one, and the statements
// built from them once.
class EntityDescription
{
public:
    EntityDescription(
        QString table, QStringList columns, QString uniqueColumn, int saveOrder, PersistentModel *(*make)());

    const QString table;
    const QStringList columns;
    const QString uniqueColumn;
    // Inserts are written in ascending order, so that a folder has its row before a snippet
    // filed in it is written.
    const int saveOrder;
    PersistentModel *(*const make)();

    const QString selectAll;
    const QString selectIds;
    const QString selectById;
    const QString selectIdByUnique;
    const QString insert;
    const QString update;
    const QString remove;
};

// Base of the stored models. An object belongs to at most one ModelContext, which owns it from
// insert() (or from fetching it) until the context itself goes: a removed object is only marked
// deleted, so a pointer to it never dangles while its context lives.
class PersistentModel : public QObject
{
    Q_OBJECT
public:
    ~PersistentModel() override;

    // The owning context, or null before the object was inserted.
    ModelContext *modelContext() const { return m_context; }
    bool isDeleted() const { return m_deleted; }
    // The persistent identity: the row id, 0 until the object was first saved.
    qint64 persistentId() const { return m_rowId; }
    // Equality of model references follows the persistent identity. Within one context there
    // is one object per row, so for saved objects this is also pointer equality.
    bool hasSameIdentity(const PersistentModel *other) const;

    virtual const EntityDescription &entity() const = 0;

protected:
    explicit PersistentModel(QObject *parent = nullptr);

    // Every setter calls this with the position of its column in entity().columns, so that the
    // next save writes that column.
    void didChange(int column);

    // The values of entity().columns, in order, as SQLite is to store them.
    virtual QVariantList columnValues(const ModelContext &context) const = 0;
    // Reads the stored values of a fetched row (starting at column `first`) without notifying.
    virtual void readColumns(const QSqlQuery &query, int first, ModelContext &context) = 0;
    // The value of the unique column, when the type has one.
    virtual QVariant uniqueValue() const { return {}; }
    // Keeps relationships consistent when the object is removed from its context.
    virtual void willBeRemoved() { }

    // Stored forms shared by the models: dates as UTC milliseconds, UUIDs as upper-case text,
    // lists of text as a JSON array.
    static QVariant storedText(const QString &text);
    static QVariant storedDate(const QDateTime &date);
    static QVariant storedOptionalDate(const std::optional<QDateTime> &date);
    static QDateTime dateFromStored(const QVariant &value);
    static std::optional<QDateTime> optionalDateFromStored(const QVariant &value);
    static QVariant storedUuid(const QUuid &uuid);
    static QUuid uuidFromStored(const QVariant &value);
    static QVariant storedTextList(const QStringList &list);
    static QStringList textListFromStored(const QVariant &value);
    static QVariant storedOptionalText(const std::optional<QString> &text);
    static std::optional<QString> optionalTextFromStored(const QVariant &value);

private:
    friend class ModelContext;

    ModelContext *m_context = nullptr;
    qint64 m_rowId = 0;
    bool m_deleted = false;
    bool m_dirty = false;
    // The columns set since the last save, one bit per position.
    quint64 m_changedColumns = 0;
};
