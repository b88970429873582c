#pragma once

#include <QString>

#include <optional>

// The primary selection: the text the user has highlighted, wherever it is.
class SelectionSource
{
public:
    virtual ~SelectionSource() = default;

    // The process that owns the selection now, or none (no owner, or its pid is unknown). The
    // selection can be stale, so a caller compares this with the front application's process.
    virtual std::optional<qint64> ownerPid() = 0;
    virtual std::optional<QString> text() = 0;
};
