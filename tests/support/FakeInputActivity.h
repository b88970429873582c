/*
 * Answers input queries from values a test sets, counting the key queries.
 */
#pragma once

#include "platform/InputActivity.h"

#include <functional>

class FakeInputActivity final : public InputActivity
{
public:
    bool hadUserInputSince(qint64 monotonicMilliseconds) override
    {
        /* Inclusive: input at 100 counts as since 100. Unset means none. */
        return lastInput && *lastInput >= monotonicMilliseconds;
    }
    bool anyKeyDown() override
    {
        ++keyQueries;
        return keysDown ? keysDown() : false;
    }

    std::optional<qint64> lastInput;
    std::function<bool()> keysDown;
    int keyQueries = 0;
};
