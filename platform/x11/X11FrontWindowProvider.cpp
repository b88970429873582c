#include "platform/x11/X11FrontWindowProvider.h"

#include "platform/x11/X11Session.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>

namespace {

std::optional<quint32> cardinalProperty(xcb_connection_t *c, quint32 window, quint32 property, quint32 type)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1), nullptr);
    std::optional<quint32> value;
    if (reply && reply->type == type && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

bool hasProperty(xcb_connection_t *c, quint32 window, quint32 property)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 0), nullptr);
    const bool has = reply && reply->type != XCB_NONE;
    std::free(reply);
    return has;
}

quint32 parentOf(xcb_connection_t *c, quint32 window, quint32 *root)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree)
        return 0;
    const quint32 parent = tree->parent;
    *root = tree->root;
    std::free(tree);
    return parent;
}

// The client window holding `window`: the nearest ancestor-or-self with WM_STATE, else (without a
// window manager) the top-level child of the root.
quint32 clientWindowOf(xcb_connection_t *c, quint32 window)
{
    const quint32 wmState = X11Session::atom("WM_STATE");
    quint32 topLevel = 0;
    for (quint32 current = window; current;) {
        if (hasProperty(c, current, wmState))
            return current;
        quint32 root = 0;
        const quint32 parent = parentOf(c, current, &root);
        if (!parent)
            break;
        if (parent == root) {
            topLevel = current;
            break;
        }
        current = parent;
    }
    return topLevel;
}

bool ewmhManagerRuns(xcb_connection_t *c, quint32 root)
{
    return cardinalProperty(c, root, X11Session::atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).value_or(0) != 0;
}

// Input focus; 0 for None, PointerRoot or the root itself.
quint32 inputFocus(xcb_connection_t *c, quint32 root)
{
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    quint32 focus = reply ? reply->focus : 0;
    std::free(reply);
    if (focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root)
        focus = 0;
    return focus;
}

QString desktopEntryName(const QString &id)
{
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return {};
    QSettings entry(path, QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/Name")).toString();
}

} // namespace

std::optional<FrontWindow> X11FrontWindowProvider::current()
{
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return std::nullopt;
    const quint32 root = X11Session::rootWindow();
    FrontWindow front;
    front.focus = inputFocus(c, root);
    quint32 active = 0;
    if (ewmhManagerRuns(c, root))
        active = cardinalProperty(c, root, X11Session::atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW).value_or(0);
    if (!active && front.focus)
        active = clientWindowOf(c, front.focus);
    if (!active)
        return std::nullopt;
    front.window = active;

    if (auto pid = cardinalProperty(c, active, X11Session::atom("_NET_WM_PID"), XCB_ATOM_CARDINAL))
        front.pid = *pid;
    else if (const qint64 pid = X11Session::clientPid(active); pid > 0)
        front.pid = pid;

    xcb_icccm_get_wm_class_reply_t wmClass;
    if (xcb_icccm_get_wm_class_reply(c, xcb_icccm_get_wm_class(c, active), &wmClass, nullptr)) {
        front.wmInstance = QString::fromLocal8Bit(wmClass.instance_name);
        front.wmClass = QString::fromLocal8Bit(wmClass.class_name);
        xcb_icccm_get_wm_class_reply_wipe(&wmClass);
    }

    for (const QString &candidate : {front.wmClass, front.wmClass.toLower(), front.wmInstance}) {
        if (candidate.isEmpty() || candidate.contains(QLatin1Char('/')))
            continue;
        const QString name = desktopEntryName(candidate);
        if (!name.isEmpty()) {
            front.desktopId = candidate;
            front.name = name;
            break;
        }
    }
    if (front.desktopId.isEmpty())
        front.desktopId = front.wmClass;
    if (front.name.isEmpty())
        front.name = front.wmClass;
    if (front.name.isEmpty() && front.pid) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(*front.pid));
        if (comm.open(QIODevice::ReadOnly))
            front.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return front;
}

std::optional<QRect> X11FrontWindowProvider::frame(quint64 window)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !window)
        return std::nullopt;
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, quint32(window)), nullptr);
    if (!geometry)
        return std::nullopt;
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, quint32(window), geometry->root, 0, 0), nullptr);
    std::optional<QRect> rect;
    if (origin) {
        const qreal ratio = qGuiApp->devicePixelRatio();
        rect = QRect(qRound(origin->dst_x / ratio), qRound(origin->dst_y / ratio), qRound(geometry->width / ratio),
            qRound(geometry->height / ratio));
    }
    std::free(origin);
    std::free(geometry);
    return rect;
}

void X11FrontWindowProvider::restoreFocus(quint64 window, quint64 focus)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !window)
        return;
    const quint32 root = X11Session::rootWindow();
    const quint32 target = quint32(focus ? focus : window);
    // Focus on any window is where the user or another program put it: taking it from there would
    // paste into a window the user has left. Only a focus lost to nowhere is ours to give back.
    if (inputFocus(c, root) != 0)
        return;
    if (ewmhManagerRuns(c, root)) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = quint32(window);
        message.type = X11Session::atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // source: a pager, so that the manager obeys
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char *>(&message));
    } else {
        const quint32 above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, quint32(window), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // The manager marks the window active, yet the focus can stay on the root: a client that takes
    // the focus itself does so with the manager's timestamp, older than the fall.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
    xcb_flush(c);
}
