/*
 * Stands in for the application bus without contacting one: a test sets the result fields
 * beforehand, and each call logs itself and returns the matching field.
 */
#pragma once

#include "platform/AppBus.h"
#include "tests/support/CallLog.h"

// Answers as told and records "claim", "release", "isNameOwned" and "reopen <timeout>" in order.
class FakeAppBus final : public AppBus
{
public:
    Claim claim(QString *error = nullptr) override
    {
        log.record(QStringLiteral("claim"));
        // The error text is written only for a failed claim, and only if the caller passed
        // somewhere to put it.
        if (claimResult == Claim::failed && error)
            *error = claimError;
        return claimResult;
    }
    void release() override { log.record(QStringLiteral("release")); }
    bool isNameOwned() override
    {
        log.record(QStringLiteral("isNameOwned"));
        return nameOwned;
    }
    std::optional<QString> reopenRunningInstance(int timeoutMilliseconds) override
    {
        // The timeout is only logged; the answer comes at once.
        log.record(QStringLiteral("reopen %1").arg(timeoutMilliseconds));
        return reopenError;
    }

    Claim claimResult = Claim::owned;
    QString claimError;
    bool nameOwned = false;
    std::optional<QString> reopenError;
    CallLog log;
};
