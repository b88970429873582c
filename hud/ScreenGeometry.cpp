/*
 * Reads the screens afresh on each call; without a primary or any other screen the list is empty.
 */
#include "hud/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

QList<ScreenGeometry> ScreenGeometry::current()
{
    QList<ScreenGeometry> out;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        out.append({primary->geometry(), primary->availableGeometry()});
    for (const QScreen *screen : QGuiApplication::screens()) {
        // The primary screen already stands first.
        if (screen != primary)
            out.append({screen->geometry(), screen->availableGeometry()});
    }
    return out;
}
