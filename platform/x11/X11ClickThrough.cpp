/*
 * Gives a window an empty input region so that pointer events pass to whatever lies beneath it,
 * and reports whether the X server accepted the change.
 */
#include "platform/x11/X11ClickThrough.h"

#include "kit/Logging.h"
#include "platform/x11/X11Session.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace {

// SHAPE's input kind; xcb/shape.h is not needed for one constant.
constexpr quint8 shapeKindInput = 2;

} // namespace

bool X11ClickThrough::apply(quint64 window)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !window)
        return false;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return false;
    // XFixes wants its version asked on the connection before its first request.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    const xcb_xfixes_region_t region = xcb_generate_id(c);
    // Zero rectangles make an empty region. Passing no region at all would instead restore the
    // default shape.
    xcb_xfixes_create_region(c, region, 0, nullptr);
    const xcb_void_cookie_t cookie
        = xcb_xfixes_set_window_shape_region_checked(c, xcb_window_t(window), shapeKindInput, 0, 0, region);
    // The server handles requests in order, so the shape is already set when the region is freed.
    xcb_xfixes_destroy_region(c, region);
    // Waits for the server's verdict, so a window that is already gone yields false here.
    xcb_generic_error_t *error = xcb_request_check(c, cookie);
    if (error) {
        qCWarning(lcHud) << "Could not make a window click-through: X error" << error->error_code;
        std::free(error);
        return false;
    }
    return true;
}
