#pragma once

#include "core/PersistentModel.h"

#include <QUuid>

#include <memory>

// The id of an inbox push whose text was already appended to the scratchpad, so that a repeated
// delivery is appended once. The id is unique: saving a second object with a stored id leaves one
// row. Every set notifies, also of an equal value.
class ScratchpadDelivery final : public PersistentModel
{
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id WRITE setId NOTIFY idChanged)

public:
    static std::unique_ptr<ScratchpadDelivery> create(const QUuid &id);

    static const EntityDescription &staticEntity();
    const EntityDescription &entity() const override { return staticEntity(); }

    QUuid id() const { return m_id; }
    void setId(const QUuid &id);

signals:
    void idChanged();

protected:
    QVariantList columnValues(const ModelContext &context) const override;
    void readColumns(const QSqlQuery &query, int first, ModelContext &context) override;
    QVariant uniqueValue() const override;

private:
    ScratchpadDelivery() = default;

    QUuid m_id;
};
