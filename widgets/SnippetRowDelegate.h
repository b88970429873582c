#pragma once

#include <QStyledItemDelegate>

// Paints one snippet row of a list: the title, the trigger below it when there is one, and a
// badge at the trailing edge, on a rounded highlight while selected. It paints what the list's
// model answers and decides nothing of it: the title under Qt::DisplayRole, the rest under the
// roles below.
class SnippetRowDelegate : public QStyledItemDelegate
{
public:
    enum Role {
        TriggerRole = Qt::UserRole + 1,
        // The key cap of the row's shortcut, or empty.
        BadgeRole,
        // Whether the row is the list's selection, which the list's model keeps, not the view.
        SelectedRole,
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
