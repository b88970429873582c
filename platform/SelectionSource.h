#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// The primary selection: the text the user has highlighted, wherever it is.
class SelectionSource
{
public:
    virtual ~SelectionSource() = default;

    // The process that owns the selection now, or none (no owner, or its pid is unknown). The
    // selection can be stale, so a caller compares this with the front application's process.
    virtual std::optional<qint64> ownerPid() = 0;
    // The selected text, delivered once on the main thread without blocking the caller; none when
    // nothing is selected or the owner did not answer within `timeout`.
    virtual void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) = 0;
};
