#include "tests/services/X11Fixture.h"

namespace {

class FrontWindowX11Test : public X11Fixture
{
};

TEST_F(FrontWindowX11Test, DescribesTheActiveWindowAndHandsTheFocusBack)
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

    ASSERT_TRUE(other.activate());
    ASSERT_EVENTUALLY(windows.current() && windows.current()->window == other.window);
    windows.restoreFocus(front->window, front->focus);
    EXPECT_EVENTUALLY(windows.current() && windows.current()->window == editor.window);
    InsertionTarget target;
    target.pid = front->pid;
    target.window = front->window;
    target.field = front->focus;
    EXPECT_EVENTUALLY(target.isCurrent(windows));
}

} // namespace
