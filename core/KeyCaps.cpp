#include "core/KeyCaps.h"

#include "core/KeyCombo.h"

#include <QHash>

#include <array>

namespace KeyCaps {

namespace {

struct ModifierCap
{
    quint32 mask;
    const char16_t *shown;
    const char16_t *spoken;
};

// Display order. The mask bits keep their stored meaning; the names are the Linux roles.
constexpr std::array<ModifierCap, 4> modifierCaps {{
    {KeyCombo::commandMask, u"Ctrl", u"Control"},
    {KeyCombo::optionMask, u"Alt", u"Alt"},
    {KeyCombo::shiftMask, u"Shift", u"Shift"},
    {KeyCombo::controlMask, u"Super", u"Super"},
}};

QString text(const char16_t *characters)
{
    return QString::fromUtf16(characters);
}

const QHash<quint32, QString> &namedKeys()
{
    static const QHash<quint32, QString> table = [] {
        QHash<quint32, QString> keys {
            {49, QStringLiteral("Space")},
            {36, returnName()},
            {76, QStringLiteral("Enter")},
            {48, tabName()},
            {51, QStringLiteral("Delete")},
            {117, QStringLiteral("Fwd Delete")},
            {53, escapeName()},
            {123, left()},
            {124, right()},
            {126, up()},
            {125, down()},
            {116, QStringLiteral("Page Up")},
            {121, QStringLiteral("Page Down")},
            {115, QStringLiteral("Home")},
            {119, QStringLiteral("End")},
        };
        // F1..F20 in order; the codes follow the positional set, not a sequence.
        constexpr std::array<quint32, 20> functionKeys {
            122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
        for (size_t i = 0; i < functionKeys.size(); ++i)
            keys.insert(functionKeys[i], QStringLiteral("F%1").arg(i + 1));
        return keys;
    }();
    return table;
}

} // namespace

QString ctrl()
{
    return text(modifierCaps[0].shown);
}

QString alt()
{
    return text(modifierCaps[1].shown);
}

QString shift()
{
    return text(modifierCaps[2].shown);
}

QString super()
{
    return text(modifierCaps[3].shown);
}

QString separator()
{
    return QStringLiteral("+");
}

QString returnKey()
{
    return QStringLiteral("↩");
}

QString tab()
{
    return QStringLiteral("⇥");
}

QString escape()
{
    return QStringLiteral("esc");
}

QString left()
{
    return QStringLiteral("←");
}

QString right()
{
    return QStringLiteral("→");
}

QString up()
{
    return QStringLiteral("↑");
}

QString down()
{
    return QStringLiteral("↓");
}

QString leftRight()
{
    return left() + right();
}

QString escapeName()
{
    return QStringLiteral("Esc");
}

QString returnName()
{
    return QStringLiteral("Return");
}

QString tabName()
{
    return QStringLiteral("Tab");
}

QString modifierPrefix(quint32 carbonModifiers)
{
    QString prefix;
    for (const ModifierCap &cap : modifierCaps) {
        if (carbonModifiers & cap.mask)
            prefix += text(cap.shown) + separator();
    }
    return prefix;
}

QString shortcut(quint32 carbonModifiers, const QString &key)
{
    return modifierPrefix(carbonModifiers) + key;
}

QString command(const QString &key)
{
    return shortcut(KeyCombo::commandMask, key);
}

QString spokenModifiers(quint32 carbonModifiers)
{
    QStringList words;
    for (const ModifierCap &cap : modifierCaps) {
        if (carbonModifiers & cap.mask)
            words << text(cap.spoken);
    }
    return words.join(QLatin1Char(' '));
}

QString spokenShortcut(quint32 carbonModifiers, const QString &key)
{
    const QString modifiers = spokenModifiers(carbonModifiers);
    return modifiers.isEmpty() ? key : modifiers + QLatin1Char(' ') + key;
}

QString spokenCommand(const QString &key)
{
    return spokenShortcut(KeyCombo::commandMask, key);
}

QString namedKeyLabel(quint32 keyCode)
{
    return namedKeys().value(keyCode);
}

} // namespace KeyCaps
