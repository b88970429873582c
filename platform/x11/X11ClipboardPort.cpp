#include "platform/x11/X11ClipboardPort.h"

#include "kit/Logging.h"
#include "platform/x11/X11Session.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QSet>

#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// The X client that created a resource: its id without the bits the client picks itself.
quint32 clientOf(quint32 resource)
{
    xcb_connection_t *c = X11Session::connection();
    return c ? resource & ~xcb_get_setup(c)->resource_id_mask : resource;
}

} // namespace

X11ClipboardPort::X11ClipboardPort(QClipboard::Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_reader(mode == QClipboard::Selection ? QByteArrayLiteral("PRIMARY") : QByteArrayLiteral("CLIPBOARD"))
{
    m_selectionAtom = mode == QClipboard::Selection ? quint32(XCB_ATOM_PRIMARY) : X11Session::atom("CLIPBOARD");
    if (xcb_connection_t *c = X11Session::connection()) {
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (xfixes && xfixes->present)
            m_xfixesFirstEvent = xfixes->first_event;
    }
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode changed) {
        if (changed != m_mode || m_writing)
            return;
        if (m_handlingOwnRelease) {
            m_handlingOwnRelease = false;
            return;
        }
        ++m_changeCount;
    });
    qApp->installNativeEventFilter(this);
}

X11ClipboardPort::~X11ClipboardPort()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool X11ClipboardPort::isSavedFormat(const QString &type)
{
    // Protocol targets, and conversions the owner derives from what it really holds: saving every
    // derived image format of a large image takes over a second.
    static const QSet<QString> skipped {
        QStringLiteral("TARGETS"),
        QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"),
        QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("BITMAP"),
        QStringLiteral("PIXMAP"),
        QStringLiteral("DELETE"),
        QStringLiteral("INSERT_SELECTION"),
        QStringLiteral("INSERT_PROPERTY"),
        QStringLiteral("COMPOUND_TEXT"),
        QStringLiteral("application/x-qt-image"),
    };
    if (type.isEmpty() || skipped.contains(type))
        return false;
    if (type.startsWith(QLatin1String("image/")))
        return type == QLatin1String("image/png");
    return true;
}

bool X11ClipboardPort::ownsSelection() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return m_mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

ClipboardContents X11ClipboardPort::readOwn() const
{
    ClipboardContents contents;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!mime)
        return contents;
    const QStringList formats = mime->formats();
    contents.hasOwner = !formats.isEmpty();
    QSet<QString> seen;
    for (const QString &format : formats) {
        if (!isSavedFormat(format) || seen.contains(format))
            continue;
        seen.insert(format);
        // Qt cannot tell a format without data from one whose owner refused it; both come back
        // empty and are kept as empty data, which restores the empty marker types as they were.
        contents.formats.append({format, mime->data(format)});
    }
    return contents;
}

void X11ClipboardPort::read(
    std::chrono::milliseconds timeout, std::function<void(std::optional<ClipboardContents>)> done)
{
    if (ownsSelection() || !X11Session::isAvailable()) {
        const ClipboardContents contents = ownsSelection() ? readOwn() : ClipboardContents {};
        QMetaObject::invokeMethod(
            this, [done, contents] { done(contents); }, Qt::QueuedConnection);
        return;
    }
    m_reader.read(X11SelectionReader::Scope::everything, timeout, std::move(done));
}

void X11ClipboardPort::readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done)
{
    const auto deliver = [done](const std::optional<ClipboardContents> &contents) { done(textOf(contents)); };
    if (ownsSelection() || !X11Session::isAvailable()) {
        const ClipboardContents contents = ownsSelection() ? readOwn() : ClipboardContents {};
        QMetaObject::invokeMethod(
            this, [deliver, contents] { deliver(contents); }, Qt::QueuedConnection);
        return;
    }
    m_reader.read(X11SelectionReader::Scope::text, timeout, deliver);
}

std::optional<QString> X11ClipboardPort::textOf(const std::optional<ClipboardContents> &contents)
{
    if (!contents)
        return std::nullopt;
    for (const ClipboardFormat &format : contents->formats) {
        if (format.type == plainTextType)
            return QString::fromUtf8(format.data);
    }
    return std::nullopt;
}

bool X11ClipboardPort::write(const QList<ClipboardFormat> &formats)
{
    auto *mime = new QMimeData;
    for (const ClipboardFormat &format : formats)
        mime->setData(format.type, format.data);
    // Qt announces our own write synchronously; count it once, here.
    m_writing = true;
    QGuiApplication::clipboard()->setMimeData(mime, m_mode);
    m_writing = false;
    ++m_changeCount;
    return true;
}

void X11ClipboardPort::clear()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Qt gives up the selection only when it holds it, and then reports the server's XFixes
    // notice of that as a change once more, later: it must not count twice.
    const bool owned = m_mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    m_writing = true;
    clipboard->clear(m_mode);
    m_writing = false;
    ++m_changeCount;
    if (owned && m_xfixesFirstEvent)
        ++m_ownReleasesPending;
}

bool X11ClipboardPort::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    // Qt emits its change signal while it handles the event filtered here, before the next one.
    m_handlingOwnRelease = false;
    if (m_xfixesFirstEvent && type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
        if (notify->selection == m_selectionAtom && notify->owner == XCB_NONE && m_ownReleasesPending > 0) {
            --m_ownReleasesPending;
            m_handlingOwnRelease = true;
        }
        return false;
    }
    if (type != XCB_SELECTION_REQUEST)
        return false;
    auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
    if (request->selection != m_selectionAtom)
        return false;
    if (request->target != X11Session::atom("TARGETS") && request->target != X11Session::atom("TIMESTAMP")) {
        // Asked at every fetch: the server hands a closed client's id to the next one.
        const quint32 client = clientOf(request->requestor);
        m_clientPids.insert(client, X11Session::clientPid(request->requestor));
        ++m_fetchesByClient[client];
    }
    return false;
}

quint64 X11ClipboardPort::fetchCount(quint64 window) const
{
    if (!window)
        return 0;
    const quint32 target = clientOf(quint32(window));
    // The reading window may belong to another connection of the same process.
    const qint64 pid = X11Session::clientPid(quint32(window));
    quint64 count = 0;
    for (auto it = m_fetchesByClient.cbegin(); it != m_fetchesByClient.cend(); ++it) {
        if (it.key() == target || (pid > 0 && m_clientPids.value(it.key()) == pid))
            count += it.value();
    }
    return count;
}

bool X11ClipboardPort::isOwnedByProgramOf(quint64 window) const
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !window)
        return false;
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selectionAtom), nullptr);
    const quint32 owner = reply ? reply->owner : 0;
    std::free(reply);
    if (!owner)
        return false;
    if (clientOf(owner) == clientOf(quint32(window)))
        return true;
    const qint64 pid = X11Session::clientPid(quint32(window));
    return pid > 0 && X11Session::clientPid(owner) == pid;
}
