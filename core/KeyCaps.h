#pragma once

#include <QString>
#include <QtGlobal>

// The one table of key caps shown to the user, on buttons, hints, menus, tooltips and
// accessibility labels. Shortcuts read in Linux names: the modifiers in the order Ctrl, Alt,
// Shift, Super, each followed by "+", then the key ("Alt+Space", "Ctrl+↩"). Spoken forms for
// accessibility use words separated by spaces ("Control 1"); forms inside a sentence name the key
// ("Ctrl+Return"). Every place that shows or compares a cap takes it from here.
namespace KeyCaps {

// Modifier names, by the stored mask bit they show: command is Ctrl, option Alt, control Super.
QString ctrl();
QString alt();
QString shift();
QString super();
QString separator();

// Key glyphs that stay as they are.
QString returnKey(); // "↩"
QString tab(); // "⇥"
QString escape(); // "esc"
QString left(); // "←"
QString right(); // "→"
QString up(); // "↑"
QString down(); // "↓"
QString leftRight(); // "←→", choosing among options

// Key names used inside sentences and tooltips ("Close (Esc)", "Ctrl+Return").
QString escapeName(); // "Esc"
QString returnName(); // "Return"
QString tabName(); // "Tab"

// The modifier names of a stored modifier mask, each followed by "+", in display order; bits
// other than the four modifiers are ignored.
QString modifierPrefix(quint32 carbonModifiers);
// A shortcut's caps: the modifier prefix, then the key.
QString shortcut(quint32 carbonModifiers, const QString &key);
// Ctrl with a key: "Ctrl+↩", "Ctrl+E", "Ctrl+1", "Ctrl+Return".
QString command(const QString &key);

// Spoken modifier names, in the same order: "Control", "Alt", "Shift", "Super".
QString spokenModifiers(quint32 carbonModifiers);
// The spoken form of a shortcut: the modifier words, then the key, separated by spaces
// ("Control 1", "Control Return").
QString spokenShortcut(quint32 carbonModifiers, const QString &key);
// Ctrl with a key, spoken: "Control 1".
QString spokenCommand(const QString &key);

// The label of a named key (Space, Return, the keypad's Enter, Tab, Delete, F1..F20, the arrows,
// Home, End, Page Up/Down, Esc) by its stored key code, or empty for other keys.
QString namedKeyLabel(quint32 keyCode);

} // namespace KeyCaps
