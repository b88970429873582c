#pragma once

#include "core/PersistentModel.h"
#include "kit/Clock.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <memory>

class Snippet;

Q_MOC_INCLUDE("core/Snippet.h")

// A named group of snippets. `snippets` is the inverse of Snippet::folder and changes only
// through it; it carries no order (the manual order is Snippet::sortIndex). Every set notifies,
// also of an equal value.
class SnippetFolder final : public PersistentModel
{
    Q_OBJECT
    Q_PROPERTY(QUuid uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qint64 sortIndex READ sortIndex WRITE setSortIndex NOTIFY sortIndexChanged)
    Q_PROPERTY(bool isInbox READ isInbox WRITE setIsInbox NOTIFY isInboxChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt NOTIFY createdAtChanged)
    Q_PROPERTY(QList<Snippet *> snippets READ snippets NOTIFY snippetsChanged)

public:
    // A new random uuid, the name as given (not filtered), no snippets, `createdAt` now.
    static std::unique_ptr<SnippetFolder> create(
        const QString &name, qint64 sortIndex, bool isInbox, const Clock &clock = Clock::system());
    ~SnippetFolder() override;

    static const EntityDescription &staticEntity();
    const EntityDescription &entity() const override { return staticEntity(); }

    QUuid uuid() const { return m_uuid; }
    QString name() const { return m_name; }
    qint64 sortIndex() const { return m_sortIndex; }
    bool isInbox() const { return m_isInbox; }
    QDateTime createdAt() const { return m_createdAt; }
    // Stored snippets of the folder are read on first use.
    QList<Snippet *> snippets() const;

    void setUuid(const QUuid &uuid);
    void setName(const QString &name);
    void setSortIndex(qint64 sortIndex);
    void setIsInbox(bool isInbox);
    void setCreatedAt(const QDateTime &createdAt);

signals:
    void uuidChanged();
    void nameChanged();
    void sortIndexChanged();
    void isInboxChanged();
    void createdAtChanged();
    void snippetsChanged();

protected:
    QVariantList columnValues(const ModelContext &context) const override;
    void readColumns(const QSqlQuery &query, int first, ModelContext &context) override;
    QVariant uniqueValue() const override;
    void willBeRemoved() override;

private:
    friend class Snippet;
    friend class ModelContext;
    SnippetFolder() = default;

    // The relationship's bookkeeping; `notify` is false while objects are read from the store.
    void attach(Snippet *snippet, bool notify);
    void detach(Snippet *snippet, bool notify);
    // The snippets of a folder object whose row this folder took over.
    void adoptSnippetsOf(SnippetFolder *previous);

    QUuid m_uuid;
    QString m_name;
    qint64 m_sortIndex = 0;
    bool m_isInbox = false;
    QDateTime m_createdAt;
    QList<Snippet *> m_snippets;
    mutable bool m_snippetsFaulted = false;
};
