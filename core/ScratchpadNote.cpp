/*
 * Keeps the draft's text and date and maps them to a two-column row; the Column positions, the
 * names in staticEntity and the two conversion methods must keep the same order.
 */
#include "core/ScratchpadNote.h"

#include <QSqlQuery>

namespace {

// Positions in the entity's column list.
enum Column { TextColumn, UpdatedAtColumn };

} // namespace

std::unique_ptr<ScratchpadNote> ScratchpadNote::create(const QString &text, const QDateTime &updatedAt)
{
    std::unique_ptr<ScratchpadNote> note(new ScratchpadNote);
    note->m_text = text;
    note->m_updatedAt = updatedAt;
    return note;
}

const EntityDescription &ScratchpadNote::staticEntity()
{
    static const EntityDescription entity(QStringLiteral("scratchpad_note"),
        {QStringLiteral("text"), QStringLiteral("updated_at")}, QString(), 2,
        []() -> PersistentModel * { return new ScratchpadNote; });
    return entity;
}

void ScratchpadNote::setText(const QString &text)
{
    m_text = text;
    // Runs after the assignment, so whatever reacts to the change or the signal reads the new
    // text.
    didChange(TextColumn);
    emit textChanged();
}

void ScratchpadNote::setUpdatedAt(const QDateTime &updatedAt)
{
    m_updatedAt = updatedAt;
    didChange(UpdatedAtColumn);
    emit updatedAtChanged();
}

QVariantList ScratchpadNote::columnValues(const ModelContext &) const
{
    return {storedText(m_text), storedDate(m_updatedAt)};
}

void ScratchpadNote::readColumns(const QSqlQuery &query, int first, ModelContext &)
{
    // `first` is where this entity's columns begin in the query: with 3, the text is read at 3 and
    // the date at 4.
    m_text = query.value(first).toString();
    m_updatedAt = dateFromStored(query.value(first + 1));
}
