#pragma once

#include "platform/TaskbarPresence.h"

// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on Qt's connection: asked of the window
// manager for a mapped window, written into the property for one not mapped yet (Qt keeps
// states it does not know when it maps the window).
class X11TaskbarPresence final : public TaskbarPresence
{
public:
    bool apply(quint64 window, bool shown) override;
};
