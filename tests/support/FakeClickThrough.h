#pragma once

#include "platform/ClickThrough.h"

#include <QList>

// Records the windows it was asked to make click-through, in order.
class FakeClickThrough final : public ClickThrough
{
public:
    bool apply(quint64 window) override
    {
        windows.append(window);
        return true;
    }

    QList<quint64> windows;
};
