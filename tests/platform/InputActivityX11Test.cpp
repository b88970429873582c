// Which of the user's presses end a capture. XTEST devices are left out by design, so the presses
// are made here with XTest, recorded as the raw events this display sends, and classified with and
// without their device counted as synthetic.
#include "platform/x11/X11InputActivity.h"

#include "platform/x11/X11Session.h"

#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr quint8 xKeyA = 38;

struct Recorded
{
    std::shared_ptr<xcb_generic_event_t> event;
    quint16 type = 0;
    quint32 detail = 0;
    quint16 source = 0;
};

TEST(InputActivityX11Test, OnlyKeyPressesAndLeftAndRightClicksCountAsTheUsersInput)
{
    if (!X11Session::isAvailable())
        GTEST_SKIP() << "needs an X11 display";
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_input_id);
    ASSERT_TRUE(extension && extension->present);
    std::free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    struct
    {
        xcb_input_event_mask_t header;
        quint32 mask;
    } selection;
    selection.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.header.mask_len = 1;
    selection.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    xcb_input_xi_select_events(c, root, 1, &selection.header);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    struct Row
    {
        quint8 type;
        quint8 detail;
        bool counts;
    };
    // Buttons 4 and 5 are the wheel's steps.
    const Row rows[] = {
        {XCB_KEY_PRESS, xKeyA, true},
        {XCB_BUTTON_PRESS, 1, true},
        {XCB_BUTTON_PRESS, 2, false},
        {XCB_BUTTON_PRESS, 3, true},
        {XCB_BUTTON_PRESS, 4, false},
        {XCB_BUTTON_PRESS, 5, false},
    };
    for (const Row &row : rows) {
        xcb_test_fake_input(c, row.type, row.detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, quint8(row.type + 1), row.detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(c);

    QList<Recorded> recorded;
    const bool all = QTest::qWaitFor(
        [&] {
            while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
                std::shared_ptr<xcb_generic_event_t> owned(event, std::free);
                if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
                    continue;
                const auto *raw = reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event);
                recorded.append({owned, raw->event_type, raw->detail, raw->sourceid});
            }
            return recorded.size() >= int(std::size(rows));
        },
        5000);
    ASSERT_TRUE(all) << "recorded only " << recorded.size() << " raw presses";

    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row &row = rows[i];
        const Recorded &event = recorded.at(i);
        SCOPED_TRACE(testing::Message() << (row.type == XCB_KEY_PRESS ? "key " : "button ") << int(row.detail));
        ASSERT_EQ(event.type, row.type == XCB_KEY_PRESS ? XCB_INPUT_RAW_KEY_PRESS : XCB_INPUT_RAW_BUTTON_PRESS);
        ASSERT_EQ(event.detail, row.detail);
        EXPECT_EQ(X11InputActivity::isUserPress(event.event.get(), extension->major_opcode, {}), row.counts);
        // From a synthetic device (ours, or another program's XTest input) nothing counts.
        EXPECT_FALSE(X11InputActivity::isUserPress(event.event.get(), extension->major_opcode, {event.source}));
        // Another extension's generic event with the same bytes is not ours to judge.
        EXPECT_FALSE(X11InputActivity::isUserPress(event.event.get(), quint8(extension->major_opcode + 1), {}));
    }
    xcb_disconnect(c);
}

} // namespace
