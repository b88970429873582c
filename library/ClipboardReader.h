#pragma once

#include <QString>

#include <functional>
#include <optional>

// Reads the user's plain clipboard text, or none, and answers through `done` (at once or later on
// the main thread): the live one goes through the shared clipboard borrower, whose read of
// another program's clipboard may take a while.
using ClipboardReader = std::function<void(std::function<void(std::optional<QString>)> done)>;
