/*
 * Presents the window state's folders and tags as a two-level tree, with section headings at the
 * top and rows beneath them. The tree's shape comes from m_folders and m_tags, copies of the
 * state's lists that only sync() replaces, while folder names and badge counts are read live.
 * sync() runs at construction and on every sidebarChanged: it resets the model when a list
 * differs, otherwise it only announces new values, and it puts a reset off while a folder is being
 * renamed.
 */
#include "library/LibrarySidebarModel.h"

#include "core/SnippetFolder.h"
#include "kit/Unicode.h"
#include "library/LibraryWindowState.h"
#include "resources/SymbolTable.h"

#include <QIcon>

namespace {

// A section heading has internal id 0; a row carries its section + 1.
constexpr quintptr headingId = 0;

// Zero gives a null string, not "0".
QString badge(qsizetype count)
{
    return count > 0 ? QString::number(count) : QString();
}

} // namespace

LibrarySidebarModel::LibrarySidebarModel(LibraryWindowState &state, QObject *parent)
    : QAbstractItemModel(parent)
    , m_state(state)
{
    connect(&m_state, &LibraryWindowState::sidebarChanged, this, &LibrarySidebarModel::sync);
    // Catches up once the rename ends; without this the tree would keep its old rows until the
    // next sidebarChanged.
    connect(&m_state, &LibraryWindowState::renamingFolderIdChanged, this, [this] {
        if (m_stale && !m_state.renamingFolderId())
            sync();
    });
    sync();
}

QList<LibrarySidebarModel::Section> LibrarySidebarModel::sections() const
{
    // Tags comes last so that dropping it moves no other section. Folders must stay at position 1
    // and tags at 2, because folderAt(), indexOf() and indexOfFolder() have those numbers written
    // in.
    if (m_tags.isEmpty())
        return {Section::library, Section::folders};
    return {Section::library, Section::folders, Section::tags};
}

QModelIndex LibrarySidebarModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, headingId);
    // The fourth folder, row 3 under heading row 1, gets id 2; parent() subtracts 1 to find
    // heading row 1 again.
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex LibrarySidebarModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == headingId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, headingId);
}

int LibrarySidebarModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(sections().size());
    // Rows are leaves; only headings have children.
    if (parent.internalId() != headingId)
        return 0;
    switch (sections().value(parent.row())) {
    case Section::library:
        return 1;
    case Section::folders:
        return int(m_folders.size());
    case Section::tags:
        return int(m_tags.size());
    }
    return 0;
}

int LibrarySidebarModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LibrarySidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == headingId) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        switch (sections().value(index.row())) {
        case Section::library:
            return tr("Library");
        case Section::folders:
            return tr("Folders");
        case Section::tags:
            return tr("Tags");
        }
        return {};
    }
    const Section section = sections().value(int(index.internalId() - 1));
    if (section == Section::library) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return tr("All Snippets");
        case Qt::DecorationRole:
            return SymbolTable::icon(QStringLiteral("tray.full"));
        case BadgeRole:
            return badge(m_state.snippetCount());
        default:
            return {};
        }
    }
    if (section == Section::folders) {
        // value() gives a null pointer for a row out of range, where at() would assert or read
        // past the list.
        const SnippetFolder *folder = m_folders.value(index.row());
        if (!folder)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return folder->name().isEmpty() ? tr("Untitled Folder") : folder->name();
        // Editing gets the real name, so an unnamed folder opens an empty field and the "Untitled
        // Folder" placeholder is not saved as its name.
        case Qt::EditRole:
            return folder->name();
        case Qt::ToolTipRole:
            return folder->name().toHtmlEscaped();
        case Qt::DecorationRole:
            return SymbolTable::icon(
                folder->isInbox() ? QStringLiteral("tray.and.arrow.down") : QStringLiteral("folder"));
        case BadgeRole:
            return badge(folder->snippets().size());
        case IsInboxRole:
            return folder->isInbox();
        default:
            return {};
        }
    }
    const QString tag = m_tags.value(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return tag;
    case Qt::ToolTipRole:
        return tag.toHtmlEscaped();
    case Qt::DecorationRole:
        return SymbolTable::icon(QStringLiteral("tag"));
    default:
        return {};
    }
}

bool LibrarySidebarModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // folderAt() is null for headings, the library row and tags, so only a folder other than the
    // inbox can be renamed. No dataChanged is emitted here; the nameChanged handler connected in
    // sync() does that.
    SnippetFolder *folder = folderAt(index);
    if (role != Qt::EditRole || !folder || folder->isInbox())
        return false;
    // Into the model object at once; the window's next save writes it.
    folder->setName(value.toString());
    return true;
}

Qt::ItemFlags LibrarySidebarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == headingId)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Keep this condition in step with setData(), or the view would open an editor whose text is
    // then refused.
    if (const SnippetFolder *folder = folderAt(index); folder && !folder->isInbox())
        flags |= Qt::ItemIsEditable;
    return flags;
}

std::optional<LibrarySelection> LibrarySidebarModel::selectionAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == headingId)
        return std::nullopt;
    switch (sections().value(int(index.internalId() - 1))) {
    case Section::library:
        return LibrarySelection::all();
    case Section::folders:
        if (const SnippetFolder *folder = m_folders.value(index.row()))
            return LibrarySelection::folder(folder->uuid());
        return std::nullopt;
    case Section::tags:
        return LibrarySelection::tag(m_tags.value(index.row()));
    }
    return std::nullopt;
}

QModelIndex LibrarySidebarModel::indexOf(const LibrarySelection &selection) const
{
    switch (selection.kind()) {
    case LibrarySelection::Kind::all:
        // The inner call makes the library heading, the outer one its single row.
        return index(0, 0, index(0, 0));
    case LibrarySelection::Kind::folder:
        return indexOfFolder(selection.folderId());
    case LibrarySelection::Kind::tag: {
        // Both sides are normalised, so a selection holding "e" plus U+0301 finds a tag stored as
        // "é", in line with LibrarySelection's equality.
        const QString wanted = Unicode::nfc(selection.tagText());
        for (int row = 0; row < m_tags.size(); ++row) {
            if (Unicode::nfc(m_tags.at(row)) == wanted)
                return index(row, 0, index(2, 0));
        }
        return {};
    }
    }
    return {};
}

SnippetFolder *LibrarySidebarModel::folderAt(const QModelIndex &index) const
{
    // Rows carry their section's position plus 1, and folders are at position 1, hence 2.
    if (!index.isValid() || index.internalId() != quintptr(1) + 1)
        return nullptr;
    return m_folders.value(index.row());
}

// Gives an invalid index when no row has this id, which callers have to check.
QModelIndex LibrarySidebarModel::indexOfFolder(const QUuid &id) const
{
    for (int row = 0; row < m_folders.size(); ++row) {
        if (m_folders.at(row)->uuid() == id)
            return index(row, 0, index(1, 0));
    }
    return {};
}

void LibrarySidebarModel::refreshValues()
{
    const auto all = [this](int section) {
        const QModelIndex heading = index(section, 0);
        const int rows = rowCount(heading);
        // An empty section is skipped, since its last row would be -1 and the index invalid.
        // Headings are not announced, as their texts do not depend on the lists.
        if (rows > 0)
            emit dataChanged(index(0, 0, heading), index(rows - 1, 0, heading));
    };
    for (int section = 0; section < sections().size(); ++section)
        all(section);
}

void LibrarySidebarModel::sync()
{
    const QList<SnippetFolder *> &folders = m_state.folders();
    const QStringList &tags = m_state.allTags();
    // Compares pointers in order, so an added, removed or moved folder counts as a difference but
    // a renamed one does not.
    const bool sameFolders = folders.size() == m_folders.size() && (folders.isEmpty() || folders == m_folders);
    if (sameFolders && tags == m_tags) {
        // The lists may match again after a postponed change, for instance when a tag appeared and
        // vanished during a rename; no reset is owed then.
        m_stale = false;
        refreshValues();
        return;
    }
    if (m_state.renamingFolderId()) {
        // The open name field stays where it is; counts and names still change in place.
        m_stale = true;
        refreshValues();
        return;
    }
    m_stale = false;
    beginResetModel();
    // A folder that stays in the list would otherwise gain another handler at each reset and
    // announce one rename several times.
    for (const QMetaObject::Connection &connection : std::as_const(m_nameConnections))
        disconnect(connection);
    m_nameConnections.clear();
    m_folders = folders;
    m_tags = tags;
    for (SnippetFolder *folder : std::as_const(m_folders)) {
        m_nameConnections.append(connect(folder, &SnippetFolder::nameChanged, this, [this, folder] {
            // The row is looked up when the signal fires rather than captured, and a folder that
            // is not found announces nothing.
            const QModelIndex row = indexOfFolder(folder->uuid());
            if (row.isValid())
                emit dataChanged(row, row);
        }));
    }
    endResetModel();
}
