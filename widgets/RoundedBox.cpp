/*
 * Paints a rounded, outlined rectangle behind one optional content widget, which a layout keeps
 * inset by the padding; the colours are read from the palette at each paint.
 */
#include "widgets/RoundedBox.h"

#include "widgets/HUDStyle.h"

#include <QPainter>
#include <QVBoxLayout>

RoundedBox::RoundedBox(
    QWidget *content, int radius, int padding, QWidget *parent, QPalette::ColorRole role, bool border)
    : QWidget(parent)
    , m_radius(radius)
    , m_role(role)
    , m_border(border)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    if (content) {
        content->setParent(this);
        layout->addWidget(content);
    }
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().color(m_role));
    if (m_border)
        painter.setPen(QPen(HUDStyle::separator(palette()).darker(100), 1));
    else
        painter.setPen(QPen(HUDStyle::separator(palette()), 1));
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the outline whole inside
    // the widget: at 100 by 40 the path runs from 0.5 to 99.5 and from 0.5 to 39.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}
