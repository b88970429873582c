/*
 * Answers from a settable flag and counts how often it is asked.
 */
#pragma once

#include "platform/DesktopTrust.h"

class FakeDesktopTrust final : public DesktopTrust
{
public:
    bool isTrusted() override
    {
        ++queries;
        return trusted;
    }
    bool trusted = true;
    int queries = 0;
};
