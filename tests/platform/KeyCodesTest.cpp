#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

#include <QString>

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <ostream>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The positional table checked against keymaps that xkbcommon compiles from the same rules an
// X server uses (evdev, pc105), without an X server.
namespace {

struct KeymapDeleter
{
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

Keymap compile(const char *layout)
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        return nullptr;
    const xkb_rule_names names {"evdev", "pc105", layout, "", ""};
    Keymap keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    xkb_context_unref(context);
    return keymap;
}

QString keysymName(xkb_keysym_t keysym)
{
    char name[64];
    if (xkb_keysym_get_name(keysym, name, sizeof name) < 0)
        return QString();
    return QString::fromUtf8(name);
}

// The first keysym of the key at the given shift level of the first group, by name ("" when none).
QString symbolAt(xkb_keymap *keymap, quint32 xKeycode, xkb_level_index_t level = 0)
{
    const xkb_keysym_t *syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, xKeycode, 0, level, &syms) < 1)
        return QString();
    return keysymName(syms[0]);
}

QString characterAt(xkb_keymap *keymap, quint32 xKeycode, xkb_level_index_t level)
{
    const xkb_keysym_t *syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, xKeycode, 0, level, &syms) < 1)
        return QString();
    char text[16];
    if (xkb_keysym_to_utf8(syms[0], text, sizeof text) <= 0)
        return QString();
    return QString::fromUtf8(text);
}

QString symbolOf(xkb_keymap *keymap, quint32 keyCode, xkb_level_index_t level = 0)
{
    const auto xKeycode = KeyCodes::toXKeycode(keyCode);
    return xKeycode ? symbolAt(keymap, *xKeycode, level) : QStringLiteral("<no keycode>");
}

} // namespace

TEST(KeyCodes, TranslationIsOneToOneBothWays)
{
    int mapped = 0;
    for (quint32 code = 0; code < 256; ++code) {
        if (const auto xKeycode = KeyCodes::toXKeycode(code)) {
            ++mapped;
            EXPECT_GE(*xKeycode, 8u);
            EXPECT_LE(*xKeycode, 255u);
            EXPECT_EQ(KeyCodes::fromXKeycode(*xKeycode), code) << code;
        }
    }
    EXPECT_GE(mapped, 100);
    for (quint32 xKeycode = 0; xKeycode < 512; ++xKeycode) {
        if (const auto code = KeyCodes::fromXKeycode(xKeycode)) {
            EXPECT_EQ(KeyCodes::toXKeycode(*code), xKeycode) << xKeycode;
        }
    }
    // Below 8 there are no X keycodes; modifier keys have no code.
    for (quint32 xKeycode : {0u, 7u, 37u /* Control_L */, 50u /* Shift_L */, 64u /* Alt_L */, 133u /* Super_L */})
        EXPECT_FALSE(KeyCodes::fromXKeycode(xKeycode)) << xKeycode;
    EXPECT_FALSE(KeyCodes::toXKeycode(0x37)); // the command key's own code
    EXPECT_FALSE(KeyCodes::toXKeycode(100000));
}

TEST(KeyCodes, UsLayoutTypesWhatTheTableSays)
{
    const Keymap us = compile("us");
    ASSERT_TRUE(us);
    const struct
    {
        quint32 code;
        const char *symbol;
    } rows[] = {
        {KeyCodes::a, "a"},
        {KeyCodes::c, "c"},
        {KeyCodes::v, "v"},
        {KeyCodes::e, "e"},
        {KeyCodes::n, "n"},
        {KeyCodes::space, "space"},
        {KeyCodes::returnKey, "Return"},
        {KeyCodes::tab, "Tab"},
        {KeyCodes::deleteKey, "BackSpace"},
        {KeyCodes::escape, "Escape"},
        {KeyCodes::keypadEnter, "KP_Enter"},
        {KeyCodes::left, "Left"},
        {KeyCodes::right, "Right"},
        {KeyCodes::down, "Down"},
        {KeyCodes::up, "Up"},
        {KeyCodes::digit1, "1"},
        {KeyCodes::digit2, "2"},
        {KeyCodes::digit3, "3"},
        {KeyCodes::digit4, "4"},
        {KeyCodes::digit5, "5"},
        {KeyCodes::digit6, "6"},
        {KeyCodes::digit7, "7"},
        {KeyCodes::digit8, "8"},
        {KeyCodes::digit9, "9"},
        {KeyCodes::digit0, "0"},
        {117, "Delete"},
        {114, "Insert"},
        {115, "Home"},
        {119, "End"},
        {116, "Prior"},
        {121, "Next"},
        {71, "Num_Lock"},
        {75, "KP_Divide"},
        {67, "KP_Multiply"},
        {78, "KP_Subtract"},
        {69, "KP_Add"},
        {81, "KP_Equal"},
        {74, "XF86AudioMute"},
        {73, "XF86AudioLowerVolume"},
        {72, "XF86AudioRaiseVolume"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(symbolOf(us.get(), row.code), QString::fromLatin1(row.symbol)) << row.code;

    // Every function key by its named-key label: F1..F12 type their keysyms; F13..F20 sit on the
    // keys named FK13..FK20, which the evdev rules bind to XF86 launch keysyms instead.
    int functionKeys = 0;
    for (quint32 code = 0; code < 128; ++code) {
        const QString label = KeyCombo::namedKeyLabel(code);
        if (label.size() < 2 || label[0] != QLatin1Char('F') || !label[1].isDigit())
            continue;
        ++functionKeys;
        const quint32 xKeycode = *KeyCodes::toXKeycode(code);
        if (label.mid(1).toInt() <= 12)
            EXPECT_EQ(symbolAt(us.get(), xKeycode), label) << code;
        else
            EXPECT_EQ(
                QString::fromLatin1(xkb_keymap_key_get_name(us.get(), xKeycode)), QStringLiteral("FK") + label.mid(1))
                << code;
    }
    EXPECT_EQ(functionKeys, 20);

    // The US column of the table: the main block at the base level, the keypad with Num Lock (level 2).
    int checked = 0;
    for (quint32 code = 0; code < 128; ++code) {
        const auto character = KeyCodes::usCharacter(code);
        if (!character)
            continue;
        const quint32 xKeycode = *KeyCodes::toXKeycode(code);
        const QString base = characterAt(us.get(), xKeycode, 0);
        const QString numLocked = characterAt(us.get(), xKeycode, 1);
        const bool keypad = symbolAt(us.get(), xKeycode, 0).startsWith(QLatin1String("KP_"));
        EXPECT_EQ(keypad && base != *character ? numLocked : base, *character) << code;
        ++checked;
    }
    EXPECT_EQ(checked, 26 + 10 + 11 + 1 + 16); // letters, digits, punctuation, space, keypad
}

TEST(KeyCodes, PositionsStayOnOtherLayouts)
{
    const Keymap de = compile("de");
    const Keymap fr = compile("fr");
    const Keymap ru = compile("ru");
    ASSERT_TRUE(de && fr && ru);

    // QWERTZ swaps the letters on the Y and Z places; the codes name the places.
    EXPECT_EQ(symbolOf(de.get(), 6), QStringLiteral("y"));
    EXPECT_EQ(symbolOf(de.get(), 16), QStringLiteral("z"));
    EXPECT_EQ(symbolOf(de.get(), KeyCodes::c), QStringLiteral("c"));

    // AZERTY: the A place types q, the digit row types symbols and the digits with Shift.
    EXPECT_EQ(symbolOf(fr.get(), KeyCodes::a), QStringLiteral("q"));
    EXPECT_EQ(symbolOf(fr.get(), KeyCodes::v), QStringLiteral("v"));
    EXPECT_EQ(symbolOf(fr.get(), KeyCodes::digit1), QStringLiteral("ampersand"));
    const quint32 digits[] = {KeyCodes::digit0, KeyCodes::digit1, KeyCodes::digit2, KeyCodes::digit3, KeyCodes::digit4,
        KeyCodes::digit5, KeyCodes::digit6, KeyCodes::digit7, KeyCodes::digit8, KeyCodes::digit9};
    for (int digit = 0; digit <= 9; ++digit) {
        // The key of the French layout that types this digit is the digit's place in the table.
        const QString wanted = QString::number(digit);
        std::optional<quint32> found;
        for (quint32 xKeycode = xkb_keymap_min_keycode(fr.get()); xKeycode <= xkb_keymap_max_keycode(fr.get());
             ++xKeycode) {
            if (symbolAt(fr.get(), xKeycode, 1) == wanted) {
                found = xKeycode;
                break;
            }
        }
        ASSERT_TRUE(found) << digit;
        EXPECT_EQ(KeyCodes::fromXKeycode(*found), digits[digit]) << digit;
    }

    // Russian: no Latin letters, the places stay.
    EXPECT_EQ(symbolOf(ru.get(), KeyCodes::v), QStringLiteral("Cyrillic_em"));
    EXPECT_EQ(symbolOf(ru.get(), KeyCodes::c), QStringLiteral("Cyrillic_es"));
    EXPECT_EQ(symbolOf(ru.get(), KeyCodes::space), QStringLiteral("space"));
    EXPECT_EQ(symbolOf(ru.get(), KeyCodes::returnKey), QStringLiteral("Return"));
}
