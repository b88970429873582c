#pragma once

#include "app/UpdateService.h"

// The update service that never checks: used under tests and while no update feed is
// configured. Nothing about it changes, so it never emits `changed`.
class InactiveUpdateService final : public UpdateService
{
    Q_OBJECT
public:
    using UpdateService::UpdateService;

    bool canCheckForUpdates() const override { return false; }
    bool checksAutomatically() const override { return false; }
    void setChecksAutomatically(bool) override { }
    std::optional<QString> pendingUpdateVersion() const override { return std::nullopt; }
    void checkForUpdates() override { }
};
