#pragma once

#include <QTreeView>

class LibrarySidebarModel;
class LibraryWindowState;

// The sidebar column: the scopes of the library in sections, the chosen one bound to the
// window's scope, a folder's name edited in place, and each folder's menu (none for
// "Captured"). It changes nothing itself but the name being typed.
class LibrarySidebarView : public QTreeView
{
    Q_OBJECT
public:
    explicit LibrarySidebarView(LibraryWindowState &state, QWidget *parent = nullptr);

    LibrarySidebarModel *sidebarModel() const { return m_model; }
    // Ends a rename that is open, keeping what was typed.
    void commitRename();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showSelection();
    void startRenaming();
    void showMenu(const QPoint &position);

    LibraryWindowState &m_state;
    LibrarySidebarModel *m_model;
    bool m_applying = false;
};
