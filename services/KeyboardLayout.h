#pragma once

#include "platform/KeystrokeSink.h"

#include <QStringView>

#include <optional>

// Which key types a letter on the user's keyboard layout, for the Ctrl shortcuts: a shortcut is
// bound to the key that types the letter, which is not the same key on every layout.
namespace KeyboardLayout {

// The lowest keycode whose text in the active group equals `character` exactly (case-sensitive),
// else the lowest in the core keymap, else none.
std::optional<quint32> keyCode(QStringView character, const KeyboardLayoutData &layout);

} // namespace KeyboardLayout
