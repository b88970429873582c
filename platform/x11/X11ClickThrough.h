#pragma once

#include "platform/ClickThrough.h"

// An empty input shape (XFixes) on Qt's connection. Qt's WindowTransparentForInput alone does
// not keep a toast from taking clicks: Qt 6.4's xcb makes a translucent tool tip's window again
// when it first shows, and the new window has no input shape. The owner sets it on every showing.
class X11ClickThrough final : public ClickThrough
{
public:
    bool apply(quint64 window) override;
};
