#pragma once

#include "hud/ScreenGeometry.h"
#include "hud/ToastModel.h"
#include "kit/Clock.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class AccessibilityAnnouncer;
class CaptureToastView;
class ClickThrough;

// Shows short notices at the top centre of the screen under the pointer for 1.4 s. A newer toast
// replaces the text of one still on screen and gets its own full 1.4 s.
class ToastController : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds displayTime {1400};

    using PointerLocation = std::function<QPoint()>;
    using ScreenList = std::function<QList<ScreenGeometry>()>;

    // `clickThrough` makes the toast's window let clicks through on every showing; none leaves it
    // to the window flags alone.
    explicit ToastController(ClickThrough *clickThrough = nullptr, QObject *parent = nullptr);
    ToastController(Scheduler &scheduler, AccessibilityAnnouncer &announcer, PointerLocation pointer,
        ScreenList screens, ClickThrough *clickThrough = nullptr, QObject *parent = nullptr);
    ~ToastController() override;

    ToastModel &model() { return m_model; }
    CaptureToastView &panel() { return *m_panel; }

    void show(const QString &message, const QString &systemImage);

    // Where a toast of the given size goes: centred at the top of the visible frame of the first
    // screen that holds the pointer, else of the first screen; none without screens.
    static std::optional<QPoint> origin(const QList<ScreenGeometry> &screens, QPoint pointer, QSize size);

private:
    Scheduler &m_scheduler;
    AccessibilityAnnouncer &m_announcer;
    PointerLocation m_pointer;
    ScreenList m_screens;
    ClickThrough *m_clickThrough = nullptr;
    ToastModel m_model;
    std::unique_ptr<CaptureToastView> m_panel;
    std::optional<Scheduler::Token> m_hideToken;
};
