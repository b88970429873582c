#pragma once

#include "platform/TaskbarPresence.h"

#include <QList>
#include <utility>

// Records each window and whether it was to show in the taskbar, in order.
class FakeTaskbarPresence final : public TaskbarPresence
{
public:
    bool apply(quint64 window, bool shown) override
    {
        applied.append({window, shown});
        return true;
    }

    QList<std::pair<quint64, bool>> applied;
};
