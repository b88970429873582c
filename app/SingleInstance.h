#pragma once

#include "app/InstanceLock.h"

#include <QString>

#include <optional>

class AppBus;

// Who answers for the library at launch: this process, or an instance already running, to which
// this launch hands over (a reopen) before it leaves.
namespace SingleInstance {

struct Verdict
{
    // Set: the launch ends here with this status, after `message` went to standard error.
    std::optional<int> exitStatus;
    // Going on: whether this process owns the bus name (else it runs alone, and `message` says why).
    bool ownsBus = false;
    QString message;
};

// `bus` is none without a session bus, and `busError` then says why.
Verdict settle(InstanceLock::State lock, AppBus *bus, const QString &busError);

} // namespace SingleInstance
