#pragma once

#include "library/LibrarySelection.h"

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QStringList>

#include <optional>

class LibraryWindowState;
class SnippetFolder;

// The sidebar's two levels: the sections "Library", "Folders" and (when the library has tags)
// "Tags", each with its rows. A folder row edits the folder's name in place, written into the
// model object as typed. The model follows the state and is never reset while a folder is being
// renamed: a change of the structure then waits for the rename to end, while names and counts
// still update in place.
class LibrarySidebarModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        // The count shown at the row's trailing edge, as text; empty for none and for 0.
        BadgeRole = Qt::UserRole + 200,
        IsInboxRole,
    };
    enum class Section { library, folders, tags };

    explicit LibrarySidebarModel(LibraryWindowState &state, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The scope a row stands for; none for a section heading.
    std::optional<LibrarySelection> selectionAt(const QModelIndex &index) const;
    QModelIndex indexOf(const LibrarySelection &selection) const;
    SnippetFolder *folderAt(const QModelIndex &index) const;
    QModelIndex indexOfFolder(const QUuid &id) const;

private:
    QList<Section> sections() const;
    void sync();
    void refreshValues();

    LibraryWindowState &m_state;
    QList<SnippetFolder *> m_folders;
    QStringList m_tags;
    QList<QMetaObject::Connection> m_nameConnections;
    bool m_stale = false;
};
