#include "platform/x11/X11TaskbarPresence.h"

#include "platform/x11/X11Session.h"

#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The EWMH actions of a _NET_WM_STATE request.
constexpr quint32 stateRemove = 0;
constexpr quint32 stateAdd = 1;
// "Normal application" as the request's source.
constexpr quint32 sourceApplication = 1;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

bool isMapped(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *reply
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

} // namespace

bool X11TaskbarPresence::apply(quint64 window, bool shown)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !window)
        return false;
    const xcb_window_t target = xcb_window_t(window);
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE)
        return false;

    if (isMapped(c, target)) {
        // The window manager owns the property of a mapped window; it is asked.
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = target;
        event.type = state;
        event.data.data32[0] = shown ? stateRemove : stateAdd;
        event.data.data32[1] = skipTaskbar;
        event.data.data32[2] = skipPager;
        event.data.data32[3] = sourceApplication;
        xcb_send_event(c, 0, X11Session::rootWindow(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
        xcb_flush(c);
        return true;
    }

    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, target, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            atoms.append(data[i]);
    }
    std::free(reply);
    atoms.removeAll(skipTaskbar);
    atoms.removeAll(skipPager);
    if (!shown)
        atoms << skipTaskbar << skipPager;
    if (atoms.isEmpty())
        xcb_delete_property(c, target, state);
    else
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, target, state, XCB_ATOM_ATOM, 32, quint32(atoms.size()), atoms.constData());
    xcb_flush(c);
    return true;
}
