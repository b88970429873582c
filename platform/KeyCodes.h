#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The positional virtual key codes that stored settings and every key table use, and their
// translation to and from X keycodes (evdev + 8) by physical position. Never feed raw X keycodes
// or Qt::Key values into a key table: X keycode 53 is "x", and on AZERTY Ctrl+1 arrives as
// Qt::Key_Ampersand.
namespace KeyCodes {

constexpr quint32 a = 0;
constexpr quint32 c = 8;
constexpr quint32 v = 9;
constexpr quint32 e = 14;
constexpr quint32 n = 45;
constexpr quint32 returnKey = 36;
constexpr quint32 tab = 48;
constexpr quint32 space = 49;
constexpr quint32 deleteKey = 51;
constexpr quint32 escape = 53;
constexpr quint32 keypadEnter = 76;
constexpr quint32 left = 123;
constexpr quint32 right = 124;
constexpr quint32 down = 125;
constexpr quint32 up = 126;
// Digits 1..9 and 0 on the main row.
constexpr quint32 digit1 = 18, digit2 = 19, digit3 = 20, digit4 = 21, digit5 = 23, digit6 = 22, digit7 = 26,
                  digit8 = 28, digit9 = 25, digit0 = 29;

std::optional<quint32> fromXKeycode(quint32 xKeycode);
std::optional<quint32> toXKeycode(quint32 keyCode);
// What the key at that position types on a US layout with no modifier held ("k", "1", ","), or
// none for keys that type no character there (Return, Tab, arrows, function keys, ...).
std::optional<QString> usCharacter(quint32 keyCode);

} // namespace KeyCodes
