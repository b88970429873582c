/*
 * Wraps one content widget in a frameless popup, places it at the tray icon and reports when it
 * appears or goes. toggle() hides a visible popup, or opens it unless the click is the echo of a
 * close. For that, open() stores the icon and pointer, hideEvent() compares the pointer with them
 * and notes the time, and the next toggle() checks that time.
 */
#include "app/TrayPopup.h"

#include "widgets/HUDStyle.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

TrayPopup::TrayPopup(QWidget *content, const Clock &clock)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("TrayPopup"));
    setWindowTitle(QStringLiteral("Quorvelle"));
    auto *layout = new QVBoxLayout(this);
    // Leaves one pixel on each side for the border that paintEvent() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    // Ties the window to its content's size hint, so it resizes as rows come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(this);
    layout->addWidget(content);
}

QPoint TrayPopup::origin(const QRect &icon, QPoint pointer, QSize size, const QRect &screen)
{
    constexpr int gap = 4;
    QPoint at;
    if (icon.isEmpty()) {
        at = QPoint(pointer.x() - size.width() / 2, pointer.y() + gap);
        if (pointer.y() > screen.center().y())
            at.setY(pointer.y() - gap - size.height());
    } else {
        // bottom() is the last row inside the icon, hence the + 1: an icon at y 0 and 24 high has
        // bottom 23, so the popup starts at 28.
        at = QPoint(icon.center().x() - size.width() / 2, icon.bottom() + 1 + gap);
        if (icon.center().y() > screen.center().y())
            at.setY(icon.top() - gap - size.height());
    }
    const int right = screen.x() + screen.width() - size.width();
    const int bottom = screen.y() + screen.height() - size.height();
    // The left and top limits are applied last, so a popup larger than the screen keeps its top
    // left corner in view. On a 1920 wide screen at x 0, a 360 wide popup centred on 1900 would
    // start at 1720 and is moved to 1560.
    at.setX(qMax(screen.x(), qMin(at.x(), right)));
    at.setY(qMax(screen.y(), qMin(at.y(), bottom)));
    return at;
}

bool TrayPopup::isEchoOfClose(std::optional<qint64> closedAt, qint64 now)
{
    // The guard is half open: after a close at 1000, 1399 is an echo and 1400 is not. A time
    // before the close is never one.
    return closedAt && now - *closedAt >= 0 && now - *closedAt < reopenGuardMilliseconds;
}

bool TrayPopup::closedOnTheIcon(const QRect &icon, QPoint anchorPointer, QPoint pointer)
{
    constexpr int slack = 24;
    if (!icon.isEmpty())
        return icon.adjusted(-2, -2, 2, 2).contains(pointer);
    // Adds the horizontal and vertical distance: 10 across and 14 down is still on the icon, 20
    // and 5 is not.
    return (pointer - anchorPointer).manhattanLength() <= slack;
}

void TrayPopup::toggle(const QRect &iconGeometry)
{
    if (isVisible()) {
        hide();
        return;
    }
    if (isEchoOfClose(m_closedAt, m_clock.monotonicMilliseconds()))
        return;
    open(iconGeometry);
}

void TrayPopup::open(const QRect &iconGeometry)
{
    // The size must be settled first, as origin() centres and clamps with it.
    adjustSize();
    const QPoint pointer = QCursor::pos();
    m_icon = iconGeometry;
    m_anchorPointer = pointer;
    QScreen *screen = QGuiApplication::screenAt(iconGeometry.isEmpty() ? pointer : iconGeometry.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, an area of the popup's own size makes origin() return (0, 0).
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), size());
    move(origin(iconGeometry, pointer, size(), area));
    show();
    raise();
}

void TrayPopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_closedAt.reset();
    if (onVisibleChanged)
        onVisibleChanged(true);
}

void TrayPopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (closedOnTheIcon(m_icon, m_anchorPointer, QCursor::pos()))
        m_closedAt = m_clock.monotonicMilliseconds();
    else
        m_closedAt.reset();
    if (onVisibleChanged)
        onVisibleChanged(false);
}

void TrayPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrayPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), HUDStyle::panelBackground(palette()));
    painter.setPen(HUDStyle::separator(palette()));
    // A one pixel outline reaches one pixel past the rectangle's right and bottom edges, so both
    // are pulled in.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
