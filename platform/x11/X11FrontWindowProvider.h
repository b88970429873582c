#pragma once

#include "platform/FrontWindowProvider.h"

// The active window from _NET_ACTIVE_WINDOW (else the input focus walked up to its client
// window), its pid (_NET_WM_PID, else XRes), WM_CLASS and desktop entry.
class X11FrontWindowProvider final : public FrontWindowProvider
{
public:
    std::optional<FrontWindow> current() override;
    std::optional<QRect> frame(quint64 window) override;
    void restoreFocus(quint64 window, quint64 focus) override;
};
