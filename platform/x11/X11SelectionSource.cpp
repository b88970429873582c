#include "platform/x11/X11SelectionSource.h"

#include "platform/x11/X11Session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>

#include <cstdlib>

std::optional<qint64> X11SelectionSource::ownerPid()
{
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return std::nullopt;
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, XCB_ATOM_PRIMARY), nullptr);
    const quint32 owner = reply ? reply->owner : 0;
    std::free(reply);
    if (!owner)
        return std::nullopt;
    const qint64 pid = X11Session::clientPid(owner);
    return pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

std::optional<QString> X11SelectionSource::text()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text();
}
