// A clipboard owner that answers late or never: it takes CLIPBOARD and PRIMARY with the text
// given, prints "ready", then answers each request after --delay-ms (or, with --never, leaves
// every request unanswered, like a stopped process). Ends when stdin closes.
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

// Creates the atom if the server lacks it and waits for the reply; gives XCB_NONE when the request
// fails.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return value;
}

using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char **argv)
{
    bool never = false;
    int delayMs = 0;
    std::string text = "owner's text";
    // An option that needs a value is ignored when it comes last, which leaves the default.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--never"))
            never = true;
        else if (!std::strcmp(argv[i], "--delay-ms") && i + 1 < argc)
            delayMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--text") && i + 1 < argc)
            text = argv[++i];
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Never mapped: the window exists to own the selections and receive their requests.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_set_selection_owner(c, window, XCB_ATOM_PRIMARY, XCB_CURRENT_TIME);
    // A round trip: once this reply is back, the server has handled both ownership requests before
    // it, so "ready" isn't printed too early.
    xcb_get_input_focus_reply_t *sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    std::free(sync);
    std::printf("ready\n");
    // Stdout to a pipe is block buffered, so without the flush the waiting parent would not see
    // the line.
    std::fflush(stdout);

    struct Pending
    {
        xcb_selection_request_event_t request;
        Clock::time_point due;
    };
    // Stays sorted by due time because every request gets the same delay, so checking the front is
    // enough.
    std::deque<Pending> pending;
    for (;;) {
        // With nothing pending, sleep until the X connection or stdin stirs.
        int timeout = -1;
        if (!pending.empty()) {
            // With a 200 ms delay and 50 ms gone this gives 150. An overdue request gives a
            // negative value, clamped to 0 because a negative timeout would block forever.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pending.front().due - Clock::now());
            timeout = int(std::max<long long>(0, left.count()));
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        ::poll(fds, 2, timeout);
        // A closed pipe may show up as a hang-up rather than as input, so any flag leads to the
        // read. Zero bytes or an error ends the program; other input is discarded.
        if (fds[1].revents) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            // The mask drops the bit that marks events sent by another client. The request is
            // copied because the event is freed below. With --never it is dropped here, yet the
            // loop still notices stdin closing.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && !never)
                pending.push_back({*reinterpret_cast<xcb_selection_request_event_t *>(event),
                    Clock::now() + std::chrono::milliseconds(delayMs)});
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            break;
        while (!pending.empty() && pending.front().due <= Clock::now()) {
            const xcb_selection_request_event_t r = pending.front().request;
            pending.pop_front();
            // Old-style requestors may leave the property unset; by X convention the target atom
            // then names it.
            xcb_atom_t property = r.property ? r.property : r.target;
            if (r.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (r.target == utf8) {
                xcb_change_property(
                    c, XCB_PROP_MODE_REPLACE, r.requestor, property, utf8, 8, uint32_t(text.size()), text.data());
            } else {
                // A notify without a property tells the requestor that the conversion was refused.
                property = XCB_NONE;
            }
            xcb_selection_notify_event_t notify {};
            // The request's time, selection and target are echoed so that the requestor can match
            // the answer. The property is written before the event is sent, so the data is there
            // when it arrives.
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = r.time;
            notify.requestor = r.requestor;
            notify.selection = r.selection;
            notify.target = r.target;
            notify.property = property;
            xcb_send_event(c, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
            // Otherwise the answer could sit in the output buffer while poll sleeps.
            xcb_flush(c);
        }
    }
    xcb_disconnect(c);
    return 0;
}
