#pragma once

#include <QtGlobal>

// Lets every click on one of our windows fall through to the window under it.
class ClickThrough
{
public:
    virtual ~ClickThrough() = default;

    // `window` is the native id of a window of ours, made already. False when it could not be done.
    virtual bool apply(quint64 window) = 0;
};
