/*
 * Stands in for a selection source: each read is counted, then answered at once from `selected`,
 * or queued while `holdReads` is set until answerReads() ends it.
 */
#pragma once

#include "platform/SelectionSource.h"

#include <QList>

#include <functional>
#include <utility>

class FakeSelectionSource final : public SelectionSource
{
public:
    std::optional<qint64> ownerPid() override { return owner; }
    void readText(std::chrono::milliseconds timeout, std::function<void(std::optional<QString>)> done) override
    {
        ++reads;
        lastTimeout = timeout;
        // Runs before `holdReads` and `selected` are looked at, so the hook can still change how
        // this read ends.
        if (onRead)
            onRead();
        if (holdReads)
            pending.append(std::move(done));
        else
            done(selected);
    }
    // Ends the held reads: with `selected`, or (`answered` false) as timed out.
    void answerReads(bool answered = true)
    {
        // Emptied before the callbacks run: a read started by one is queued for the next call.
        const auto held = std::exchange(pending, {});
        for (const auto &done : held)
            done(answered ? selected : std::nullopt);
    }

    std::optional<qint64> owner;
    std::optional<QString> selected;
    int reads = 0;
    bool holdReads = false;
    std::optional<std::chrono::milliseconds> lastTimeout;
    QList<std::function<void(std::optional<QString>)>> pending;
    std::function<void()> onRead;
};
