#pragma once

#include "core/PersistentModel.h"

#include <QDateTime>

#include <memory>

// The scratchpad draft; the store keeps one (QuorvelleStore::scratchpadNote), though nothing in
// the schema enforces it. Every set notifies, also of an equal value.
class ScratchpadNote final : public PersistentModel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QDateTime updatedAt READ updatedAt WRITE setUpdatedAt NOTIFY updatedAtChanged)

public:
    // The text is kept as given: the scratchpad's callers remove U+0000 before they set it.
    static std::unique_ptr<ScratchpadNote> create(const QString &text, const QDateTime &updatedAt);

    static const EntityDescription &staticEntity();
    const EntityDescription &entity() const override { return staticEntity(); }

    QString text() const { return m_text; }
    QDateTime updatedAt() const { return m_updatedAt; }
    void setText(const QString &text);
    void setUpdatedAt(const QDateTime &updatedAt);

signals:
    void textChanged();
    void updatedAtChanged();

protected:
    QVariantList columnValues(const ModelContext &context) const override;
    void readColumns(const QSqlQuery &query, int first, ModelContext &context) override;

private:
    ScratchpadNote() = default;

    QString m_text;
    QDateTime m_updatedAt;
};
