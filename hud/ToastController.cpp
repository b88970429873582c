/*
 * Fills the toast model, sizes and places the one panel built on it, announces the message and
 * schedules the hiding. The panel is reused for every toast, and m_hideToken is set exactly while
 * a hiding is pending.
 */
#include "hud/ToastController.h"

#include "hud/AccessibilityAnnouncer.h"
#include "hud/CaptureToastView.h"
#include "platform/ClickThrough.h"

#include <QCursor>
#include <QWindow>

ToastController::ToastController(ClickThrough *clickThrough, QObject *parent)
    : ToastController(
        Scheduler::live(), AccessibilityAnnouncer::live(), [] { return QCursor::pos(); }, &ScreenGeometry::current,
        clickThrough, parent)
{
}

// The panel takes m_model by reference, so m_model must stay declared before m_panel: it is then
// built first and destroyed last.
ToastController::ToastController(Scheduler &scheduler, AccessibilityAnnouncer &announcer, PointerLocation pointer,
    ScreenList screens, ClickThrough *clickThrough, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_announcer(announcer)
    , m_pointer(std::move(pointer))
    , m_screens(std::move(screens))
    , m_clickThrough(clickThrough)
    , m_panel(std::make_unique<CaptureToastView>(m_model))
{
}

// The scheduler is not owned here, so a pending hiding is withdrawn.
ToastController::~ToastController()
{
    if (m_hideToken)
        m_scheduler.cancel(*m_hideToken);
}

std::optional<QPoint> ToastController::origin(const QList<ScreenGeometry> &screens, QPoint pointer, QSize size)
{
    if (screens.isEmpty())
        return std::nullopt;
    const ScreenGeometry *chosen = &screens.first();
    for (const ScreenGeometry &screen : screens) {
        if (screen.frame.contains(pointer)) {
            chosen = &screen;
            break;
        }
    }
    const QRect &visible = chosen->available;
    // A 300 wide toast on an area at x 0, y 30 and 1920 wide goes to x (1920 - 300) / 2 = 810, y
    // 30.
    return QPoint(visible.x() + (visible.width() - size.width()) / 2, visible.y());
}

void ToastController::show(const QString &message, const QString &systemImage)
{
    m_model.setMessage(message);
    m_model.setSystemImage(systemImage);

    // The size depends on the text, so the model is filled first.
    m_panel->adjustSize();
    const QSize size = m_panel->sizeHint();
    if (const auto where = origin(m_screens(), m_pointer(), size))
        m_panel->setGeometry(QRect(*where, size));
    m_panel->show();
    // Qt makes the toast's X window again on its first showing, without its input shape, and
    // QWidget::winId() still names the window it dropped: ask the window handle.
    if (m_clickThrough && m_panel->windowHandle())
        m_clickThrough->apply(m_panel->windowHandle()->winId());
    m_panel->raise();
    m_announcer.announce(m_panel.get(), message, AccessibilityAnnouncer::highPriority);

    // Without this the older timer would cut the new toast short: shown at 0 and again at 1000 ms,
    // it hides at 2400 ms.
    if (m_hideToken)
        m_scheduler.cancel(*m_hideToken);
    m_hideToken = m_scheduler.after(
        displayTime,
        [this] {
            m_hideToken.reset();
            m_panel->hide();
        },
        this);
}
