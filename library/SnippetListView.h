#pragma once

#include <QWidget>

class LibraryWindowState;
class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;
class Snippet;
class SnippetListModel;

// The middle column: the heading of the scope, the count and order line, and the snippets in
// the order the window gives, with the shared row painter. Clicking a row selects it; a right
// click opens the row's menu (duplicate, move, delete) without selecting it; Delete asks to
// delete the selected row; rows are dragged into a new order only while the scope allows it. An
// empty list shows what to do next. Every action is one call of the window's state.
class SnippetListView : public QWidget
{
    Q_OBJECT
public:
    explicit SnippetListView(LibraryWindowState &state, QWidget *parent = nullptr);

    QListView *listView() const { return m_list; }
    SnippetListModel *listModel() const { return m_model; }
    // A folder name as a menu entry: "&" is a mnemonic there and a tab starts the shortcut column.
    static QString menuText(const QString &userText);
    // The row's own menu, as a right click on it shows it.
    void showMenuFor(Snippet *snippet, const QPoint &globalPosition);

private:
    void showHeader();
    void showSelection();
    void showEmptyState();

    LibraryWindowState &m_state;
    SnippetListModel *m_model;
    QListView *m_list;
    QLabel *m_heading;
    QLabel *m_count;
    QLabel *m_order;
    QStackedLayout *m_stack;
    QWidget *m_empty;
    QLabel *m_emptyIcon;
    QLabel *m_emptyTitle;
    QLabel *m_emptyText;
    QPushButton *m_newButton;
    QPushButton *m_searchAllButton;
    QPushButton *m_clearButton;
    bool m_applying = false;
    bool m_syncing = false;
};
