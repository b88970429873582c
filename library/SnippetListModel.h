#pragma once

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class LibraryWindowState;
class Snippet;

// The rows of the library's snippet list, following the window state's visible snippets without
// ever being reset: one run of rows that go is removed, one run of new ones inserted, and
// anything else (a new order, rows going or coming in many runs) is one layout change that
// carries the persistent indexes (and so the view's selection) along by snippet.
// Rows answer the shared row painter's roles. Dragging carries uuids under a MIME type of our
// own; a drop is reported as (ids, the id it lands before or none for the end) and moves nothing
// itself.
class SnippetListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        UuidRole = Qt::UserRole + 100,
    };
    static inline const QString mimeType = QStringLiteral("application/x-quorvelle-snippet-ids");

    explicit SnippetListModel(LibraryWindowState &state, QObject *parent = nullptr);

    // Runs on the next turn of the event loop after a drop, so the view finishes its drag first.
    std::function<void(const QList<QUuid> &moved, const std::optional<QUuid> &before)> onReorder;

    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(
        const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const override;
    bool dropMimeData(
        const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    Snippet *snippetAt(int row) const;
    // The row of the snippet with that id, or -1.
    int rowOf(const QUuid &id) const;

    // The second line of a row: the body's first line with any characters, trimmed of blanks.
    static QString preview(const QString &body);

signals:
    // Around every change of the rows: a view moves its current row while rows go, which is no
    // choice of the user's.
    void syncStarted();
    void syncFinished();

private:
    void sync();
    void followSelected();

    LibraryWindowState &m_state;
    QList<Snippet *> m_rows;
    QPointer<Snippet> m_followed;
    QList<QMetaObject::Connection> m_followedConnections;
    bool m_canReorder = false;
};
