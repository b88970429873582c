/*
 * Maps one push id to a single-column row: the factory in the entity description makes a blank
 * object, readColumns fills it, and columnValues writes the id in the same form that uniqueValue
 * reports.
 */
#include "core/ScratchpadDelivery.h"

#include <QSqlQuery>

namespace {

// Positions in the entity's column list.
enum Column { IdColumn };

} // namespace

std::unique_ptr<ScratchpadDelivery> ScratchpadDelivery::create(const QUuid &id)
{
    std::unique_ptr<ScratchpadDelivery> delivery(new ScratchpadDelivery);
    // Written directly and not through setId, so a new object records no change and emits no
    // signal.
    delivery->m_id = id;
    return delivery;
}

const EntityDescription &ScratchpadDelivery::staticEntity()
{
    static const EntityDescription entity(QStringLiteral("scratchpad_delivery"), {QStringLiteral("delivery_id")},
        QStringLiteral("delivery_id"), 3, []() -> PersistentModel * { return new ScratchpadDelivery; });
    return entity;
}

void ScratchpadDelivery::setId(const QUuid &id)
{
    m_id = id;
    didChange(IdColumn);
    emit idChanged();
}

QVariantList ScratchpadDelivery::columnValues(const ModelContext &) const
{
    return {storedUuid(m_id)};
}

void ScratchpadDelivery::readColumns(const QSqlQuery &query, int first, ModelContext &)
{
    m_id = uuidFromStored(query.value(first));
}

QVariant ScratchpadDelivery::uniqueValue() const
{
    return storedUuid(m_id);
}
