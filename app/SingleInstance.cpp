#include "app/SingleInstance.h"

#include "platform/AppBus.h"

namespace {

// A reopen that is not answered in time means the running instance hangs.
constexpr int reopenTimeoutMilliseconds = 5000;

SingleInstance::Verdict handOver(AppBus &bus)
{
    if (const std::optional<QString> error = bus.reopenRunningInstance(reopenTimeoutMilliseconds))
        return {1, false, QStringLiteral("Quorvelle is already running but did not answer: %1\n").arg(*error)};
    return {0, false, QString()};
}

} // namespace

SingleInstance::Verdict SingleInstance::settle(InstanceLock::State lock, AppBus *bus, const QString &busError)
{
    if (lock == InstanceLock::State::heldByAnother) {
        if (bus && bus->isNameOwned())
            return handOver(*bus);
        // The running one is on no bus, or on another: there is nobody to hand over to.
        return {0, false, QStringLiteral("Quorvelle is already running.\n")};
    }
    if (!bus)
        return {std::nullopt, false, busError};
    QString error;
    switch (bus->claim(&error)) {
    case AppBus::Claim::owned:
        return {std::nullopt, true, QString()};
    case AppBus::Claim::alreadyRunning:
        return handOver(*bus);
    case AppBus::Claim::failed:
        break;
    }
    return {std::nullopt, false, error};
}
