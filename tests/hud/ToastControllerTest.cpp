/*
 * Drives a toast controller through showing, replacing, announcing, hiding and placing, with its
 * surroundings replaced by test doubles. The fixture supplies a manual scheduler, a recording
 * announcer, a pointer position and a fixed pair of screens, so a test sets an input, calls show()
 * and reads the result from the panel or the recorders. Time moves when a test advances the
 * scheduler, which makes the limits exact to the millisecond.
 */
#include "hud/CaptureToastView.h"
#include "hud/ToastController.h"
#include "tests/hud/RecordingAnnouncer.h"
#include "tests/support/FakeClickThrough.h"
#include "tests/support/ManualScheduler.h"

#include <QLabel>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Each entry pairs a screen's full rectangle with the part left for windows: the first loses 25
// pixels at the top, the second 40 at the bottom. They sit side by side, so x = 1440 already
// belongs to the second.
const QList<ScreenGeometry> twoScreens = {
    {QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)},
    {QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1040)},
};

class ToastControllerTest : public ::testing::Test
{
protected:
    ManualScheduler scheduler;
    RecordingAnnouncer announcer;
    QPoint pointer {100, 100};
    FakeClickThrough clickThrough;
    // Comes last because it is built from the members above, which must exist before it and
    // outlive it. The lambda reads the pointer member at the time of the call, so a test can still
    // move it after construction.
    ToastController toasts {scheduler, announcer, [this] { return pointer; }, [] { return twoScreens; }, &clickThrough};
};

TEST_F(ToastControllerTest, ANewerToastReplacesTheTextAndGetsItsOwnTime)
{
    toasts.show("Saved to scratchpad", "checkmark.circle.fill");
    EXPECT_TRUE(toasts.panel().isVisible());
    scheduler.advance(1000ms);
    toasts.show("Nothing selected", "exclamationmark.triangle.fill");
    EXPECT_EQ(toasts.panel().text(), "Nothing selected");
    EXPECT_EQ(toasts.model().systemImage(), "exclamationmark.triangle.fill");

    // The second toast appeared at 1000 ms, so its 1400 ms end at 2400. The first one's timer was
    // due at 1400, inside this stretch, and would hide the panel too early if it were still
    // running.
    scheduler.advance(1399ms);
    EXPECT_TRUE(toasts.panel().isVisible());
    scheduler.advance(1ms);
    EXPECT_FALSE(toasts.panel().isVisible());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(ToastControllerTest, AnnouncesEveryMessageAtHighPriority)
{
    toasts.show("Copied", "doc.on.doc");
    toasts.show("Copied", "doc.on.doc");
    ASSERT_EQ(announcer.entries.size(), 2);
    EXPECT_EQ(announcer.entries.at(0), (RecordingAnnouncer::Entry {"Copied", 90}));
}

TEST_F(ToastControllerTest, NeverTakesInputOrFocus)
{
    const Qt::WindowFlags flags = toasts.panel().windowFlags();
    // Window types share bits, so the type is cut out with the mask and compared whole instead of
    // being tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::ToolTip);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(toasts.panel().testAttribute(Qt::WA_ShowWithoutActivating));

    // Every showing makes its window click-through again, also after it hid and was made anew.
    toasts.show("First", "checkmark.circle.fill");
    scheduler.advance(ToastController::displayTime);
    ASSERT_FALSE(toasts.panel().isVisible());
    // Forces the next show() to work with a new native window, so a click-through setting made
    // once for the first window would not be enough.
    toasts.panel().windowHandle()->destroy();
    toasts.show("Second", "checkmark.circle.fill");
    ASSERT_EQ(clickThrough.windows.size(), 2);
    EXPECT_EQ(clickThrough.windows.last(), quint64(toasts.panel().windowHandle()->winId()));
}

TEST_F(ToastControllerTest, MessagesArePlainText)
{
    toasts.show("<img src=x> & <b>bold</b>", "checkmark.circle.fill");
    const auto *label = toasts.panel().findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(toasts.panel().text(), "<img src=x> & <b>bold</b>");
    for (const QLabel *shown : toasts.panel().findChildren<QLabel *>()) {
        if (!shown->text().isEmpty()) {
            EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        }
    }

    // A file name from outside may hold line breaks: the toast stays one line.
    toasts.show(QString::fromUtf8("Rejected a\nb\r\nc\u2028d"), "exclamationmark.triangle.fill");
    // Each line break character becomes one space, so the pair \r\n leaves two between b and c.
    EXPECT_EQ(toasts.panel().text(), "Rejected a b  c d");
}

TEST_F(ToastControllerTest, PlacedAtTheTopCentreOfThePointersScreen)
{
    const QSize size(300, 60);
    // x = (1440 - 300) / 2 = 570, and y is the top of the free area, 25, not of the screen.
    EXPECT_EQ(ToastController::origin(twoScreens, QPoint(100, 100), size), QPoint(570, 25));
    EXPECT_EQ(ToastController::origin(twoScreens, QPoint(2000, 500), size), QPoint(1440 + 810, 0));
    // Outside every screen: the first (primary) one.
    EXPECT_EQ(ToastController::origin(twoScreens, QPoint(-50, 5000), size), QPoint(570, 25));
    EXPECT_FALSE(ToastController::origin({}, QPoint(0, 0), size));

    pointer = QPoint(2000, 500);
    toasts.show("A long message that stays on one line however long it grows", "checkmark.circle.fill");
    const QRect geometry = toasts.panel().geometry();
    EXPECT_EQ(geometry.top(), 0);
    // The width depends on the font, so the centre is compared, with one pixel of tolerance for
    // rounding.
    EXPECT_NEAR(geometry.x() + geometry.width() / 2.0, 1440 + 960, 1);
    EXPECT_GT(geometry.width(), geometry.height() * 4);
}

} // namespace
