#pragma once

#include <Qt>

class QKeyEvent;

// A key-down as the panel's key table reads it: the stored positional key code translated from the
// event's native scan code (X keycode), and the modifiers in the stored event-flag numbering
// (Ctrl is command, Alt option, Super control; keypad and AltGr are ignored).
struct HUDKeyPress
{
    // A key without a stored code: it matches no row of any key table.
    static constexpr quint16 unknownKeyCode = 0xFFFF;

    quint16 keyCode = unknownKeyCode;
    quint64 modifierFlags = 0;
    bool isAutoRepeat = false;

    static HUDKeyPress fromEvent(const QKeyEvent &event);
};
