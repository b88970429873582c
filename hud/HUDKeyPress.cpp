#include "hud/HUDKeyPress.h"

#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

#include <QKeyEvent>

quint64 HUDKeyPress::flagsOf(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= KeyCombo::shiftFlag;
    if (modifiers & Qt::ControlModifier)
        flags |= KeyCombo::commandFlag;
    if (modifiers & Qt::AltModifier)
        flags |= KeyCombo::optionFlag;
    if (modifiers & Qt::MetaModifier)
        flags |= KeyCombo::controlFlag;
    return flags;
}

HUDKeyPress HUDKeyPress::fromEvent(const QKeyEvent &event)
{
    HUDKeyPress press;
    if (const auto code = KeyCodes::fromXKeycode(event.nativeScanCode()); code && *code < unknownKeyCode)
        press.keyCode = quint16(*code);
    press.modifierFlags = flagsOf(event.modifiers());
    press.isAutoRepeat = event.isAutoRepeat();
    return press;
}
