#include "library/SnippetListModel.h"

#include "core/Snippet.h"
#include "core/SnippetTextHelpers.h"
#include "kit/Unicode.h"
#include "library/LibraryWindowState.h"
#include "widgets/SnippetRowDelegate.h"

#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QTimer>

#include <algorithm>

SnippetListModel::SnippetListModel(LibraryWindowState &state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
{
    connect(&m_state, &LibraryWindowState::visibleSnippetsChanged, this, &SnippetListModel::sync);
    connect(&m_state, &LibraryWindowState::selectedSnippetIdChanged, this, &SnippetListModel::followSelected);
    sync();
}

int SnippetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString SnippetListModel::preview(const QString &body)
{
    const QList<QStringView> lines = SnippetText::splitLines(body);
    if (lines.isEmpty())
        return {};
    return Unicode::trimmedBlank(lines.first()).toString();
}

QVariant SnippetListModel::data(const QModelIndex &index, int role) const
{
    const Snippet *snippet = snippetAt(index.row());
    if (!snippet || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return SnippetText::shownTitle(snippet->title());
    case Qt::ToolTipRole:
        // Tool tips guess at rich text: a title is user text and is shown as such.
        return SnippetText::shownTitle(snippet->title()).toHtmlEscaped();
    case SnippetRowDelegate::TriggerRole:
        return preview(snippet->body());
    case SnippetRowDelegate::BadgeRole:
        return snippet->trigger();
    case SnippetRowDelegate::SelectedRole:
        return m_state.selectedSnippetId() == snippet->uuid();
    case UuidRole:
        return snippet->uuid();
    default:
        return {};
    }
}

Qt::ItemFlags SnippetListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_canReorder ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_canReorder)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList SnippetListModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *SnippetListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList ids;
    for (int row : rows) {
        if (const Snippet *snippet = snippetAt(row))
            ids.append(snippet->uuid().toString(QUuid::WithoutBraces));
    }
    auto *data = new QMimeData;
    data->setData(mimeType, ids.join(QLatin1Char('\n')).toLatin1());
    return data;
}

Qt::DropActions SnippetListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions SnippetListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

bool SnippetListModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return m_canReorder && data && data->hasFormat(mimeType);
}

bool SnippetListModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QList<QUuid> moved;
    for (const QByteArray &line : data->data(mimeType).split('\n')) {
        const QUuid id = QUuid::fromString(QLatin1String(line));
        if (!id.isNull())
            moved.append(id);
    }
    // Dropped onto a row: in front of it. Between rows: in front of the next one; past the end:
    // none.
    const int target = parent.isValid() ? parent.row() : row;
    std::optional<QUuid> before;
    if (const Snippet *snippet = snippetAt(target))
        before = snippet->uuid();
    QTimer::singleShot(0, this, [this, moved, before] {
        if (onReorder)
            onReorder(moved, before);
    });
    // False: the view must not move or remove rows itself; the new order comes back from the state.
    return false;
}

Snippet *SnippetListModel::snippetAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int SnippetListModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->uuid() == id)
            return row;
    }
    return -1;
}

void SnippetListModel::sync()
{
    emit syncStarted();
    m_canReorder = m_state.canReorder();
    const QList<Snippet *> &wanted = m_state.visibleSnippets();
    const QSet<Snippet *> wantedSet(wanted.cbegin(), wanted.cend());

    // Rows that go, in runs from the end so the rows before stay where they are.
    for (int end = int(m_rows.size()) - 1; end >= 0;) {
        if (wantedSet.contains(m_rows.at(end))) {
            --end;
            continue;
        }
        int start = end;
        while (start > 0 && !wantedSet.contains(m_rows.at(start - 1)))
            --start;
        beginRemoveRows({}, start, end);
        m_rows.remove(start, end - start + 1);
        endRemoveRows();
        end = start - 1;
    }

    const QSet<Snippet *> kept(m_rows.cbegin(), m_rows.cend());
    QList<Snippet *> keptInWantedOrder;
    keptInWantedOrder.reserve(m_rows.size());
    for (Snippet *snippet : wanted) {
        if (kept.contains(snippet))
            keptInWantedOrder.append(snippet);
    }

    // (Qt compares two empty pointer lists with a null memcmp: sizes first.)
    bool relaidOut = false;
    if (keptInWantedOrder.size() == m_rows.size() && (m_rows.isEmpty() || keptInWantedOrder == m_rows)) {
        // Same order: only insertions, in runs.
        for (int row = 0; row < wanted.size();) {
            if (row < m_rows.size() && m_rows.at(row) == wanted.at(row)) {
                ++row;
                continue;
            }
            int end = row;
            while (end + 1 < wanted.size() && !kept.contains(wanted.at(end + 1)))
                ++end;
            beginInsertRows({}, row, end);
            for (int at = row; at <= end; ++at)
                m_rows.insert(at, wanted.at(at));
            endInsertRows();
            row = end + 1;
        }
    } else {
        // A new order (a search, a re-sort): new rows first join at the end, then one layout
        // change puts every row in its place.
        QList<Snippet *> added;
        for (Snippet *snippet : wanted) {
            if (!kept.contains(snippet))
                added.append(snippet);
        }
        if (!added.isEmpty()) {
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + added.size() - 1));
            m_rows.append(added);
            endInsertRows();
        }
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QHash<Snippet *, int> newRow;
        newRow.reserve(wanted.size());
        for (int row = 0; row < wanted.size(); ++row)
            newRow.insert(wanted.at(row), row);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before)
            after.append(index.isValid() ? createIndex(newRow.value(m_rows.at(index.row()), -1), 0) : QModelIndex());
        m_rows = wanted;
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        relaidOut = true;
    }
    // Saved edits of rows that stayed (a push over an old id, a rename elsewhere) show too.
    // (A layout change repaints every row already.)
    if (!relaidOut && !m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    followSelected();
    emit syncFinished();
}

void SnippetListModel::followSelected()
{
    const std::optional<QUuid> &id = m_state.selectedSnippetId();
    Snippet *selected = nullptr;
    if (id) {
        const int row = rowOf(*id);
        selected = snippetAt(row);
    }
    if (selected == m_followed)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_followedConnections))
        disconnect(connection);
    m_followedConnections.clear();
    const auto repaint = [this](Snippet *snippet) {
        const int row = int(m_rows.indexOf(snippet));
        if (row >= 0)
            emit dataChanged(index(row), index(row));
    };
    if (m_followed)
        repaint(m_followed);
    m_followed = selected;
    if (!selected)
        return;
    repaint(selected);
    // The editor types into the selected snippet: its row shows every keystroke.
    for (auto signal : {&Snippet::titleChanged, &Snippet::triggerChanged, &Snippet::bodyChanged})
        m_followedConnections.append(connect(selected, signal, this, [repaint, selected] { repaint(selected); }));
}
