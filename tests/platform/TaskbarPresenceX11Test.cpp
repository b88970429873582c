// Our windows leave the taskbar and pager, and come back, on a real X server under jwm: set on a
// window before it maps, and asked of the window manager once it is mapped.
#include "platform/x11/X11TaskbarPresence.h"

#include "tests/support/Eventually.h"

#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString netWmState(QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(30000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

bool skips(QWidget &window)
{
    const QString state = netWmState(window);
    return state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))
        && state.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
}

TEST(TaskbarPresence, aWindowLeavesTheTaskbarBeforeItMapsAndComesBackWhileMapped)
{
    X11TaskbarPresence presence;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Taskbar presence"));
    window.resize(200, 100);
    window.winId();
    ASSERT_TRUE(presence.apply(quint64(window.winId()), false));
    window.show();
    ASSERT_EVENTUALLY(window.isVisible() && skips(window));

    ASSERT_TRUE(presence.apply(quint64(window.winId()), true));
    EXPECT_EVENTUALLY(!netWmState(window).contains(QStringLiteral("SKIP")));
    ASSERT_TRUE(presence.apply(quint64(window.winId()), false));
    EXPECT_EVENTUALLY(skips(window));
}

} // namespace
