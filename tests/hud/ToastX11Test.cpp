// A toast on a real X server lets a click through to the window under it, for its whole life.
#include "hud/CaptureToastView.h"
#include "hud/ToastController.h"
#include "platform/x11/X11ClickThrough.h"
#include "tests/support/Eventually.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace {

// The user's window under the toast, counting the clicks it gets.
class ClickTarget : public QWidget
{
public:
    ClickTarget()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
    }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void click(QPoint at)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(at.x()), qint16(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

TEST(ToastX11Test, AClickWhereTheToastIsReachesTheWindowUnderneathEveryTimeItShows)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ClickTarget below;
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));

    // A click away from any toast reaches it.
    click(QPoint(40, below.height() - 40));
    ASSERT_EVENTUALLY(below.presses == 1);

    X11ClickThrough clickThrough;
    ToastController toasts(&clickThrough);
    for (const char *round : {"first showing", "shown again after it hid"}) {
        SCOPED_TRACE(round);
        toasts.show(QStringLiteral("Captured to Scratchpad"), QStringLiteral("checkmark.circle.fill"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&toasts.panel()));
        const int before = below.presses;
        click(toasts.panel().geometry().center());
        // The server has routed the press by now: the toast was there when it did.
        EXPECT_TRUE(toasts.panel().isVisible());
        EXPECT_EVENTUALLY(below.presses == before + 1);
        // The toast hides by itself after its time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.panel().isVisible(); }, 10000));
    }
}

} // namespace
