#include "platform/x11/X11DesktopTrust.h"

#include "platform/x11/X11Session.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

bool X11DesktopTrust::isTrusted()
{
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_test_id);
    return extension && extension->present;
}
