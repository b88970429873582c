#include "platform/KeyCodes.h"

#include <array>

namespace KeyCodes {

namespace {

// X keycodes are evdev codes plus 8 on every evdev-based X server.
constexpr quint32 evdevToX = 8;

struct Key
{
    quint32 code; // positional virtual key code, as stored
    quint32 evdev; // Linux input event code of the key at the same physical place
    const char *us; // what the key types on a US layout without modifiers, or none
};

// The positional key set, by physical place on a PC keyboard. The ISO key between left Shift and
// Z is 10; the key left of 1 is 50. Modifier keys are not in the table: a shortcut never has one
// as its key.
constexpr std::array keys {
    // Letters.
    Key {0, 30, "a"},
    Key {11, 48, "b"},
    Key {8, 46, "c"},
    Key {2, 32, "d"},
    Key {14, 18, "e"},
    Key {3, 33, "f"},
    Key {5, 34, "g"},
    Key {4, 35, "h"},
    Key {34, 23, "i"},
    Key {38, 36, "j"},
    Key {40, 37, "k"},
    Key {37, 38, "l"},
    Key {46, 50, "m"},
    Key {45, 49, "n"},
    Key {31, 24, "o"},
    Key {35, 25, "p"},
    Key {12, 16, "q"},
    Key {15, 19, "r"},
    Key {1, 31, "s"},
    Key {17, 20, "t"},
    Key {32, 22, "u"},
    Key {9, 47, "v"},
    Key {13, 17, "w"},
    Key {7, 45, "x"},
    Key {16, 21, "y"},
    Key {6, 44, "z"},
    // Digits of the main row.
    Key {18, 2, "1"},
    Key {19, 3, "2"},
    Key {20, 4, "3"},
    Key {21, 5, "4"},
    Key {23, 6, "5"},
    Key {22, 7, "6"},
    Key {26, 8, "7"},
    Key {28, 9, "8"},
    Key {25, 10, "9"},
    Key {29, 11, "0"},
    // Punctuation.
    Key {27, 12, "-"},
    Key {24, 13, "="},
    Key {33, 26, "["},
    Key {30, 27, "]"},
    Key {41, 39, ";"},
    Key {39, 40, "'"},
    Key {50, 41, "`"},
    Key {42, 43, "\\"},
    Key {43, 51, ","},
    Key {47, 52, "."},
    Key {44, 53, "/"},
    Key {10, 86, nullptr}, // ISO key beside left Shift
    Key {93, 124, nullptr}, // JIS Yen
    Key {94, 89, nullptr}, // JIS Ro
    // Whitespace and editing.
    Key {36, 28, nullptr}, // Return
    Key {48, 15, nullptr}, // Tab
    Key {49, 57, " "}, // Space
    Key {51, 14, nullptr}, // Backspace, "Delete"
    Key {53, 1, nullptr}, // Escape
    Key {117, 111, nullptr}, // Delete, "Fwd Delete"
    Key {114, 110, nullptr}, // Insert, where "Help" sits
    Key {115, 102, nullptr}, // Home
    Key {119, 107, nullptr}, // End
    Key {116, 104, nullptr}, // Page Up
    Key {121, 109, nullptr}, // Page Down
    // Arrows.
    Key {123, 105, nullptr},
    Key {124, 106, nullptr},
    Key {125, 108, nullptr},
    Key {126, 103, nullptr},
    // Function keys.
    Key {122, 59, nullptr},
    Key {120, 60, nullptr},
    Key {99, 61, nullptr},
    Key {118, 62, nullptr},
    Key {96, 63, nullptr},
    Key {97, 64, nullptr},
    Key {98, 65, nullptr},
    Key {100, 66, nullptr},
    Key {101, 67, nullptr},
    Key {109, 68, nullptr},
    Key {103, 87, nullptr},
    Key {111, 88, nullptr},
    Key {105, 183, nullptr},
    Key {107, 184, nullptr},
    Key {113, 185, nullptr},
    Key {106, 186, nullptr},
    Key {64, 187, nullptr},
    Key {79, 188, nullptr},
    Key {80, 189, nullptr},
    Key {90, 190, nullptr},
    // Keypad. Clear sits where Num Lock is.
    Key {82, 82, "0"},
    Key {83, 79, "1"},
    Key {84, 80, "2"},
    Key {85, 81, "3"},
    Key {86, 75, "4"},
    Key {87, 76, "5"},
    Key {88, 77, "6"},
    Key {89, 71, "7"},
    Key {91, 72, "8"},
    Key {92, 73, "9"},
    Key {65, 83, "."},
    Key {67, 55, "*"},
    Key {69, 78, "+"},
    Key {78, 74, "-"},
    Key {75, 98, "/"},
    Key {81, 117, "="},
    Key {95, 121, nullptr}, // JIS keypad comma
    Key {76, 96, nullptr}, // keypad Enter
    Key {71, 69, nullptr}, // Clear / Num Lock
    // Volume keys.
    Key {74, 113, nullptr},
    Key {73, 114, nullptr},
    Key {72, 115, nullptr},
};

const Key *byCode(quint32 keyCode)
{
    for (const Key &key : keys) {
        if (key.code == keyCode)
            return &key;
    }
    return nullptr;
}

} // namespace

std::optional<quint32> fromXKeycode(quint32 xKeycode)
{
    if (xKeycode < evdevToX)
        return std::nullopt;
    for (const Key &key : keys) {
        if (key.evdev + evdevToX == xKeycode)
            return key.code;
    }
    return std::nullopt;
}

std::optional<quint32> toXKeycode(quint32 keyCode)
{
    if (const Key *key = byCode(keyCode))
        return key->evdev + evdevToX;
    return std::nullopt;
}

std::optional<QString> usCharacter(quint32 keyCode)
{
    const Key *key = byCode(keyCode);
    if (!key || !key->us)
        return std::nullopt;
    return QString::fromLatin1(key->us);
}

} // namespace KeyCodes
