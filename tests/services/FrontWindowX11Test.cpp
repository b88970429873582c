#include "tests/services/X11Fixture.h"

#include <xcb/xcb.h>

namespace {

class FrontWindowX11Test : public X11Fixture
{
};

TEST_F(FrontWindowX11Test, DescribesTheActiveWindowAndHandsBackOnlyAFocusLostToTheRoot)
{
    TargetProcess editor({QStringLiteral("--class"), QStringLiteral("QuorvelleProbe")});
    TargetProcess other({});
    ASSERT_TRUE(editor.waitReady());
    ASSERT_TRUE(other.waitReady());
    ASSERT_TRUE(editor.activate());

    const std::optional<FrontWindow> front = windows.current();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->window, editor.window);
    EXPECT_NE(front->focus, 0u);
    EXPECT_EQ(front->pid, editor.pid);
    EXPECT_EQ(front->wmInstance, QStringLiteral("quorvelleprobe"));
    EXPECT_EQ(front->wmClass, QStringLiteral("QuorvelleProbe"));
    EXPECT_EQ(front->name, QStringLiteral("QuorvelleProbe")) << "no desktop entry: the WM_CLASS class";
    EXPECT_EQ(front->desktopId, QStringLiteral("QuorvelleProbe"));

    const std::optional<QRect> frame = windows.frame(front->window);
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->width(), 0);
    EXPECT_GT(frame->height(), 0);

    // A window the user brought forward keeps the focus: the paste's target check stops instead.
    ASSERT_TRUE(other.activate());
    ASSERT_EVENTUALLY(windows.current() && windows.current()->window == other.window);
    const std::optional<FrontWindow> otherFront = windows.current();
    windows.restoreFocus(front->window, front->focus);
    // A hand-back always sets the input focus itself, on this same connection: the next query's
    // round trip would already see it.
    ASSERT_TRUE(windows.current());
    EXPECT_EQ(windows.current()->window, other.window);
    EXPECT_EQ(windows.current()->focus, otherFront->focus);

    // A focus fallen to the root window is handed back.
    xcb_connection_t *c = X11Session::connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, X11Session::rootWindow(), XCB_CURRENT_TIME);
    xcb_flush(c);
    ASSERT_EVENTUALLY(!windows.current() || windows.current()->focus == 0);
    windows.restoreFocus(front->window, front->focus);
    EXPECT_EVENTUALLY(windows.current() && windows.current()->window == editor.window);
    InsertionTarget target;
    target.pid = front->pid;
    target.window = front->window;
    target.field = front->focus;
    EXPECT_EVENTUALLY(target.isCurrent(windows));
}

} // namespace
