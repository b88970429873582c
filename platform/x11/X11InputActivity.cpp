#include "platform/x11/X11InputActivity.h"

#include "kit/Clock.h"
#include "kit/Logging.h"
#include "platform/x11/X11Session.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr xcb_keysym_t keysymNumLock = 0xff7f;

} // namespace

X11InputActivity::X11InputActivity(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    if (!X11Session::isAvailable())
        return;
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    m_xinputOpcode = extension->major_opcode;
    xcb_input_xi_query_version_reply_t *version
        = xcb_input_xi_query_version_reply(m_connection, xcb_input_xi_query_version(m_connection, 2, 2), nullptr);
    const bool raw
        = version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!raw)
        return;

    xcb_input_xi_query_device_reply_t *devices = xcb_input_xi_query_device_reply(
        m_connection, xcb_input_xi_query_device(m_connection, XCB_INPUT_DEVICE_ALL), nullptr);
    if (devices) {
        for (auto it = xcb_input_xi_query_device_infos_iterator(devices); it.rem; xcb_input_xi_device_info_next(&it)) {
            const QByteArray name(
                xcb_input_xi_device_info_name(it.data), xcb_input_xi_device_info_name_length(it.data));
            if (name.contains("XTEST"))
                m_syntheticDevices.insert(it.data->deviceid);
        }
        std::free(devices);
    }

    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    struct
    {
        xcb_input_event_mask_t header;
        quint32 mask;
    } selection;
    selection.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    selection.header.mask_len = 1;
    selection.mask = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    xcb_input_xi_select_events(m_connection, root, 1, &selection.header);
    xcb_flush(m_connection);
    m_listening = true;

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
}

X11InputActivity::~X11InputActivity()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11InputActivity::isUserPress(const void *event, quint8 xinputOpcode, const QSet<quint16> &syntheticDevices)
{
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(event);
    if ((generic->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    if (generic->extension != xinputOpcode)
        return false;
    // Both raw press events share their layout up to the detail (keycode or button).
    const auto *raw = static_cast<const xcb_input_raw_key_press_event_t *>(event);
    if (syntheticDevices.contains(raw->sourceid))
        return false;
    if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS)
        return true;
    // Left and right clicks only: a wheel turn (buttons 4 to 7) or a middle click does not end
    // a selection, and scrolling while a capture waits is common.
    return generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS
        && (raw->detail == XCB_BUTTON_INDEX_1 || raw->detail == XCB_BUTTON_INDEX_3);
}

void X11InputActivity::drain()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        if (isUserPress(event, m_xinputOpcode, m_syntheticDevices))
            m_lastInput = m_clock.monotonicMilliseconds();
        std::free(event);
    }
}

bool X11InputActivity::hadUserInputSince(qint64 monotonicMilliseconds)
{
    if (!m_listening)
        return false;
    // A round trip first, so that every event the server made before now has arrived.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    drain();
    // An event is stamped when it is drained, not when it happened: one drained in the very
    // millisecond of the instant was there before it.
    return m_lastInput > monotonicMilliseconds;
}

bool X11InputActivity::anyKeyDown()
{
    if (!m_connection)
        return false;
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
    if (!keymap)
        return false;
    quint8 keys[32];
    std::memcpy(keys, keymap->keys, sizeof keys);
    std::free(keymap);

    // Lock and NumLock keycodes are toggles: leave them out.
    xcb_get_modifier_mapping_reply_t *modmap
        = xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (modmap && mapping) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modmap);
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perModifier = modmap->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (!code)
                    continue;
                const xcb_keysym_t sym = syms[(code - setup->min_keycode) * mapping->keysyms_per_keycode];
                if (modifier == 1 || sym == keysymNumLock)
                    keys[code / 8] &= quint8(~(1u << (code % 8)));
            }
        }
    }
    std::free(modmap);
    std::free(mapping);
    // Waiting for those replies moved any raw events that came first into xcb's queue, where the
    // socket notifier no longer sees them: stamp them now, before the caller takes its instant,
    // or the hot key's own press would later count as input made after it.
    drain();
    for (quint8 byte : keys) {
        if (byte)
            return true;
    }
    return false;
}
