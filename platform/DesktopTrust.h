#pragma once

// Whether direct paste and capture are possible: on X11 there is no per-application permission,
// so this means an X11 display whose XTEST extension is present.
class DesktopTrust
{
public:
    virtual ~DesktopTrust() = default;
    virtual bool isTrusted() = 0;
};
