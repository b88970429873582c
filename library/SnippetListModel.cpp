#include "library/SnippetListModel.h"

#include "core/Snippet.h"
#include "core/SnippetTextHelpers.h"
#include "kit/Unicode.h"
#include "library/LibraryWindowState.h"
#include "widgets/SnippetRowDelegate.h"

#include <QHash>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <utility>

SnippetListModel::SnippetListModel(LibraryWindowState &state, QObject *parent)
    : QAbstractListModel(parent)
    , m_state(state)
{
    connect(&m_state, &LibraryWindowState::visibleSnippetsChanged, this, &SnippetListModel::sync);
    connect(&m_state, &LibraryWindowState::selectedSnippetIdChanged, this, &SnippetListModel::followSelected);
    sync();
}

QModelIndex SnippetListModel::index(int row, int column, const QModelIndex &parent) const
{
    // The list view asks for every row's index on each layout: without the base's virtual calls.
    return column == 0 && row >= 0 && row < m_rows.size() && !parent.isValid() ? createIndex(row, 0) : QModelIndex();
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

namespace {

// Whether `part` is `whole` with rows left out, in the same order.
bool isSubsequence(const QList<Snippet *> &part, const QList<Snippet *> &whole)
{
    if (part.size() > whole.size())
        return false;
    qsizetype at = 0;
    for (qsizetype row = 0; row < whole.size() && at < part.size(); ++row) {
        if (whole.at(row) == part.at(at))
            ++at;
    }
    return at == part.size();
}

// The one run of rows that `longer` has beyond `shorter` (a subsequence of it), as (first,
// count); none when they differ in more than one run.
std::optional<std::pair<int, int>> singleRun(const QList<Snippet *> &shorter, const QList<Snippet *> &longer)
{
    qsizetype first = 0;
    while (first < shorter.size() && shorter.at(first) == longer.at(first))
        ++first;
    const qsizetype count = longer.size() - shorter.size();
    for (qsizetype row = first; row < shorter.size(); ++row) {
        if (shorter.at(row) != longer.at(row + count))
            return std::nullopt;
    }
    return std::pair(int(first), int(count));
}

} // namespace

void SnippetListModel::sync()
{
    emit syncStarted();
    m_canReorder = m_state.canReorder();
    const QList<Snippet *> &wanted = m_state.visibleSnippets();

    // (Qt compares two empty pointer lists with a null memcmp: sizes first.)
    const bool same = wanted.size() == m_rows.size() && (m_rows.isEmpty() || wanted == m_rows);
    std::optional<std::pair<int, int>> run;
    if (!same && wanted.size() < m_rows.size() && isSubsequence(wanted, m_rows))
        run = singleRun(wanted, m_rows);
    else if (!same && wanted.size() > m_rows.size() && isSubsequence(m_rows, wanted))
        run = singleRun(m_rows, wanted);

    if (same) {
        // Saved edits of rows that stayed (a push over an old id, a rename elsewhere) show too.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else if (run && wanted.size() < m_rows.size()) {
        // One run goes (a delete, a move out of the folder).
        beginRemoveRows({}, run->first, run->first + run->second - 1);
        m_rows.remove(run->first, run->second);
        endRemoveRows();
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else if (run) {
        beginInsertRows({}, run->first, run->first + run->second - 1);
        m_rows = wanted;
        endInsertRows();
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        // Anything else (a search, a re-sort, rows going or coming in many runs) is one layout
        // change: a run of removals each costs the view and the selection a pass, thousands of
        // them when a search narrows the whole library. The persistent indexes (and so the
        // view's selection) follow their snippets; those of rows that go become invalid. A
        // layout change repaints every row already.
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QHash<Snippet *, int> newRow;
        for (const QModelIndex &index : before) {
            if (Snippet *snippet = snippetAt(index.row()))
                newRow.insert(snippet, -1);
        }
        for (int row = 0; row < wanted.size() && !newRow.isEmpty(); ++row) {
            const auto found = newRow.find(wanted.at(row));
            if (found != newRow.end() && *found < 0)
                *found = row;
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &index : before) {
            const int row = newRow.value(snippetAt(index.row()), -1);
            after.append(row >= 0 ? createIndex(row, 0) : QModelIndex());
        }
        m_rows = wanted;
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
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
