/*
 * Shows the library's snippet list under a header, with a page laid over it when there is nothing
 * to list, and turns clicks, keys, drops and menu choices into calls on the window state. Nothing
 * here changes rows itself: the state changes, its signals refresh the model, and this widget then
 * redraws header, selection and empty page from the state. Two flags keep selection changes made
 * by code from being written back as choices of the user's.
 */
#include "library/SnippetListView.h"

#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "library/LibraryWindowState.h"
#include "library/SnippetListModel.h"
#include "resources/SymbolTable.h"
#include "widgets/SnippetRowDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// A list whose right click never moves the selection and whose Delete key asks to delete.
class SnippetRows : public QListView
{
public:
    SnippetRows(SnippetListView &owner, LibraryWindowState &state, QWidget *parent)
        : QListView(parent)
        , m_owner(owner)
        , m_state(state)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The press stops here so the base class can't select the row. The context menu arrives as
        // an event of its own and still opens.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QListView::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Over blank space the index is invalid and its row is -1, for which snippetAt() gives
        // null, so no menu opens. The cast below holds because the constructor installs a
        // SnippetListModel on this list.
        const QModelIndex row = indexAt(event->pos());
        auto *model = static_cast<SnippetListModel *>(this->model());
        if (Snippet *snippet = model->snippetAt(row.row()))
            m_owner.showMenuFor(snippet, event->globalPos());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Acts on the state's selected snippet, not the view's current row, and only marks it as
        // pending deletion. The key is consumed even when nothing is selected.
        if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
            if (Snippet *selected = m_state.selectedSnippet())
                m_state.setSnippetPendingDeletion(selected);
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    SnippetListView &m_owner;
    LibraryWindowState &m_state;
};

} // namespace

SnippetListView::SnippetListView(LibraryWindowState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new SnippetListModel(state, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 12, 16, 12);
    headerLayout->setSpacing(4);
    m_heading = new QLabel(header);
    // Labels guess at rich text by default; a title containing angle brackets must appear as
    // typed.
    m_heading->setTextFormat(Qt::PlainText);
    QFont headline = m_heading->font();
    headline.setBold(true);
    headline.setPointSizeF(headline.pointSizeF() * 1.1);
    m_heading->setFont(headline);
    headerLayout->addWidget(m_heading);
    auto *summary = new QHBoxLayout;
    summary->setSpacing(4);
    m_count = new QLabel(header);
    m_order = new QLabel(header);
    auto *dot = new QLabel(QStringLiteral("\u00b7"), header);
    for (QLabel *label : {m_count, dot, m_order}) {
        label->setTextFormat(Qt::PlainText);
        QFont caption = label->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        label->setFont(caption);
        label->setForegroundRole(QPalette::PlaceholderText);
        summary->addWidget(label);
    }
    summary->addStretch(1);
    headerLayout->addLayout(summary);
    column->addWidget(header);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);

    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    // Both pages share one rectangle and the list stays in place underneath; showEmptyState()
    // shows or hides the page over it instead of switching the layout's current page.
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_list = new SnippetRows(*this, state, body);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SnippetRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // The view measures one row and uses that size for the rest, so the delegate must give rows
    // equal heights.
    m_list->setUniformItemSizes(true);
    // These drag settings stay on in every scope. Whether a drag can start or land is decided by
    // the model's flags and canDropMimeData(), which follow the state's canReorder().
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setAccessibleName(tr("Snippets"));

    m_empty = new QWidget(body);
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setSpacing(8);
    emptyLayout->addStretch(1);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyTitle = new QLabel(m_empty);
    m_emptyTitle->setTextFormat(Qt::PlainText);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    QFont emptyFont = m_emptyTitle->font();
    emptyFont.setBold(true);
    emptyFont.setPointSizeF(emptyFont.pointSizeF() * 1.15);
    m_emptyTitle->setFont(emptyFont);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    emptyLayout->addWidget(m_emptyIcon);
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addWidget(m_emptyText);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_newButton = new QPushButton(SymbolTable::icon(QStringLiteral("plus")), tr("New snippet"), m_empty);
    m_searchAllButton = new QPushButton(tr("Search all snippets"), m_empty);
    m_clearButton = new QPushButton(tr("Clear search"), m_empty);
    for (QPushButton *button : {m_newButton, m_searchAllButton, m_clearButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    emptyLayout->addLayout(buttons);
    // Twice the stretch of the one on top: with 300 spare pixels, about 100 go above the content
    // and 200 below, so it sits a little high.
    emptyLayout->addStretch(2);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    column->addWidget(body, 1);

    setMinimumWidth(240);
    setMaximumWidth(420);

    connect(m_newButton, &QPushButton::clicked, this, [this] { m_state.createNewSnippet(); });
    connect(m_searchAllButton, &QPushButton::clicked, this, [this] { m_state.searchAll(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { m_state.clearSearch(); });
    // With rows A, B, C, dropping C in front of A gives moved = [C] and before = A; dropping A
    // past the end gives moved = [A] and no before.
    m_model->onReorder = [this](const QList<QUuid> &moved, const std::optional<QUuid> &before) {
        m_state.reorderSnippets(moved, before);
    };
    // The selection, not the current row: removing the current row moves the current index to
    // a neighbour, which is no choice of the user's.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Both showSelection() and a sync of the model can change the selection. Without this
        // check, a row going away could overwrite the state's selected id.
        if (m_applying || m_syncing)
            return;
        const QModelIndexList chosen = m_list->selectionModel()->selectedIndexes();
        // A cleared selection is not reported, so the state keeps its id.
        if (chosen.size() != 1)
            return;
        if (const Snippet *snippet = m_model->snippetAt(chosen.first().row()))
            m_state.setSelectedSnippetId(snippet->uuid());
    });
    // The model's sync() has one way out and emits both signals on it, so the flag can't stay set
    // afterwards.
    connect(m_model, &SnippetListModel::syncStarted, this, [this] { m_syncing = true; });
    connect(m_model, &SnippetListModel::syncFinished, this, [this] { m_syncing = false; });
    // The model connected to this signal in its own constructor, and Qt calls slots in connection
    // order. Its rows are therefore already the new ones when showSelection() looks up a row;
    // creating the model after this connection would break that.
    connect(&m_state, &LibraryWindowState::visibleSnippetsChanged, this, [this] {
        showHeader();
        showSelection();
        showEmptyState();
    });
    connect(&m_state, &LibraryWindowState::scopeTitleChanged, this, &SnippetListView::showHeader);
    connect(&m_state, &LibraryWindowState::selectedSnippetIdChanged, this, &SnippetListView::showSelection);
    showHeader();
    showSelection();
    showEmptyState();
}

// For a scope titled Work, a search shows "Search results" above and "In Work" below; otherwise
// Work is the heading and the second line names the sort order.
void SnippetListView::showHeader()
{
    const QString scope = m_state.scopeTitle();
    m_heading->setText(m_state.isSearching() ? tr("Search results") : scope);
    m_heading->setToolTip(scope.toHtmlEscaped());
    m_count->setText(tr("%n snippet(s)", nullptr, int(m_state.visibleSnippets().size())));
    if (m_state.isSearching())
        m_order->setText(tr("In %1").arg(scope));
    else
        m_order->setText(m_state.canReorder() ? tr("Manual order") : tr("Sorted by title"));
}

void SnippetListView::showSelection()
{
    // The selection is the state's, by uuid: after a re-sort or a refresh it is put back on its
    // row, and a hidden one shows no highlighted row.
    m_applying = true;
    const std::optional<QUuid> &id = m_state.selectedSnippetId();
    const int row = id ? m_model->rowOf(*id) : -1;
    if (row >= 0) {
        const QModelIndex index = m_model->index(row);
        // Both are checked because a row can be current without being selected.
        if (m_list->currentIndex() != index || !m_list->selectionModel()->isSelected(index))
            m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(index);
    } else {
        // Clears the current index too, but only in the view: the state's id stays, so the
        // highlight returns once that snippet is visible again.
        m_list->selectionModel()->clear();
    }
    m_applying = false;
}

void SnippetListView::showEmptyState()
{
    const bool empty = m_state.visibleSnippets().isEmpty();
    m_empty->setVisible(empty);
    if (empty)
        m_empty->raise();
    // The texts and buttons are left stale while the page is hidden; they are set again whenever
    // the list is found empty.
    if (!empty)
        return;
    const bool searching = m_state.isSearching();
    m_emptyIcon->setPixmap(
        SymbolTable::icon(searching ? QStringLiteral("magnifyingglass") : QStringLiteral("tray.full")).pixmap(32, 32));
    m_emptyTitle->setText(searching ? tr("No matches") : tr("No snippets yet"));
    m_emptyText->setText(searching ? tr("Try a different title, keyword, tag, or phrase.")
                                   : tr("Save a command, prompt, or message to reuse."));
    // A search without matches offers to clear it and, if the state allows, to widen it; creating
    // a snippet is offered only outside a search.
    m_newButton->setVisible(!searching);
    m_searchAllButton->setVisible(searching && m_state.canSearchAll());
    m_clearButton->setVisible(searching);
}

// In a menu text a single ampersand marks a shortcut letter and a tab starts the shortcut column.
// "R&D" becomes "R&&D", which the menu shows as "R&D".
QString SnippetListView::menuText(const QString &userText)
{
    QString text = userText;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

void SnippetListView::showMenuFor(Snippet *snippet, const QPoint &globalPosition)
{
    // exec() below runs an event loop, during which the snippet or a folder may be destroyed. The
    // actions hold guarded pointers and do nothing once theirs is null; the raw pointers are used
    // only before the menu opens.
    QPointer<Snippet> target(snippet);
    QMenu menu(this);
    menu.addAction(SymbolTable::icon(QStringLiteral("plus.square.on.square")), tr("Duplicate"), this, [this, target] {
        if (target)
            m_state.duplicateSnippet(target);
    });
    QMenu *move = menu.addMenu(SymbolTable::icon(QStringLiteral("folder")), tr("Move to folder"));
    QAction *unfile = move->addAction(tr("No folder"), this, [this, target] {
        if (target)
            m_state.moveSnippet(target, nullptr);
    });
    unfile->setEnabled(snippet->folder() != nullptr);
    move->addSeparator();
    for (SnippetFolder *folder : m_state.folders()) {
        QPointer<SnippetFolder> into(folder);
        QAction *entry = move->addAction(menuText(folder->name()), this, [this, target, into] {
            if (target && into)
                m_state.moveSnippet(target, into);
        });
        // The folder the snippet is already in is greyed out, matched by uuid; an unfiled snippet
        // can go to any of them.
        entry->setEnabled(!snippet->folder() || snippet->folder()->uuid() != folder->uuid());
    }
    menu.addSeparator();
    menu.addAction(SymbolTable::icon(QStringLiteral("trash")), tr("Delete"), this, [this, target] {
        if (target)
            m_state.setSnippetPendingDeletion(target);
    });
    menu.exec(globalPosition);
}
