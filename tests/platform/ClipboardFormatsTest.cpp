#include "platform/TerminalClasses.h"
#include "platform/x11/X11ClipboardPort.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardFormatsTest, OnlyRealFormatsAreSaved)
{
    struct Row
    {
        const char *type;
        bool saved;
    };
    const Row rows[] = {
        {"text/plain", true},
        {"text/html", true},
        {"image/png", true},
        {"application/x-quorvelle-test", true},
        {"x-kde-passwordManagerHint", true},
        {"org.nspasteboard.TransientType", true},
        {"TARGETS", false},
        {"MULTIPLE", false},
        {"TIMESTAMP", false},
        {"SAVE_TARGETS", false},
        {"BITMAP", false},
        {"PIXMAP", false},
        {"image/jpeg", false},
        {"image/bmp", false},
        {"application/x-qt-image", false},
        {"", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(X11ClipboardPort::isSavedFormat(QString::fromLatin1(row.type)), row.saved) << row.type;
}

TEST(TerminalClassesTest, TerminalsAreKnownByEitherPartOfTheirClass)
{
    struct Row
    {
        const char *instance;
        const char *wmClass;
        PasteStyle style;
    };
    const Row rows[] = {
        {"xterm", "XTerm", PasteStyle::primarySelection},
        {"urxvt", "URxvt", PasteStyle::primarySelection},
        {"gnome-terminal-server", "Gnome-terminal", PasteStyle::terminal},
        {"konsole", "konsole", PasteStyle::terminal},
        {"xfce4-terminal", "Xfce4-terminal", PasteStyle::terminal},
        {"Alacritty", "Alacritty", PasteStyle::terminal},
        {"kitty", "kitty", PasteStyle::terminal},
        {"st-256color", "st-256color", PasteStyle::terminal},
        {"org.wezfurlong.wezterm", "org.wezfurlong.wezterm", PasteStyle::terminal},
        {"foot", "foot", PasteStyle::terminal},
        {"navigator", "firefox", PasteStyle::standard},
        {"gedit", "Gedit", PasteStyle::standard},
        {"", "", PasteStyle::standard},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(
            TerminalClasses::pasteStyle(QString::fromLatin1(row.instance), QString::fromLatin1(row.wmClass)), row.style)
            << row.wmClass;
    }
}

} // namespace
