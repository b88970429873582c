/*
 * Searches the active group first and the core keymap only when that has no match.
 */
#include "services/KeyboardLayout.h"

#include <algorithm>

namespace {

std::optional<quint32> lowestMatch(QStringView character, const QList<KeyboardLayoutData::Key> &keys)
{
    std::optional<quint32> found;
    for (const KeyboardLayoutData::Key &key : keys) {
        // The order of the list does not matter: if keycodes 54 and 30 both type the text, the
        // result is 30.
        if (key.text == character && (!found || key.keycode < *found))
            found = key.keycode;
    }
    return found;
}

} // namespace

std::optional<quint32> KeyboardLayout::keyCode(QStringView character, const KeyboardLayoutData &layout)
{
    if (auto code = lowestMatch(character, layout.currentGroup))
        return code;
    return lowestMatch(character, layout.core);
}
