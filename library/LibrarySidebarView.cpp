/*
 * Shows the library's scopes as a flat-looking tree and keeps no choice of its own: the scope and
 * the folder being renamed live in the window state. A click makes a row current, the handler
 * writes its scope to the state, and the state's signal leads back to showSelection, which then
 * finds nothing to do. A rename runs the other way: the state names a folder, startRenaming opens
 * its field, and the delegate clears the name again when the field is destroyed.
 */
#include "library/LibrarySidebarView.h"

#include "core/SnippetFolder.h"
#include "library/LibrarySidebarModel.h"
#include "library/LibraryWindowState.h"
#include "resources/SymbolTable.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Rows with a count at the trailing edge, section headings in small capitals of the secondary
// colour, and a name field that writes each keystroke into the folder.
class SidebarDelegate : public QStyledItemDelegate
{
public:
    SidebarDelegate(LibraryWindowState &state, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_state(state)
    {
    }

    // With a font 16 pixels high a row gets at least 26; a section heading after the first gets 8
    // more as a gap above it.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), option.fontMetrics.height() + 10));
        if (!index.parent().isValid() && index.row() > 0)
            size.setHeight(size.height() + 8);
        return size;
    }

    // The base class calls this from both sizeHint and paint, so the icon is swapped before
    // anything is drawn.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected) || option->icon.isNull())
            return;
        // The style's selected icon is blended into the highlight, where a grey symbol all but
        // vanishes: on the highlight the symbol takes the highlighted text's colour.
        const qreal ratio = option->widget ? option->widget->devicePixelRatioF() : 1.0;
        QPixmap tinted = option->icon.pixmap(option->decorationSize, ratio);
        {
            // The inner block ends the painter before the pixmap is copied into the icon.
            QPainter tint(&tinted);
            // SourceIn keeps the symbol's alpha and replaces its colour, so the fill leaves the
            // shape intact.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), option->palette.color(QPalette::HighlightedText));
        }
        QIcon icon;
        icon.addPixmap(tinted, QIcon::Normal);
        // With a Selected pixmap present, the style has no need to derive its own from the Normal
        // one.
        icon.addPixmap(tinted, QIcon::Selected);
        option->icon = icon;
    }

    // Headings are drawn by hand without the base class, so they get no highlight or icon. Other
    // rows are drawn by the base class first and the count goes on top, since the highlight would
    // otherwise cover it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.parent().isValid()) {
            painter->save();
            QFont font = option.font;
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 0.85);
            painter->setFont(font);
            painter->setPen(option.palette.color(QPalette::PlaceholderText));
            // Bottom alignment leaves the extra height from sizeHint above the text, next to the
            // section before it.
            painter->drawText(
                option.rect.adjusted(4, 0, -4, -2), Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
            painter->restore();
            return;
        }
        const QString badge = index.data(LibrarySidebarModel::BadgeRole).toString();
        QStyledItemDelegate::paint(painter, option, index);
        if (badge.isEmpty())
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, badge);
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *field = new QLineEdit(parent);
        field->setAccessibleName(QCoreApplication::translate("LibrarySidebarView", "Folder name"));
        // The persistent index follows the folder's row when rows shift above it and turns invalid
        // when the row goes, which the handler checks before writing.
        QPersistentModelIndex row(index);
        QAbstractItemModel *model = const_cast<QAbstractItemModel *>(index.model());
        // textEdited fires for the user's typing and not for setText, so filling the field at the
        // start writes nothing back.
        QObject::connect(field, &QLineEdit::textEdited, field, [model, row](const QString &text) {
            if (row.isValid())
                model->setData(row, text, Qt::EditRole);
        });
        return field;
    }

    // The cast holds because createEditor makes nothing but a QLineEdit.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        QStyledItemDelegate::destroyEditor(editor, index);
        // Return, a click elsewhere or the focus moving on all end the rename; there is no cancel.
        m_state.setRenamingFolderId(std::nullopt);
    }

private:
    LibraryWindowState &m_state;
};

} // namespace

LibrarySidebarView::LibrarySidebarView(LibraryWindowState &state, QWidget *parent)
    : QTreeView(parent)
    , m_state(state)
    , m_model(new LibrarySidebarModel(state, this))
{
    // This must come before selectionModel() is used below, as setModel installs a new selection
    // model.
    setModel(m_model);
    setItemDelegate(new SidebarDelegate(state, this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The user can't collapse a section; expandAll still works from code.
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(false);
    // No click or key opens the name field; a rename starts through startRenaming alone.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(tr("Library scopes"));
    setMinimumWidth(180);
    setMaximumWidth(300);
    expandAll();

    // A reset drops expansion, current row and any open field, so all three are restored from the
    // state.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        expandAll();
        showSelection();
        startRenaming();
    });
    // A new section starts collapsed, and the user has no means to open it.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { expandAll(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_applying)
            return;
        // A heading has no scope, so making it current leaves the state as it was.
        if (const std::optional<LibrarySelection> scope = m_model->selectionAt(current))
            m_state.setSidebarSelection(scope);
    });
    connect(&m_state, &LibraryWindowState::sidebarSelectionChanged, this, &LibrarySidebarView::showSelection);
    connect(&m_state, &LibraryWindowState::renamingFolderIdChanged, this, &LibrarySidebarView::startRenaming);
    connect(this, &QWidget::customContextMenuRequested, this, &LibrarySidebarView::showMenu);
    showSelection();
}

void LibrarySidebarView::mousePressEvent(QMouseEvent *event)
{
    // A right click opens the row's menu and leaves the scope as it is.
    if (event->button() == Qt::RightButton) {
        // The base class would make the row current and so change the scope. The menu request
        // comes as an event of its own and still arrives.
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

// An unset scope shows as the row for all snippets. A scope without a row clears the selection but
// stays in the state.
void LibrarySidebarView::showSelection()
{
    const QModelIndex wanted = m_model->indexOf(m_state.sidebarSelection().value_or(LibrarySelection::all()));
    if (wanted == currentIndex() && (!wanted.isValid() || selectionModel()->isSelected(wanted)))
        return;
    // Both calls below emit currentChanged at once; the flag keeps that from being taken for a
    // user's choice.
    m_applying = true;
    if (wanted.isValid())
        selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
    m_applying = false;
}

void LibrarySidebarView::startRenaming()
{
    const std::optional<QUuid> &id = m_state.renamingFolderId();
    if (!id)
        return;
    const QModelIndex row = m_model->indexOfFolder(*id);
    if (!row.isValid() || state() == QAbstractItemView::EditingState)
        return;
    scrollTo(row);
    // AllEditTriggers forces the edit although the view's own triggers are off.
    edit(row, QAbstractItemView::AllEditTriggers, nullptr);
}

void LibrarySidebarView::commitRename()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Each keystroke is in the folder already; closing the field ends the rename.
    if (auto *field = viewport()->findChild<QLineEdit *>())
        closeEditor(field, QAbstractItemDelegate::NoHint);
    // This matters when no field was found; otherwise the delegate has cleared the id and the
    // setter returns early.
    m_state.setRenamingFolderId(std::nullopt);
}

void LibrarySidebarView::showMenu(const QPoint &position)
{
    const QModelIndex row = indexAt(position);
    SnippetFolder *folder = m_model->folderAt(row);
    if (!folder || folder->isInbox())
        return;
    QMenu menu(this);
    // The menu runs its own event loop, in which the folder may be deleted; the pointer then turns
    // null and the actions do nothing.
    QPointer<SnippetFolder> target(folder);
    menu.addAction(tr("Rename"), this, [this, target] {
        if (target)
            m_state.setRenamingFolderId(target->uuid());
    });
    // This only names the folder in the state; nothing is removed here.
    menu.addAction(SymbolTable::icon(QStringLiteral("trash")), tr("Delete Folder"), this, [this, target] {
        if (target)
            m_state.setFolderPendingDeletion(target);
    });
    menu.exec(viewport()->mapToGlobal(position));
}
