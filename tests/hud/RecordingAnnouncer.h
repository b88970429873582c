/*
 * An announcer that speaks nothing and ignores the widget, keeping text and priority as comparable
 * entries for a test to check.
 */
#pragma once

#include "hud/AccessibilityAnnouncer.h"

#include <QList>

// Records every announcement with its priority, in order.
class RecordingAnnouncer final : public AccessibilityAnnouncer
{
public:
    struct Entry
    {
        QString text;
        int priority;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    void announce(QWidget *, const QString &text, int priority) override { entries.append({text, priority}); }

    QList<Entry> entries;
};
