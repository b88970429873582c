#pragma once

#include <QtGlobal>

// Whether one of our windows shows in the desktop's taskbar and pager.
class TaskbarPresence
{
public:
    virtual ~TaskbarPresence() = default;

    // `window` is the native id of a window of ours, made already. False when it could not be done.
    virtual bool apply(quint64 window, bool shown) = 0;
};
