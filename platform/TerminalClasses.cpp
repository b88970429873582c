/*
 * Maps a window's two WM_CLASS strings to the way text is pasted into it, through one linear scan
 * of a constant table. It keeps no state, so the answer depends on the arguments alone.
 */
#include "platform/TerminalClasses.h"

#include <QStringList>

namespace {

struct Entry
{
    // Compared whole against a lower-cased string, so an entry containing a capital would never
    // match.
    const char *name;
    PasteStyle style;
};

// Lower-case WM_CLASS names.
constexpr Entry terminals[] = {
    {"xterm", PasteStyle::primarySelection},
    {"uxterm", PasteStyle::primarySelection},
    {"urxvt", PasteStyle::primarySelection},
    {"rxvt", PasteStyle::primarySelection},
    {"rxvt-unicode", PasteStyle::primarySelection},
    {"gnome-terminal", PasteStyle::terminal},
    {"gnome-terminal-server", PasteStyle::terminal},
    {"konsole", PasteStyle::terminal},
    {"xfce4-terminal", PasteStyle::terminal},
    {"lxterminal", PasteStyle::terminal},
    {"mate-terminal", PasteStyle::terminal},
    {"qterminal", PasteStyle::terminal},
    {"sakura", PasteStyle::terminal},
    {"terminology", PasteStyle::terminal},
    {"alacritty", PasteStyle::terminal},
    {"kitty", PasteStyle::terminal},
    {"tilix", PasteStyle::terminal},
    {"terminator", PasteStyle::terminal},
    {"guake", PasteStyle::terminal},
    {"tilda", PasteStyle::terminal},
    {"st", PasteStyle::terminal},
    {"st-256color", PasteStyle::terminal},
    {"org.wezfurlong.wezterm", PasteStyle::terminal},
    {"wezterm", PasteStyle::terminal},
    {"foot", PasteStyle::terminal},
    {"footclient", PasteStyle::terminal},
    {"com.mitchellh.ghostty", PasteStyle::terminal},
    {"ghostty", PasteStyle::terminal},
    {"org.gnome.console", PasteStyle::terminal},
    {"kgx", PasteStyle::terminal},
    {"org.gnome.ptyxis", PasteStyle::terminal},
    {"cool-retro-term", PasteStyle::terminal},
    {"terminal", PasteStyle::terminal},
};

} // namespace

PasteStyle TerminalClasses::pasteStyle(const QString &wmInstance, const QString &wmClass)
{
    // The class is tried against the whole table before the instance, so it wins when both are
    // listed: class "XTerm" with instance "kitty" gives primarySelection. Matching is exact, so
    // "xterm-dev" does not count as "xterm".
    for (const QString &name : {wmClass.toLower(), wmInstance.toLower()}) {
        if (name.isEmpty())
            continue;
        for (const Entry &entry : terminals) {
            if (name == QLatin1String(entry.name))
                return entry.style;
        }
    }
    // Unlisted windows, and those with both strings empty, get the ordinary shortcuts.
    return PasteStyle::standard;
}
