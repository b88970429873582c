#pragma once

#include "platform/KeystrokeSink.h"

// Keystrokes through the XTEST extension on Qt's connection; the layout from xkbcommon-x11.
class X11KeystrokeSink final : public KeystrokeSink
{
public:
    KeyboardLayoutData layout() override;
    std::optional<quint32> keycode(NamedKey key) override;
    bool post(quint32 keycode, int modifiers) override;
};
