#include "platform/x11/X11HotkeyGrabber.h"

#include "kit/Logging.h"
#include "platform/KeyCodes.h"
#include "platform/x11/X11Session.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint32 commandMask = 0x100;
constexpr quint32 shiftMask = 0x200;
constexpr quint32 optionMask = 0x800;
constexpr quint32 controlMask = 0x1000;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;
// From the XKB protocol; xcb/xkb.h itself does not compile as C++ (a field named "explicit").
constexpr quint8 xkbNewKeyboardNotify = 0;
constexpr quint8 xkbMapNotify = 1;

// command is Ctrl, option Alt, control Super.
quint16 xModifiersOf(quint32 modifiers)
{
    quint16 mask = 0;
    if (modifiers & commandMask)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & optionMask)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & controlMask)
        mask |= XCB_MOD_MASK_4;
    if (modifiers & shiftMask)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

quint16 numLockMask(xcb_connection_t *c)
{
    quint16 mask = 0;
    xcb_get_modifier_mapping_reply_t *modmap = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(c,
        xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)), nullptr);
    if (modmap && mapping) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modmap);
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
            for (int i = 0; i < modmap->keycodes_per_modifier; ++i) {
                const xcb_keycode_t code = codes[modifier * modmap->keycodes_per_modifier + i];
                if (code && syms[(code - setup->min_keycode) * mapping->keysyms_per_keycode] == keysymNumLock) {
                    mask = quint16(1u << modifier);
                    break;
                }
            }
        }
    }
    std::free(modmap);
    std::free(mapping);
    return mask ? mask : quint16(XCB_MOD_MASK_2);
}

} // namespace

X11HotkeyGrabber::X11HotkeyGrabber(QObject *parent)
    : QObject(parent)
{
    m_releasePoll = new QTimer(this);
    m_releasePoll->setInterval(20);
    connect(m_releasePoll, &QTimer::timeout, this, [this] { pollHeldKeys(); });
    if (xcb_connection_t *c = X11Session::connection()) {
        xcb_query_extension_reply_t *xkb
            = xcb_query_extension_reply(c, xcb_query_extension(c, 9, "XKEYBOARD"), nullptr);
        if (xkb && xkb->present)
            m_xkbFirstEvent = xkb->first_event;
        std::free(xkb);
    }
    qApp->installNativeEventFilter(this);
}

X11HotkeyGrabber::~X11HotkeyGrabber()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
    for (const Grab &grab : std::as_const(m_grabs))
        ungrabNow(grab);
    if (xcb_connection_t *c = X11Session::connection())
        xcb_flush(c);
}

qint32 X11HotkeyGrabber::grab(quint32 id, quint32 keyCode, quint32 modifiers)
{
    ungrab(id);
    Grab grab {keyCode, modifiers, 0, 0, 0};
    const qint32 status = grabNow(id, grab);
    if (status == 0)
        m_grabs.insert(id, grab);
    return status;
}

qint32 X11HotkeyGrabber::grabNow(quint32 id, Grab &grab)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c)
        return XCB_IMPLEMENTATION;
    const std::optional<quint32> xKeycode = KeyCodes::toXKeycode(grab.keyCode);
    if (!xKeycode)
        return XCB_VALUE;
    grab.xKeycode = *xKeycode;
    grab.xModifiers = xModifiersOf(grab.modifiers);
    grab.numLockMask = numLockMask(c);
    const quint16 variants[] = {0, XCB_MOD_MASK_LOCK, grab.numLockMask, quint16(XCB_MOD_MASK_LOCK | grab.numLockMask)};
    xcb_void_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) {
        cookies[i] = xcb_grab_key_checked(c, 1, X11Session::rootWindow(), quint16(grab.xModifiers | variants[i]),
            xcb_keycode_t(grab.xKeycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    qint32 status = 0;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            if (!status)
                status = error->error_code;
            std::free(error);
        }
    }
    if (status) {
        // All or nothing: a half-made grab would fire only with some lock states.
        ungrabNow(grab);
        xcb_flush(c);
        qCWarning(lcHotkeys) << "Grab" << id << "refused with X error" << status;
    }
    return status;
}

void X11HotkeyGrabber::ungrab(quint32 id)
{
    const auto it = m_grabs.constFind(id);
    if (it == m_grabs.cend())
        return;
    ungrabNow(*it);
    m_held.remove(id);
    m_grabs.erase(it);
    if (xcb_connection_t *c = X11Session::connection())
        xcb_flush(c);
}

void X11HotkeyGrabber::ungrabNow(const Grab &grab)
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || !grab.xKeycode)
        return;
    const quint16 variants[] = {0, XCB_MOD_MASK_LOCK, grab.numLockMask, quint16(XCB_MOD_MASK_LOCK | grab.numLockMask)};
    for (quint16 variant : variants)
        xcb_ungrab_key(c, xcb_keycode_t(grab.xKeycode), X11Session::rootWindow(), quint16(grab.xModifiers | variant));
}

void X11HotkeyGrabber::regrabAll()
{
    m_regrabQueued = false;
    QList<std::pair<quint32, qint32>> lost;
    for (auto it = m_grabs.begin(); it != m_grabs.end();) {
        ungrabNow(*it);
        if (const qint32 status = grabNow(it.key(), *it); status != 0) {
            qCWarning(lcHotkeys) << "Grab" << it.key() << "lost after a keyboard change";
            lost.append({it.key(), status});
            m_held.remove(it.key());
            it = m_grabs.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &[id, status] : std::as_const(lost)) {
        if (m_lossHandler)
            m_lossHandler(id, status);
    }
}

void X11HotkeyGrabber::pollHeldKeys()
{
    xcb_connection_t *c = X11Session::connection();
    if (!c || m_held.isEmpty()) {
        m_releasePoll->stop();
        return;
    }
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!keymap)
        return;
    for (auto it = m_held.begin(); it != m_held.end();) {
        const quint32 code = m_grabs.value(*it).xKeycode;
        if (!code || !((keymap->keys[code / 8] >> (code % 8)) & 1))
            it = m_held.erase(it);
        else
            ++it;
    }
    std::free(keymap);
    if (m_held.isEmpty())
        m_releasePoll->stop();
}

bool X11HotkeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;

    if (type == XCB_MAPPING_NOTIFY || (m_xkbFirstEvent && type == m_xkbFirstEvent)) {
        // Every XKB event carries its kind in the second byte.
        const quint8 xkbType = reinterpret_cast<const quint8 *>(event)[1];
        if (type == XCB_MAPPING_NOTIFY || xkbType == xkbNewKeyboardNotify || xkbType == xkbMapNotify) {
            if (!m_regrabQueued && !m_grabs.isEmpty()) {
                m_regrabQueued = true;
                QTimer::singleShot(0, this, [this] { regrabAll(); });
            }
        }
        return false;
    }

    if (type == XCB_KEY_RELEASE) {
        auto *release = reinterpret_cast<xcb_key_release_event_t *>(event);
        for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
            if (it->xKeycode == release->detail)
                m_held.remove(it.key());
        }
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    if (press->event != X11Session::rootWindow())
        return false;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        const quint16 relevant = press->state & ~quint16(XCB_MOD_MASK_LOCK | it->numLockMask)
            & quint16(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
        if (it->xKeycode != press->detail || relevant != it->xModifiers)
            continue;
        // The press made the passive grab active: give the keyboard back at once.
        xcb_ungrab_keyboard(X11Session::connection(), press->time);
        xcb_flush(X11Session::connection());
        const quint32 id = it.key();
        if (m_held.contains(id))
            return true; // auto-repeat
        m_held.insert(id);
        m_releasePoll->start();
        // Report from the event loop, not from inside Qt's event dispatch.
        QTimer::singleShot(0, this, [this, id] {
            if (m_handler && m_grabs.contains(id))
                m_handler(id);
        });
        return true;
    }
    return false;
}
