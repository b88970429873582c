#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// One screen in Qt's logical virtual-desktop coordinates (top-left origin, y downward): its full
// frame and the part that panels and docks leave free.
struct ScreenGeometry
{
    QRect frame;
    QRect available;

    // The current screens, the primary one first.
    static QList<ScreenGeometry> current();
};
