#include "platform/x11/X11KeystrokeSink.h"

#include "kit/Logging.h"
#include "platform/KeyCodes.h"
#include "platform/x11/X11Session.h"

#include <QList>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t keysymLeft = 0xff51;
constexpr xcb_keysym_t keysymInsert = 0xff63;
constexpr xcb_keysym_t keysymControlL = 0xffe3;
constexpr xcb_keysym_t keysymShiftL = 0xffe1;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;

struct KeyboardMapping
{
    xcb_keycode_t minKeycode = 0;
    int perKeycode = 0;
    QList<xcb_keysym_t> keysyms;

    xcb_keysym_t first(xcb_keycode_t keycode) const
    {
        const int index = (keycode - minKeycode) * perKeycode;
        return index >= 0 && index < keysyms.size() ? keysyms[index] : 0;
    }
};

KeyboardMapping keyboardMapping(xcb_connection_t *c)
{
    KeyboardMapping mapping;
    const xcb_setup_t *setup = xcb_get_setup(c);
    mapping.minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr);
    if (!reply)
        return mapping;
    mapping.perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    mapping.keysyms = QList<xcb_keysym_t>(syms, syms + length);
    std::free(reply);
    return mapping;
}

std::optional<quint32> keycodeForKeysym(const KeyboardMapping &mapping, xcb_keysym_t keysym)
{
    if (mapping.perKeycode <= 0)
        return std::nullopt;
    for (int i = 0; i < mapping.keysyms.size(); ++i) {
        if (mapping.keysyms[i] == keysym)
            return quint32(mapping.minKeycode + i / mapping.perKeycode);
    }
    return std::nullopt;
}

QString textOfKeysym(xkb_keysym_t keysym)
{
    const uint32_t ucs = xkb_keysym_to_utf32(keysym);
    if (ucs == 0 || ucs < 0x20)
        return {};
    const char32_t ch = ucs;
    return QString::fromUcs4(&ch, 1);
}

bool fakeKey(xcb_connection_t *c, quint8 type, quint32 keycode)
{
    xcb_void_cookie_t cookie
        = xcb_test_fake_input_checked(c, type, quint8(keycode), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_generic_error_t *error = xcb_request_check(c, cookie);
    if (error) {
        std::free(error);
        return false;
    }
    return true;
}

// Keycodes of held modifier keys other than Lock and NumLock, which are states, not keys held.
QList<quint32> heldModifierKeys(xcb_connection_t *c, const KeyboardMapping &mapping)
{
    QList<quint32> held;
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    xcb_get_modifier_mapping_reply_t *modmap = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (keymap && modmap) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modmap);
        const int perModifier = modmap->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            if (modifier == 1) // Lock
                continue;
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (!code || mapping.first(code) == keysymNumLock)
                    continue;
                if ((keymap->keys[code / 8] >> (code % 8)) & 1)
                    held.append(code);
            }
        }
    }
    std::free(keymap);
    std::free(modmap);
    return held;
}

} // namespace

KeyboardLayoutData X11KeystrokeSink::layout()
{
    KeyboardLayoutData data;
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return data;
    const KeyboardMapping mapping = keyboardMapping(c);
    for (int i = 0; mapping.perKeycode > 0 && i < mapping.keysyms.size(); i += mapping.perKeycode) {
        const QString text = textOfKeysym(mapping.keysyms[i]);
        if (!text.isEmpty())
            data.core.append({quint32(mapping.minKeycode + i / mapping.perKeycode), text});
    }

    const int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (device < 0)
        return data;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    if (!context)
        return data;
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_x11_keymap_new_from_device(context.get(), c, device, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
    if (!keymap)
        return data;
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(
        xkb_x11_state_new_from_device(keymap.get(), c, device), xkb_state_unref);
    if (!state)
        return data;
    const xkb_layout_index_t group = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get()); code <= xkb_keymap_max_keycode(keymap.get());
         ++code) {
        if (group >= xkb_keymap_num_layouts_for_key(keymap.get(), code))
            continue;
        const xkb_keysym_t *syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap.get(), code, group, 0, &syms) < 1)
            continue;
        const QString text = textOfKeysym(syms[0]);
        if (!text.isEmpty())
            data.currentGroup.append({code, text});
    }
    return data;
}

std::optional<quint32> X11KeystrokeSink::keycode(NamedKey key)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return std::nullopt;
    switch (key) {
    case NamedKey::letterC:
        return KeyCodes::toXKeycode(KeyCodes::c);
    case NamedKey::letterV:
        return KeyCodes::toXKeycode(KeyCodes::v);
    case NamedKey::left:
        return keycodeForKeysym(keyboardMapping(c), keysymLeft);
    case NamedKey::insert:
        return keycodeForKeysym(keyboardMapping(c), keysymInsert);
    }
    return std::nullopt;
}

bool X11KeystrokeSink::post(quint32 keycode, int modifiers)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || keycode < 8 || keycode > 255)
        return false;
    const KeyboardMapping mapping = keyboardMapping(c);

    // A modifier still held (the hot key's Alt, say) would turn Ctrl+V into Ctrl+Alt+V.
    const QList<quint32> held = heldModifierKeys(c, mapping);
    for (quint32 key : held)
        fakeKey(c, XCB_KEY_RELEASE, key);

    QList<quint32> pressed;
    bool ok = true;
    auto press = [&](std::optional<quint32> code) {
        if (!ok)
            return;
        if (!code || !fakeKey(c, XCB_KEY_PRESS, *code)) {
            ok = false;
            return;
        }
        pressed.append(*code);
    };
    if (modifiers & control)
        press(keycodeForKeysym(mapping, keysymControlL));
    if (modifiers & shift)
        press(keycodeForKeysym(mapping, keysymShiftL));
    press(keycode);
    // Every press gets its release, in reverse order, also after a failure.
    for (auto it = pressed.crbegin(); it != pressed.crend(); ++it) {
        if (!fakeKey(c, XCB_KEY_RELEASE, *it))
            ok = false;
    }
    // The user still holds those keys: without a press the server would go on as if they were
    // up until they are pressed again, and the next click or key would lack its modifier. One the
    // server kept down needs none.
    const QList<quint32> stillDown = held.isEmpty() ? QList<quint32>() : heldModifierKeys(c, mapping);
    for (quint32 key : held) {
        if (!stillDown.contains(key))
            fakeKey(c, XCB_KEY_PRESS, key);
    }
    xcb_flush(c);
    if (!ok)
        qCWarning(lcKeystrokes) << "Could not post a keystroke for keycode" << keycode;
    return ok;
}
