#pragma once

#include <QtGlobal>

// The stored numbering of modifier keys, one table for the settings' key combinations, the panel's
// key table, the shortcut recorder and the desktop's grabs. Roles follow Qt's portable
// convention: command is Ctrl, option is Alt, control is Super.
namespace KeyModifiers {

// The mask of a stored shortcut.
constexpr quint32 controlMask = 0x1000;
constexpr quint32 optionMask = 0x800;
constexpr quint32 shiftMask = 0x200;
constexpr quint32 commandMask = 0x100;

// The flags of a key event, as the panel and the recorder see them.
constexpr quint64 shiftFlag = 0x20000;
constexpr quint64 controlFlag = 0x40000;
constexpr quint64 optionFlag = 0x80000;
constexpr quint64 commandFlag = 0x100000;

} // namespace KeyModifiers
