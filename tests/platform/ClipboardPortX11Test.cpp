#include "platform/x11/X11ClipboardPort.h"

#include "platform/x11/X11Session.h"
#include "tests/support/Eventually.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace {

// Qt hears our own release of a selection a second time, later, through XFixes: counted as a
// change, it would make the next paste believe that the user had copied something.
TEST(ClipboardPortX11Test, OurOwnClearCountsAsOneChange)
{
    if (!X11Session::isAvailable())
        GTEST_SKIP() << "needs an X11 display";
    X11ClipboardPort clipboard(QClipboard::Clipboard);
    X11ClipboardPort primary(QClipboard::Selection);
    ASSERT_TRUE(clipboard.write({{ClipboardPort::plainTextType, QByteArrayLiteral("ours")}}));
    const qint64 before = clipboard.changeCount();
    clipboard.clear();
    EXPECT_EQ(clipboard.changeCount(), before + 1);

    // Another client takes CLIPBOARD, then PRIMARY: once PRIMARY's change has arrived, every
    // notice about CLIPBOARD sent before it has arrived too.
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t window = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    const qint64 primaryBefore = primary.changeCount();
    xcb_set_selection_owner(other, window, X11Session::atom("CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_set_selection_owner(other, window, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    xcb_flush(other);
    EXPECT_EVENTUALLY(primary.changeCount() > primaryBefore);
    EXPECT_EQ(clipboard.changeCount(), before + 2) << "our clear once, the other client's copy once";
    xcb_disconnect(other);
}

} // namespace
