#pragma once

#include <QString>

// How text is pasted into, and copied out of, a window: decided by its WM_CLASS.
enum class PasteStyle {
    // Ctrl+V / Ctrl+C.
    standard,
    // Terminal emulators: Ctrl+Shift+V / Ctrl+Shift+C, since a plain Ctrl+C interrupts the running program.
    terminal,
    // xterm and urxvt bind no key to CLIPBOARD: the text also goes on PRIMARY and Shift+Insert
    // pastes it; there is no copy keystroke at all (Ctrl+Shift+C interrupts there too).
    primarySelection,
};

namespace TerminalClasses {

// The one table of terminal emulators, matched on either part of WM_CLASS, ignoring case.
PasteStyle pasteStyle(const QString &wmInstance, const QString &wmClass);

} // namespace TerminalClasses
