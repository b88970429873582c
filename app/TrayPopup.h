#pragma once

#include "kit/Clock.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

// The popup window that drops from the tray icon and hosts the tray window's content. It is a
// Qt::Popup: it takes the keys while the user's application keeps the input focus, so a panel
// opened from it pastes there. Escape and an outside click close it.
class TrayPopup : public QWidget
{
    Q_OBJECT
public:
    // An activation this soon after a close by a click on the icon is that same click (the popup
    // closes on the press outside it, then the tray reports the click): it must not open the
    // popup again.
    static constexpr qint64 reopenGuardMilliseconds = 400;

    explicit TrayPopup(QWidget *content, const Clock &clock = Clock::system());

    // Below the icon (above it when the icon is in the lower half of its screen), centred on it
    // and kept inside the screen; at the pointer when the icon's geometry is empty.
    static QPoint origin(const QRect &icon, QPoint pointer, QSize size, const QRect &screen);
    // Whether an activation at `now` is the echo of a close at `closedAt`.
    static bool isEchoOfClose(std::optional<qint64> closedAt, qint64 now);
    // Whether the pointer was on the icon the popup opened at (at the anchor point when the tray
    // gave no geometry) when the popup closed: a click on the icon closed it, and that click's
    // activation follows.
    static bool closedOnTheIcon(const QRect &icon, QPoint anchorPointer, QPoint pointer);

    // The tray icon was clicked: opens at the icon, or closes when open.
    void toggle(const QRect &iconGeometry);
    void open(const QRect &iconGeometry);

    // Told when the popup comes on screen and leaves it.
    std::function<void(bool visible)> onVisibleChanged;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const Clock &m_clock;
    QRect m_icon;
    QPoint m_anchorPointer;
    std::optional<qint64> m_closedAt;
};
