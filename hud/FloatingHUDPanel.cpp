#include "hud/FloatingHUDPanel.h"

#include "widgets/HUDStyle.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr qreal cornerRadius = HUDStyle::panelCornerRadius;
} // namespace

FloatingHUDPanel::FloatingHUDPanel(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FloatingHUDPanel"));
    setWindowTitle(tr("Quick Insert"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(panelSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

FloatingHUDPanel::~FloatingHUDPanel()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void FloatingHUDPanel::setContent(QWidget *content)
{
    if (m_content)
        delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

bool FloatingHUDPanel::isOurs(QObject *object) const
{
    // Keys for a menu or a combo box list that the panel opened belong to that popup: Escape
    // there closes the menu, not the panel.
    if (object == static_cast<QObject *>(windowHandle()))
        return true;
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == this;
}

void FloatingHUDPanel::showEvent(QShowEvent *event)
{
    // An application-wide filter, so that keys are seen before the focused child gets them.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    m_composing = false;
    QWidget::showEvent(event);
}

void FloatingHUDPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    m_composing = false;
    if (onHidden)
        onHidden();
}

void FloatingHUDPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Without a compositor the translucent corners would be drawn black: cut them off.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool FloatingHUDPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod)
        return false;
    if (!isVisible() || !isOurs(watched))
        return false;

    if (type == QEvent::InputMethod) {
        // While an input method composes, Return, Escape, Tab and the arrows steer it.
        m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
        return false;
    }
    if (m_composing)
        return false;

    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const HUDKeyPress press = HUDKeyPress::fromEvent(*keyEvent);
    if (hotkeyHandler && hotkeyHandler(press))
        return true;
    return keyHandler && keyHandler(press);
}
