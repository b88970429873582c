#pragma once

#include "platform/SelectionSource.h"

// PRIMARY: its owner's pid through XRes (the owner is often a hidden window of the client), its
// text through QClipboard.
class X11SelectionSource final : public SelectionSource
{
public:
    std::optional<qint64> ownerPid() override;
    std::optional<QString> text() override;
};
