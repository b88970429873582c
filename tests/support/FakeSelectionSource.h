#pragma once

#include "platform/SelectionSource.h"

#include <functional>

class FakeSelectionSource final : public SelectionSource
{
public:
    std::optional<qint64> ownerPid() override { return owner; }
    std::optional<QString> text() override
    {
        ++reads;
        if (onRead)
            onRead();
        return selected;
    }

    std::optional<qint64> owner;
    std::optional<QString> selected;
    int reads = 0;
    std::function<void()> onRead;
};
