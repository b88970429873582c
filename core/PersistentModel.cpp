/*
 * Turns model values into what SQLite stores and back, and composes the SQL text for a model type.
 * An EntityDescription builds its statements in its constructor from the table and column names,
 * so they are ready for repeated use. A setter reports its column through didChange, which passes
 * it on to the owning context for the next save. The stored... helpers produce the bound values,
 * and the ...FromStored helpers undo them when a row is read.
 */
#include "core/PersistentModel.h"

#include "core/ModelContext.h"
#include "kit/Unicode.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

// Writes the pattern once per column, with %c replaced by the column name. For columns a and b,
// "%c=?" gives "a=?,b=?" and "?" gives "?,?".
QString joined(const QStringList &columns, const QString &pattern)
{
    QStringList parts;
    for (const QString &column : columns)
        parts.append(QString(pattern).replace(QLatin1String("%c"), column));
    return parts.join(QLatin1Char(','));
}

// SQLite turns UTF-16 into UTF-8 itself and pairs a lone high surrogate with whatever unit
// follows, so the next character would be lost. A lone surrogate (it has no UTF-8 form) is
// stored as U+FFFD instead.
QString withoutLoneSurrogates(const QString &text)
{
    if (!Unicode::hasLoneSurrogate(text))
        return text;
    QString out = text;
    // The length stays the same, because U+FFFD is one unit. D83D DE00 is a pair and is skipped
    // whole, while D83D 0041 becomes FFFD 0041 and keeps its "A".
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t unit = out[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < out.size() && QChar::isLowSurrogate(out[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(unit))
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

// The statements read this->table and this->columns because the parameters have been moved from by
// then. Members initialise in declaration order, so the names must stay declared above the
// statements in the class. Names enter the SQL unquoted and must be plain identifiers. In update
// the id is the last bound value: "UPDATE t SET a=?,b=? WHERE id=?".
EntityDescription::EntityDescription(
    QString table, QStringList columns, QString uniqueColumn, int saveOrder, PersistentModel *(*make)())
    : table(std::move(table))
    , columns(std::move(columns))
    , uniqueColumn(std::move(uniqueColumn))
    , saveOrder(saveOrder)
    , make(make)
    , selectAll(
          QStringLiteral("SELECT id,%1 FROM %2 ORDER BY id").arg(this->columns.join(QLatin1Char(',')), this->table))
    , selectIds(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(this->table))
    , selectById(
          QStringLiteral("SELECT id,%1 FROM %2 WHERE id=?").arg(this->columns.join(QLatin1Char(',')), this->table))
    , selectIdByUnique(this->uniqueColumn.isEmpty()
              ? QString()
              : QStringLiteral("SELECT id FROM %1 WHERE %2=?").arg(this->table, this->uniqueColumn))
    , insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(this->table, this->columns.join(QLatin1Char(',')), joined(this->columns, QStringLiteral("?"))))
    , update(
          QStringLiteral("UPDATE %1 SET %2 WHERE id=?").arg(this->table, joined(this->columns, QStringLiteral("%c=?"))))
    , remove(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(this->table))
{
}

PersistentModel::PersistentModel(QObject *parent)
    : QObject(parent)
{
}

PersistentModel::~PersistentModel() = default;

bool PersistentModel::hasSameIdentity(const PersistentModel *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Unsaved objects share row id 0, so they match only themselves. Row ids repeat across tables
    // and stores, hence the context and entity checks. Entities are compared by address, so
    // entity() must return the same object for every instance of a type.
    return m_rowId != 0 && m_rowId == other->m_rowId && m_context == other->m_context && &entity() == &other->entity();
}

void PersistentModel::didChange(int column)
{
    // Before insertion there is no context to tell, and nothing is lost: the insert statement
    // names every column.
    if (m_context)
        m_context->noteChanged(this, column);
}

QVariant PersistentModel::storedText(const QString &text)
{
    // A null QString reaches SQLite as NULL; every text column but the optional ones is NOT NULL.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(withoutLoneSurrogates(text));
}

QVariant PersistentModel::storedDate(const QDateTime &date)
{
    // An invalid date becomes a typed NULL, which a NOT NULL column refuses.
    return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant(QMetaType::fromType<qint64>());
}

QVariant PersistentModel::storedOptionalDate(const std::optional<QDateTime> &date)
{
    return date ? storedDate(*date) : QVariant(QMetaType::fromType<qint64>());
}

QDateTime PersistentModel::dateFromStored(const QVariant &value)
{
    if (value.isNull())
        return {};
    // The result is the same instant in UTC, whatever time zone the stored date was in.
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

std::optional<QDateTime> PersistentModel::optionalDateFromStored(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return dateFromStored(value);
}

QVariant PersistentModel::storedUuid(const QUuid &uuid)
{
    // One fixed spelling matters because SQLite compares text case-sensitively by default, also
    // when a row is looked up by its unique column.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QUuid PersistentModel::uuidFromStored(const QVariant &value)
{
    return QUuid::fromString(value.toString());
}

QVariant PersistentModel::storedTextList(const QStringList &list)
{
    // An empty list is stored as "[]", not NULL, so it fits a NOT NULL column.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList PersistentModel::textListFromStored(const QVariant &value)
{
    // Text that is not a JSON array gives an empty list, and an entry that is not a string gives
    // an empty text.
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &entry : array)
        list.append(entry.toString());
    return list;
}

QVariant PersistentModel::storedOptionalText(const std::optional<QString> &text)
{
    // An empty text is stored as '' and none as NULL, so the two stay apart.
    return text ? storedText(*text) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QString> PersistentModel::optionalTextFromStored(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}
