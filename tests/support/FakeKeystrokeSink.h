/*
 * Plays the keyboard without sending keys: lookups answer from an editable layout and key table,
 * and `post` turns a keycode and modifiers into a readable stroke, stores it, then lets a hook
 * react before it reports success.
 */
#pragma once

#include "platform/KeystrokeSink.h"
#include "tests/support/CallLog.h"

#include <QMap>
#include <QSet>

#include <functional>

// Records each stroke as "Ctrl+Shift+v", "Shift+Insert", "Left" (the key named by what it types in
// the fake layout, else by its named key, else "key<N>"). The default layout is US with X keycodes.
class FakeKeystrokeSink final : public KeystrokeSink
{
public:
    explicit FakeKeystrokeSink(CallLog *log = nullptr)
        : m_log(log)
    {
        layoutData.currentGroup = {{38, QStringLiteral("a")}, {54, QStringLiteral("c")}, {55, QStringLiteral("v")}};
        // A copy, so a test can later swap `currentGroup` for another layout and leave this one as
        // it is.
        layoutData.core = layoutData.currentGroup;
        named = {{NamedKey::letterC, 54}, {NamedKey::letterV, 55}, {NamedKey::left, 113}, {NamedKey::insert, 118}};
    }

    KeyboardLayoutData layout() override { return layoutData; }
    std::optional<quint32> keycode(NamedKey key) override
    {
        if (!named.contains(key))
            return std::nullopt;
        return named.value(key);
    }
    bool post(quint32 keycode, int modifiers) override
    {
        // Control comes before Shift whatever the bits, so expected strings have one spelling: 55
        // with both gives "Ctrl+Shift+v".
        QString stroke;
        if (modifiers & control)
            stroke += QStringLiteral("Ctrl+");
        if (modifiers & shift)
            stroke += QStringLiteral("Shift+");
        stroke += nameOf(keycode);
        strokes.append(stroke);
        keycodes.append(keycode);
        if (m_log)
            m_log->record(stroke);
        // Runs after recording and before the return, so a test can act as the program receiving
        // the stroke. Strokes set to fail are recorded and reach the hook too.
        if (onPost)
            onPost(stroke);
        return !failingKeycodes.contains(keycode);
    }

    KeyboardLayoutData layoutData;
    QMap<NamedKey, quint32> named;
    QSet<quint32> failingKeycodes;
    QStringList strokes;
    QList<quint32> keycodes;
    std::function<void(const QString &)> onPost;

private:
    // The current group wins, so a key is named by what it types now; `core` names it only when
    // that group lacks it. With an empty group, 55 is still "v", and 113 is "Left" either way.
    QString nameOf(quint32 keycode) const
    {
        for (const auto &key : layoutData.currentGroup) {
            if (key.keycode == keycode)
                return key.text;
        }
        if (keycode == named.value(NamedKey::left, 0))
            return QStringLiteral("Left");
        if (keycode == named.value(NamedKey::insert, 0))
            return QStringLiteral("Insert");
        for (const auto &key : layoutData.core) {
            if (key.keycode == keycode)
                return key.text;
        }
        return QStringLiteral("key%1").arg(keycode);
    }

    CallLog *m_log;
};
