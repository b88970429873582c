/*
 * Turns key presses and stored settings into shortcut values, and those values back into a map or
 * a display text. A recorded press arrives as a key code, optional typed text and event flags;
 * Qt's modifiers can be translated to those flags first, and the flags are then reduced to the
 * mask that the value keeps. Stored maps are read strictly: one missing or malformed entry gives
 * no shortcut rather than a partly filled one. Names and key labels come from KeyCaps.
 */
#include "core/KeyCombo.h"

#include "core/KeyCaps.h"
#include "kit/Unicode.h"

#include <QHashFunctions>
#include <QMetaType>

#include <array>
#include <limits>

namespace {

const QString keyCodeKey = QStringLiteral("keyCode");
const QString carbonModifiersKey = QStringLiteral("carbonModifiers");
const QString keyLabelKey = QStringLiteral("keyLabel");

struct FlagBit
{
    quint64 flag;
    quint32 mask;
};

// Pairs each event flag with the mask bit kept for it. carbonModifiersFrom goes through these rows
// alone, so a flag without a row is dropped.
constexpr std::array<FlagBit, 4> flagBits {{
    {KeyCombo::controlFlag, KeyCombo::controlMask},
    {KeyCombo::optionFlag, KeyCombo::optionMask},
    {KeyCombo::shiftFlag, KeyCombo::shiftMask},
    {KeyCombo::commandFlag, KeyCombo::commandMask},
}};

// A stored number in the unsigned 32-bit range. QSettings' INI format gives every number back as
// text in a new process, so a text of decimal digits counts as the number our own write left.
// Anything else (a bool, a fraction, a list, a label-like text) is not a number.
std::optional<quint32> storedUInt32(const QVariant &value)
{
    constexpr qint64 maximum = std::numeric_limits<quint32>::max();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar: {
        const qint64 number = value.toLongLong();
        if (number < 0 || number > maximum)
            return std::nullopt;
        return quint32(number);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const quint64 number = value.toULongLong();
        if (number > quint64(maximum))
            return std::nullopt;
        return quint32(number);
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        // Decimal digits only: no sign (a negative number is out of range anyway), no blanks,
        // no fraction.
        if (text.isEmpty())
            return std::nullopt;
        for (const QChar character : text) {
            if (character < QLatin1Char('0') || character > QLatin1Char('9'))
                return std::nullopt;
        }
        // Digits alone can still be too large: "4294967296" converts but is one above the maximum,
        // and a text beyond 64 bits leaves ok false. Leading zeros pass, so "007" gives 7.
        bool ok = false;
        const quint64 number = text.toULongLong(&ok);
        if (!ok || number > quint64(maximum))
            return std::nullopt;
        return quint32(number);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QString KeyCombo::displayString() const
{
    return KeyCaps::shortcut(carbonModifiers, keyLabel);
}

QVariantMap KeyCombo::dictionaryRepresentation() const
{
    // The numbers are widened to qint64, which holds every quint32 without turning negative;
    // storedUInt32 accepts that type as well as its decimal text.
    return QVariantMap {
        {keyCodeKey, QVariant::fromValue<qint64>(keyCode)},
        {carbonModifiersKey, QVariant::fromValue<qint64>(carbonModifiers)},
        {keyLabelKey, keyLabel},
    };
}

std::optional<KeyCombo> KeyCombo::fromDictionary(const QVariantMap &dictionary)
{
    const auto keyCode = storedUInt32(dictionary.value(keyCodeKey));
    if (!keyCode)
        return std::nullopt;
    const auto modifiers = storedUInt32(dictionary.value(carbonModifiersKey));
    if (!modifiers)
        return std::nullopt;
    const QVariant label = dictionary.value(keyLabelKey);
    // A missing label is an invalid QVariant and fails this test, while an empty string passes.
    if (label.typeId() != QMetaType::QString)
        return std::nullopt;
    return KeyCombo {*keyCode, *modifiers, label.toString()};
}

quint32 KeyCombo::carbonModifiersFrom(quint64 modifierFlags)
{
    quint32 mask = 0;
    for (const FlagBit &bit : flagBits) {
        if (modifierFlags & bit.flag)
            mask |= bit.mask;
    }
    return mask;
}

std::optional<KeyCombo> KeyCombo::fromKeyPress(
    quint16 keyCode, const std::optional<QString> &characters, quint64 modifierFlags)
{
    const quint32 mask = carbonModifiersFrom(modifierFlags);
    // Shift alone does not make a shortcut: Shift+C has none of these bits, while Ctrl+Shift+C
    // passes and keeps its shift bit in the mask.
    if ((mask & (commandMask | optionMask | controlMask)) == 0)
        return std::nullopt;
    // The named label goes first, since Space would otherwise be labelled with a blank. For other
    // keys a typed "c" becomes "C", and key code 8 without characters becomes "Key 8".
    QString label = namedKeyLabel(keyCode);
    if (label.isEmpty()) {
        // Full default upper-casing, independent of the locale ("ß" → "SS").
        label = characters ? Unicode::uppercased(*characters) : QStringLiteral("Key %1").arg(keyCode);
    }
    return KeyCombo {keyCode, mask, label};
}

QString KeyCombo::namedKeyLabel(quint32 keyCode)
{
    return KeyCaps::namedKeyLabel(keyCode);
}

size_t qHash(const KeyCombo &combo, size_t seed)
{
    // Covers the same fields that the defaulted equality compares, so equal combos hash alike, and
    // a different label is enough to make two combos distinct.
    return qHashMulti(seed, combo.keyCode, combo.carbonModifiers, combo.keyLabel);
}

// Ctrl+Shift, for example, gives commandFlag and shiftFlag, which carbonModifiersFrom turns into
// commandMask and shiftMask.
quint64 KeyCombo::modifierFlagsFrom(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= commandFlag;
    if (modifiers & Qt::AltModifier)
        flags |= optionFlag;
    if (modifiers & Qt::MetaModifier)
        flags |= controlFlag;
    if (modifiers & Qt::ShiftModifier)
        flags |= shiftFlag;
    return flags;
}
