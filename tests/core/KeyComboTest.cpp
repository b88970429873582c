/*
 * Checks the key combination type in its different forms: built from a key press, shown as text,
 * stored as a dictionary and compared or hashed. Most tests are tables of inputs and expected
 * results run through one loop, with a label in the failure message to identify the row. Two sets
 * of modifier bits appear: the wide flags of a key press such as 0x40000, and the compact ones
 * kept in a combo such as 0x1000. Decoding returns an empty optional for anything malformed, and
 * the INI test sends the dictionary through a real file to show that text numbers decode too. The
 * last test covers the key labels and shortcut texts built by KeyCaps.
 */
#include "core/KeyCaps.h"
#include "core/KeyCombo.h"
#include "tests/core/KeyTestPrinters.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString space = QStringLiteral("Space");

// An invalid QVariant leaves its key out, which is how the rows below express a missing field.
// `QString()` still makes a valid variant, so it yields a present but empty label.
QVariantMap dictionary(QVariant keyCode, QVariant modifiers, QVariant label)
{
    QVariantMap map;
    if (keyCode.isValid())
        map.insert(QStringLiteral("keyCode"), keyCode);
    if (modifiers.isValid())
        map.insert(QStringLiteral("carbonModifiers"), modifiers);
    if (label.isValid())
        map.insert(QStringLiteral("keyLabel"), label);
    return map;
}

} // namespace

TEST(KeyCombo, DisplayStringUsesLinuxNamesInOrder)
{
    // The modifiers come out as Ctrl, Alt, Shift, Super, which is not the order of their bits:
    // 0x1B00 is 0x100 + 0x200 + 0x800 + 0x1000, yet Alt (0x800) precedes Shift (0x200). With no
    // modifier the label stands alone, and with an empty label the plus sign remains.
    const struct
    {
        KeyCombo combo;
        QString shown;
    } rows[] = {
        {{49, 0x800, space}, QStringLiteral("Alt+Space")},
        {{8, 0x1800, QStringLiteral("C")}, QStringLiteral("Alt+Super+C")},
        {{0, 0x1B00, QStringLiteral("A")}, QStringLiteral("Ctrl+Alt+Shift+Super+A")},
        {{45, 0x100, QStringLiteral("N")}, QStringLiteral("Ctrl+N")},
        {{40, 0x300, QStringLiteral("K")}, QStringLiteral("Ctrl+Shift+K")},
        {{96, 0x1000, QStringLiteral("F5")}, QStringLiteral("Super+F5")},
        {{49, 0, space}, space},
        // Bits outside the four modifiers are never shown.
        {{49, 0x800 | 0x1 | 0x400, space}, QStringLiteral("Alt+Space")},
        {{12, 0x100, QString()}, QStringLiteral("Ctrl+")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.combo.displayString(), row.shown) << qPrintable(row.shown);
}

TEST(KeyCombo, DictionaryFormRoundTrips)
{
    const KeyCombo combo {49, 0x800, space};
    const QVariantMap map = combo.dictionaryRepresentation();
    // QMap returns its keys sorted, so this list is alphabetical and does not show the order of
    // insertion.
    EXPECT_EQ(map.keys(), (QStringList {"carbonModifiers", "keyCode", "keyLabel"}));
    EXPECT_EQ(map.value("keyCode"), QVariant(49));
    EXPECT_EQ(map.value("carbonModifiers"), QVariant(2048));
    EXPECT_EQ(map.value("keyLabel"), QVariant(space));
    EXPECT_EQ(KeyCombo::fromDictionary(map), combo);

    // The largest 32-bit values must survive. Stored as signed 32-bit numbers they would turn into
    // -1, which decoding refuses.
    const KeyCombo extreme {0xFFFFFFFFu, 0xFFFFFFFFu, QString()};
    EXPECT_EQ(KeyCombo::fromDictionary(extreme.dictionaryRepresentation()), extreme);
}

TEST(KeyCombo, DecodingChecksTypesAndTheUnsigned32BitRange)
{
    // A default QVariant is invalid, so passing it to `dictionary` drops that field.
    const QVariant none;
    // Numbers may arrive as integers of either sign and width or as digits in text, from 0 to
    // 4294967295; 4294967296 is one too many. Text must be digits alone, so " 49", "+49" and
    // "49.5" fail although a lenient parser might take some of them. A double and a bool are
    // refused by type, even though QVariant could convert 49.0 or true to a number.
    const struct
    {
        const char *what;
        QVariantMap map;
        std::optional<KeyCombo> decoded;
    } rows[] = {
        {"ints", dictionary(49, 2048, space), KeyCombo {49, 2048, space}},
        {"unsigned and 64-bit ints", dictionary(QVariant(49u), QVariant(qint64(2048)), space),
            KeyCombo {49, 2048, space}},
        {"largest", dictionary(QVariant(qint64(4294967295)), 0, space), KeyCombo {0xFFFFFFFFu, 0, space}},
        {"empty label", dictionary(8, 6144, QString()), KeyCombo {8, 6144, QString()}},
        {"extra keys ignored",
            [] {
                // Built in a lambda called on the spot, because the row needs one key more than
                // `dictionary` can add.
                auto map = dictionary(8, 6144, QStringLiteral("C"));
                map.insert(QStringLiteral("other"), QStringLiteral("x"));
                return map;
            }(),
            KeyCombo {8, 6144, QStringLiteral("C")}},
        // What an INI file gives back in a new process: every number as text.
        {"numbers as text", dictionary(QStringLiteral("49"), QStringLiteral("2048"), space),
            KeyCombo {49, 2048, space}},
        {"text at the upper bound", dictionary(QStringLiteral("4294967295"), QStringLiteral("0"), space),
            KeyCombo {0xFFFFFFFFu, 0, space}},
        {"key code -1", dictionary(-1, 2048, space), std::nullopt},
        {"key code 2^32", dictionary(QVariant(qint64(4294967296)), 2048, space), std::nullopt},
        {"modifiers -1", dictionary(49, -1, space), std::nullopt},
        {"modifiers 2^32 unsigned", dictionary(49, QVariant(quint64(4294967296)), space), std::nullopt},
        {"text -1", dictionary(QStringLiteral("-1"), 2048, space), std::nullopt},
        {"text 2^32", dictionary(QStringLiteral("4294967296"), 2048, space), std::nullopt},
        {"text too long", dictionary(QStringLiteral("99999999999999999999999"), 2048, space), std::nullopt},
        {"text with blanks", dictionary(QStringLiteral(" 49"), 2048, space), std::nullopt},
        {"text with a plus", dictionary(QStringLiteral("+49"), 2048, space), std::nullopt},
        {"fraction text", dictionary(QStringLiteral("49.5"), 2048, space), std::nullopt},
        {"empty text", dictionary(QString(), 2048, space), std::nullopt},
        {"word", dictionary(QStringLiteral("Space"), 2048, space), std::nullopt},
        {"fraction", dictionary(49.0, 2048, space), std::nullopt},
        {"bool", dictionary(true, 2048, space), std::nullopt},
        {"label is a number", dictionary(49, 2048, 5), std::nullopt},
        {"label is a list", dictionary(49, 2048, QStringList {space}), std::nullopt},
        {"missing key code", dictionary(none, 2048, space), std::nullopt},
        {"missing modifiers", dictionary(49, none, space), std::nullopt},
        {"missing label", dictionary(49, 2048, none), std::nullopt},
        {"empty", QVariantMap(), std::nullopt},
    };
    // Comparing optionals covers both outcomes: a refused row equals `nullopt`, and an accepted
    // one must match in all three fields.
    for (const auto &row : rows)
        EXPECT_EQ(KeyCombo::fromDictionary(row.map), row.decoded) << row.what;
}

// Our own write, read back by a second QSettings over the same INI file (what a new process sees).
TEST(KeyCombo, DictionaryReadsBackFromAnIniFileInANewProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("combo.conf"));
    // The labels stress the file format: separators, quotes, the backslash, comment and section
    // marks, and the "@" that QSettings uses to mark encoded values. "49" and "true" look like
    // other types, "É" lies outside ASCII, and the last label is empty. Each has to come back as
    // the same text.
    const QStringList labels {space, QStringLiteral(","), QStringLiteral(";"), QStringLiteral("="),
        QStringLiteral("\\"), QStringLiteral("\""), QStringLiteral("#"), QStringLiteral("@"), QStringLiteral("'"),
        QStringLiteral("["), QStringLiteral("/"), QStringLiteral("49"), QStringLiteral("true"), QStringLiteral("É"),
        QString()};
    {
        // The writer's destructor at the end of this block puts the data in the file before the
        // reader opens it.
        QSettings writer(path, QSettings::IniFormat);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            // The index doubles as key code and group number, so a value read from the wrong group
            // shows up as a wrong key code.
            const KeyCombo combo {quint32(i), 0x100, labels[i]};
            const QVariantMap map = combo.dictionaryRepresentation();
            writer.beginGroup(QStringLiteral("combo%1").arg(i));
            for (auto it = map.begin(); it != map.end(); ++it)
                writer.setValue(it.key(), it.value());
            // Without this the next group would nest inside the current one, as combo0/combo1, and
            // the reader would not find it.
            writer.endGroup();
        }
    }
    QSettings reader(path, QSettings::IniFormat);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        reader.beginGroup(QStringLiteral("combo%1").arg(i));
        QVariantMap map;
        // `childKeys` lists the keys directly inside the current group, so the map holds one
        // combo's fields and nothing from its neighbours.
        for (const QString &key : reader.childKeys())
            map.insert(key, reader.value(key));
        reader.endGroup();
        EXPECT_EQ(KeyCombo::fromDictionary(map), (KeyCombo {quint32(i), 0x100, labels[i]})) << qPrintable(labels[i]);
    }
}

TEST(KeyCombo, CarbonModifiersKeepOnlyTheFourFlags)
{
    // Each flag moves by its own distance, so no single shift can do the conversion: 0x40000 goes
    // down 6 bits to 0x1000, 0x80000 goes 8 bits to 0x800, and 0x100000 goes 12 bits to 0x100.
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x40000), 0x1000u);
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x80000), 0x800u);
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x20000), 0x200u);
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x100000), 0x100u);
    // 0x1E0000 is the four flags above together, and 0x1B00 is the sum of their four results.
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x1E0000), 0x1B00u);
    // Caps lock, numeric pad, help and function flags, and device-dependent bits.
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x10000 | 0x200000 | 0x400000 | 0x800000 | 0xFF), 0u);
    EXPECT_EQ(KeyCombo::carbonModifiersFrom(0x80000 | 0x800000 | 0x10000), 0x800u);
}

TEST(KeyCombo, FromKeyPress)
{
    const quint64 shift = KeyCombo::shiftFlag, control = KeyCombo::controlFlag, option = KeyCombo::optionFlag,
                  command = KeyCombo::commandFlag;
    // A label comes from the named-key table first, so F5 wins over the typed "x". Otherwise the
    // characters are upper-cased in full, which makes "ß" into "SS". Command, control or option
    // has to be held: shift alone gives no combo, and neither do the caps lock and function flags.
    const struct
    {
        const char *what;
        quint16 keyCode;
        // Absent and empty differ: for key 50 `nullopt` gives the label "Key 50", while an empty
        // string gives an empty label.
        std::optional<QString> characters;
        quint64 flags;
        std::optional<KeyCombo> combo;
    } rows[] = {
        {"command-shift-K", 40, QStringLiteral("k"), command | shift, KeyCombo {40, 0x300, QStringLiteral("K")}},
        {"control-F5 takes the table's label", 96, QStringLiteral("x"), control,
            KeyCombo {96, 0x1000, QStringLiteral("F5")}},
        {"option-Escape", 53, std::nullopt, option, KeyCombo {53, 0x800, QStringLiteral("Esc")}},
        {"option-Space", 49, QStringLiteral(" "), option, KeyCombo {49, 0x800, space}},
        {"keypad Enter", 76, std::nullopt, command, KeyCombo {76, 0x100, QStringLiteral("Enter")}},
        {"Fwd Delete", 117, std::nullopt, command, KeyCombo {117, 0x100, QStringLiteral("Fwd Delete")}},
        {"no characters", 50, std::nullopt, command, KeyCombo {50, 0x100, QStringLiteral("Key 50")}},
        {"empty characters", 50, QString(), command, KeyCombo {50, 0x100, QString()}},
        {"full upper-casing", 1, QStringLiteral("ß"), option, KeyCombo {1, 0x800, QStringLiteral("SS")}},
        {"caps lock flag ignored", 0, QStringLiteral("a"), control | 0x10000,
            KeyCombo {0, 0x1000, QStringLiteral("A")}},
        {"shift alone", 0, QStringLiteral("a"), shift, std::nullopt},
        {"no modifier", 0, QStringLiteral("a"), 0, std::nullopt},
        {"caps lock and function only", 0, QStringLiteral("a"), 0x10000 | 0x800000, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(KeyCombo::fromKeyPress(row.keyCode, row.characters, row.flags), row.combo) << row.what;
}

TEST(KeyCombo, NamedKeysTable)
{
    const QHash<quint32, QString> expected {
        {49, "Space"},
        {36, "Return"},
        {76, "Enter"},
        {48, "Tab"},
        {51, "Delete"},
        {117, "Fwd Delete"},
        {53, "Esc"},
        {123, "←"},
        {124, "→"},
        {126, "↑"},
        {125, "↓"},
        {116, "Page Up"},
        {121, "Page Down"},
        {115, "Home"},
        {119, "End"},
        {122, "F1"},
        {120, "F2"},
        {99, "F3"},
        {118, "F4"},
        {96, "F5"},
        {97, "F6"},
        {98, "F7"},
        {100, "F8"},
        {101, "F9"},
        {109, "F10"},
        {103, "F11"},
        {111, "F12"},
        {105, "F13"},
        {107, "F14"},
        {113, "F15"},
        {106, "F16"},
        {64, "F17"},
        {79, "F18"},
        {80, "F19"},
        {90, "F20"},
    };
    // A code listed twice would collapse into one hash entry, so the size check catches a slip in
    // the table above.
    ASSERT_EQ(expected.size(), 35);
    int named = 0;
    // Goes through codes 0 to 255, not just the listed ones. For a code not in the table `value`
    // returns an empty string, so a label for an unlisted key fails as well.
    for (quint32 code = 0; code < 256; ++code) {
        const QString label = KeyCombo::namedKeyLabel(code);
        EXPECT_EQ(label, expected.value(code)) << code;
        named += label.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(named, 35);
}

TEST(KeyCombo, EqualityAndHashCoverAllThreeFields)
{
    const KeyCombo combo {49, 0x800, space};
    EXPECT_NE(combo, (KeyCombo {36, 0x800, space}));
    EXPECT_NE(combo, (KeyCombo {49, 0x900, space}));
    // Labels compare by case, so "space" is a different combo from "Space".
    EXPECT_NE(combo, (KeyCombo {49, 0x800, QStringLiteral("space")}));
    // Equal combos have to hash alike under the same seed, or the set below could keep both
    // copies.
    EXPECT_EQ(qHash(combo, 7), qHash(KeyCombo {49, 0x800, space}, 7));
    const QSet<KeyCombo> set {combo, KeyCombo {49, 0x800, space}, KeyCombo {8, 0x1800, QStringLiteral("C")}};
    // Three entries, two of them equal, leave two.
    EXPECT_EQ(set.size(), 2);
}

TEST(KeyCaps, ShortcutAndSpokenForms)
{
    EXPECT_EQ(KeyCaps::command(KeyCaps::returnKey()), QStringLiteral("Ctrl+↩"));
    EXPECT_EQ(KeyCaps::command(KeyCaps::returnName()), QStringLiteral("Ctrl+Return"));
    EXPECT_EQ(KeyCaps::command(QStringLiteral("E")), QStringLiteral("Ctrl+E"));
    EXPECT_EQ(KeyCaps::spokenCommand(QStringLiteral("1")), QStringLiteral("Control 1"));
    // The spoken form takes the same modifier bits in the same order as the prefix below, but
    // writes "Control" in full and joins with spaces instead of plus signs.
    EXPECT_EQ(KeyCaps::spokenShortcut(0x1B00, QStringLiteral("A")), QStringLiteral("Control Alt Shift Super A"));
    EXPECT_EQ(KeyCaps::spokenShortcut(0, QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(KeyCaps::modifierPrefix(0x1B00), QStringLiteral("Ctrl+Alt+Shift+Super+"));
    EXPECT_EQ(KeyCaps::modifierPrefix(0), QString());
    const QStringList glyphs {KeyCaps::returnKey(), KeyCaps::tab(), KeyCaps::escape(), KeyCaps::left(),
        KeyCaps::right(), KeyCaps::up(), KeyCaps::down(), KeyCaps::leftRight()};
    // These are the symbols drawn on key caps; Escape is "esc" here, while its name below is
    // "Esc".
    EXPECT_EQ(glyphs, (QStringList {"↩", "⇥", "esc", "←", "→", "↑", "↓", "←→"}));
    EXPECT_EQ(KeyCaps::escapeName(), QStringLiteral("Esc"));
}
