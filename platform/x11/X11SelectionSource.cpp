#include "platform/x11/X11SelectionSource.h"

#include "platform/x11/X11ClipboardPort.h"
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

void X11SelectionSource::readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Our own selection is answered by this thread: read it from Qt, still delivered later.
    if (clipboard->ownsSelection() || !X11Session::isAvailable()) {
        const QMimeData *mime = clipboard->ownsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
        const std::optional<QString> text = mime && mime->hasText() ? std::optional(mime->text()) : std::nullopt;
        QMetaObject::invokeMethod(
            &m_reader, [done, text] { done(text); }, Qt::QueuedConnection);
        return;
    }
    m_reader.read(X11SelectionReader::Scope::text, timeout,
        [done](const std::optional<ClipboardContents> &contents) { done(X11ClipboardPort::textOf(contents)); });
}
