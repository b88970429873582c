/*
 * Lays two labels over a push button and paints the frame behind them itself. The title and the
 * cap live in the labels, and a change of either ends in setTitle(), which rebuilds the button's
 * own text, the accessible name and the geometry. Colours take a separate path: updatePalette()
 * recomputes the label colours when the enabled or the prominent state changes, while paintEvent()
 * reads the same two states for fill and border.
 */
#include "widgets/ShortcutButton.h"

#include "widgets/HUDStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

ShortcutButton::ShortcutButton(const QString &title, const QString &keyCap, QWidget *parent)
    : QPushButton(parent)
    , m_title(new QLabel(this))
    , m_cap(new QLabel(this))
{
    // A click leaves the keyboard focus where it was, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(8);
    m_title->setTextFormat(Qt::PlainText);
    m_cap->setTextFormat(Qt::PlainText);
    m_cap->setFont(HUDStyle::captionMono(font()));
    for (QLabel *label : {m_title, m_cap}) {
        // Mouse events over the text go to the button itself, as if the labels were not there.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    m_cap->setText(keyCap);
    m_cap->setVisible(!keyCap.isEmpty());
    // Comes after the cap's text is set, because the accessible name is built from both.
    setTitle(title);
    updatePalette();
}

void ShortcutButton::setTitle(const QString &title)
{
    m_title->setText(title);
    // The button's own text is never drawn (the labels are); it names the button for tests and
    // accessibility, with "&" kept literal.
    QString literal = title;
    QPushButton::setText(literal.replace(QLatin1Char('&'), QLatin1String("&&")));
    setAccessibleName(m_cap->text().isEmpty() ? title : title + QLatin1Char(' ') + m_cap->text());
    updateGeometry();
}

QString ShortcutButton::title() const
{
    return m_title->text();
}

void ShortcutButton::setKeyCap(const QString &keyCap)
{
    m_cap->setText(keyCap);
    m_cap->setVisible(!keyCap.isEmpty());
    // The title stays the same; the call renews the accessible name, which ends with the cap, and
    // the geometry.
    setTitle(m_title->text());
}

QString ShortcutButton::keyCap() const
{
    return m_cap->text();
}

void ShortcutButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    updatePalette();
}

QSize ShortcutButton::sizeHint() const
{
    const QSize content = layout()->sizeHint();
    const QSize base = QPushButton::sizeHint();
    // The labels alone give the width, since the base hint measures text that is not drawn. For
    // the height the larger wins: labels 18 high ask for at least 28.
    return QSize(content.width(), qMax(base.height(), content.height() + 10));
}

QSize ShortcutButton::minimumSizeHint() const
{
    return sizeHint();
}

void ShortcutButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updatePalette();
}

void ShortcutButton::updatePalette()
{
    const QPalette palette = parentWidget() ? parentWidget()->palette() : this->palette();
    setPalette(palette);
    QPalette text = palette;
    QColor color = palette.color(m_prominent ? QPalette::HighlightedText : QPalette::ButtonText);
    if (!isEnabled()) {
        // The filled button fades its fill; its text fades with it.
        if (m_prominent)
            color.setAlphaF(0.55);
        else
            color = palette.color(QPalette::Disabled, QPalette::ButtonText);
    }
    text.setColor(QPalette::WindowText, color);
    m_title->setPalette(text);
    QColor capColor = color;
    // Scales the alpha rather than replacing it, so the cap stays fainter than a faded title: 0.55
    // * 0.7 = 0.385.
    capColor.setAlphaF(capColor.alphaF() * 0.7);
    text.setColor(QPalette::WindowText, capColor);
    m_cap->setPalette(text);
}

void ShortcutButton::paintEvent(QPaintEvent *)
{
    // Drawn here rather than by the style, so the bordered and the filled button look the same
    // under every desktop style.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &p = palette();
    // A pen of width 1 is centred on its path. With the path from 0.5 to 99.5 in a button 100
    // wide, the line stays inside the widget.
    const QRectF bezel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor border;
    if (m_prominent) {
        fill = p.color(QPalette::Highlight);
        if (!isEnabled())
            fill.setAlphaF(0.35);
        else if (isDown())
            fill = fill.darker(115);
        // Derived from the finished fill, so the border fades and darkens with it.
        border = fill.darker(110);
    } else {
        fill = p.color(QPalette::Button);
        if (isDown())
            fill = fill.darker(108);
        border = p.color(QPalette::WindowText);
        border.setAlphaF(0.18);
    }
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(bezel, 6, 6);
}
