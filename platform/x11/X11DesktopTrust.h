#pragma once

#include "platform/DesktopTrust.h"

class X11DesktopTrust final : public DesktopTrust
{
public:
    bool isTrusted() override;
};
