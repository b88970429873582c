#pragma once

#include <QList>
#include <QString>

#include <optional>

// What each key of the keyboard types in the current layout, as the keystroke poster searches it.
// Keycodes are the sink's own (native) numbers, in ascending order.
struct KeyboardLayoutData
{
    struct Key
    {
        quint32 keycode = 0;
        QString text;
    };
    // The first shift level of every key in the active group.
    QList<Key> currentGroup;
    // The core keymap's first keysym of every key, any group: a second chance when the active
    // group types no Latin letters (a Russian group has no "v").
    QList<Key> core;
};

// Posts synthetic keystrokes to whatever window holds the input focus.
class KeystrokeSink
{
public:
    enum class NamedKey { letterC, letterV, left, insert };
    enum Modifier { noModifier = 0, control = 0x1, shift = 0x2 };

    virtual ~KeystrokeSink() = default;

    virtual KeyboardLayoutData layout() = 0;
    // The native keycode of a key by physical position (the US position for the letters).
    virtual std::optional<quint32> keycode(NamedKey key) = 0;
    // One press and one release of `keycode` with exactly `modifiers` held: modifiers the user
    // holds are released first. False when the stroke could not be posted; every posted press is
    // paired with its release, also when a later part fails.
    virtual bool post(quint32 keycode, int modifiers) = 0;
};
