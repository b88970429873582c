#pragma once

#include "kit/KeyModifiers.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

// The value of a global shortcut. The numbers are the stored ones: a positional virtual key code
// (49 Space, 8 C, ... see platform/KeyCodes.h) and a modifier mask whose bits keep their stored
// meaning (kit/KeyModifiers.h). Shown to the user they read in Linux names: command is Ctrl,
// option is Alt, control is Super.
struct KeyCombo
{
    static constexpr quint32 controlMask = KeyModifiers::controlMask;
    static constexpr quint32 optionMask = KeyModifiers::optionMask;
    static constexpr quint32 shiftMask = KeyModifiers::shiftMask;
    static constexpr quint32 commandMask = KeyModifiers::commandMask;

    // Modifier flags of a recorded key event, in the stored event-flag numbering.
    static constexpr quint64 shiftFlag = KeyModifiers::shiftFlag;
    static constexpr quint64 controlFlag = KeyModifiers::controlFlag;
    static constexpr quint64 optionFlag = KeyModifiers::optionFlag;
    static constexpr quint64 commandFlag = KeyModifiers::commandFlag;

    quint32 keyCode = 0;
    quint32 carbonModifiers = 0;
    QString keyLabel;

    // "Alt+Space", "Alt+Super+C": modifiers in the order Ctrl, Alt, Shift, Super, each followed
    // by "+", then the label.
    QString displayString() const;
    // Exactly "keyCode", "carbonModifiers" and "keyLabel".
    QVariantMap dictionaryRepresentation() const;
    static std::optional<KeyCombo> fromDictionary(const QVariantMap &dictionary);
    // The mask bits of the four modifier flags; every other flag is ignored.
    static quint32 carbonModifiersFrom(quint64 modifierFlags);
    // The stored event flags of Qt's modifiers in Qt's portable roles: Ctrl is command, Alt is
    // option, Meta (Super) is control, Shift is shift; keypad and AltGr are ignored.
    static quint64 modifierFlagsFrom(Qt::KeyboardModifiers modifiers);
    // The combo of a recorded key press, or none when no command, option or control is held.
    static std::optional<KeyCombo> fromKeyPress(
        quint16 keyCode, const std::optional<QString> &characters, quint64 modifierFlags);
    // The label of a named key (Space, Return, F1, arrows, ...), or empty.
    static QString namedKeyLabel(quint32 keyCode);

    friend bool operator==(const KeyCombo &, const KeyCombo &) = default;
};

size_t qHash(const KeyCombo &combo, size_t seed = 0);
