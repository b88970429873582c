#pragma once

#include "core/PersistentModel.h"
#include "core/SnippetFolder.h"
#include "core/SnippetSummary.h"
#include "kit/Clock.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

// One reusable text. Every set notifies, also of an equal value, and no setter touches another
// property (callers keep `updatedAt` themselves); setting `folder` keeps both folders'
// `snippets` consistent.
class Snippet final : public PersistentModel
{
    Q_OBJECT
    Q_PROPERTY(QUuid uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(bool isMonospaced READ isMonospaced WRITE setIsMonospaced NOTIFY isMonospacedChanged)
    Q_PROPERTY(qint64 sortIndex READ sortIndex WRITE setSortIndex NOTIFY sortIndexChanged)
    Q_PROPERTY(qint64 useCount READ useCount WRITE setUseCount NOTIFY useCountChanged)
    Q_PROPERTY(std::optional<QDateTime> lastUsedAt READ lastUsedAt WRITE setLastUsedAt NOTIFY lastUsedAtChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt NOTIFY createdAtChanged)
    Q_PROPERTY(QDateTime updatedAt READ updatedAt WRITE setUpdatedAt NOTIFY updatedAtChanged)
    Q_PROPERTY(
        std::optional<QString> sourceAppName READ sourceAppName WRITE setSourceAppName NOTIFY sourceAppNameChanged)
    Q_PROPERTY(
        std::optional<QString> sourceBundleID READ sourceBundleID WRITE setSourceBundleID NOTIFY sourceBundleIDChanged)
    Q_PROPERTY(SnippetFolder *folder READ folder WRITE setFolder NOTIFY folderChanged)

public:
    // The only way to make a snippet: a new random uuid, U+0000 removed from the title, the
    // trigger, the body and each tag (emptied tags stay), use count 0, and `createdAt` equal to
    // `updatedAt` from one reading of `clock`. The source fields are kept as given. The new
    // snippet belongs to no context until inserted.
    static std::unique_ptr<Snippet> create(const QString &title, const QString &trigger, const QString &body,
        const QStringList &tags, bool isMonospaced, qint64 sortIndex, SnippetFolder *folder = nullptr,
        const std::optional<QString> &sourceAppName = std::nullopt,
        const std::optional<QString> &sourceBundleID = std::nullopt, const Clock &clock = Clock::system());
    ~Snippet() override;

    static const EntityDescription &staticEntity();
    const EntityDescription &entity() const override { return staticEntity(); }

    QUuid uuid() const { return m_uuid; }
    QString title() const { return m_title; }
    QString trigger() const { return m_trigger; }
    QString body() const { return m_body; }
    QStringList tags() const { return m_tags; }
    bool isMonospaced() const { return m_isMonospaced; }
    qint64 sortIndex() const { return m_sortIndex; }
    qint64 useCount() const { return m_useCount; }
    std::optional<QDateTime> lastUsedAt() const { return m_lastUsedAt; }
    QDateTime createdAt() const { return m_createdAt; }
    QDateTime updatedAt() const { return m_updatedAt; }
    std::optional<QString> sourceAppName() const { return m_sourceAppName; }
    std::optional<QString> sourceBundleID() const { return m_sourceBundleID; }
    SnippetFolder *folder() const { return m_folder; }

    void setUuid(const QUuid &uuid);
    void setTitle(const QString &title);
    void setTrigger(const QString &trigger);
    void setBody(const QString &body);
    void setTags(const QStringList &tags);
    void setIsMonospaced(bool isMonospaced);
    void setSortIndex(qint64 sortIndex);
    void setUseCount(qint64 useCount);
    void setLastUsedAt(const std::optional<QDateTime> &lastUsedAt);
    void setCreatedAt(const QDateTime &createdAt);
    void setUpdatedAt(const QDateTime &updatedAt);
    void setSourceAppName(const std::optional<QString> &sourceAppName);
    void setSourceBundleID(const std::optional<QString> &sourceBundleID);
    void setFolder(SnippetFolder *folder);

    // The plain copy that search and the lists use.
    SnippetSummary summary() const;

    // A title made from a text: its first non-blank line, trimmed and cut to 60 Characters, else
    // "Untitled".
    static QString derivedTitle(QStringView text);

signals:
    void uuidChanged();
    void titleChanged();
    void triggerChanged();
    void bodyChanged();
    void tagsChanged();
    void isMonospacedChanged();
    void sortIndexChanged();
    void useCountChanged();
    void lastUsedAtChanged();
    void createdAtChanged();
    void updatedAtChanged();
    void sourceAppNameChanged();
    void sourceBundleIDChanged();
    void folderChanged();

protected:
    QVariantList columnValues(const ModelContext &context) const override;
    void readColumns(const QSqlQuery &query, int first, ModelContext &context) override;
    QVariant uniqueValue() const override;
    void willBeRemoved() override;

private:
    friend class SnippetFolder;
    Snippet() = default;

    QUuid m_uuid;
    QString m_title;
    QString m_trigger;
    QString m_body;
    QStringList m_tags;
    bool m_isMonospaced = false;
    qint64 m_sortIndex = 0;
    qint64 m_useCount = 0;
    std::optional<QDateTime> m_lastUsedAt;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    std::optional<QString> m_sourceAppName;
    std::optional<QString> m_sourceBundleID;
    QPointer<SnippetFolder> m_folder;
};
