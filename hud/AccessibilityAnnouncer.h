#pragma once

#include <QString>

class QWidget;

// Spoken announcements for assistive technologies. Qt 6.4 has no announcement request, so the
// live form is best effort (a description change on the source widget, which screen readers
// read out when they follow it); tests record the text and the priority.
class AccessibilityAnnouncer
{
public:
    static constexpr int mediumPriority = 50;
    static constexpr int highPriority = 90;

    virtual ~AccessibilityAnnouncer() = default;
    virtual void announce(QWidget *source, const QString &text, int priority) = 0;

    static AccessibilityAnnouncer &live();
};
