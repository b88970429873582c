/*
 * Announcements are delivered by changing the source widget's accessible description and notifying
 * the platform's accessibility layer.
 */
#include "hud/AccessibilityAnnouncer.h"

#include <QAccessible>
#include <QWidget>

namespace {

class LiveAnnouncer final : public AccessibilityAnnouncer
{
public:
    void announce(QWidget *source, const QString &text, int) override
    {
        // Without an active assistive client nothing changes, not even the description. The
        // priority is ignored in this implementation.
        if (!source || !QAccessible::isActive())
            return;
        source->setAccessibleDescription(text);
        QAccessibleEvent event(source, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
};

} // namespace

AccessibilityAnnouncer &AccessibilityAnnouncer::live()
{
    static LiveAnnouncer announcer;
    return announcer;
}
