#pragma once

#include <QtGlobal>

// The four modifier flags that key tables read, in the stored event-flag numbering.
// TODO(keys): read these from KeyCombo once its header compiles on main.
namespace HUDModifierFlags {
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
} // namespace HUDModifierFlags
