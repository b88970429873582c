/*
 * Translates a Qt key event into a HUDKeyPress; a missing code, or one at or above 0xFFFF, stays
 * unknownKeyCode instead of being cut to 16 bits.
 */
#include "hud/HUDKeyPress.h"

#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

#include <QKeyEvent>

HUDKeyPress HUDKeyPress::fromEvent(const QKeyEvent &event)
{
    HUDKeyPress press;
    if (const auto code = KeyCodes::fromXKeycode(event.nativeScanCode()); code && *code < unknownKeyCode)
        press.keyCode = quint16(*code);
    press.modifierFlags = KeyCombo::modifierFlagsFrom(event.modifiers());
    press.isAutoRepeat = event.isAutoRepeat();
    return press;
}
