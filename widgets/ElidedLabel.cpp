/*
 * Keeps the whole text aside and hands QLabel only the part that fits the current width. The cut
 * is made again on new text, a resize or a font change. Size hints come from the whole text, so a
 * label that was cut can still ask for its full width.
 */
#include "widgets/ElidedLabel.h"

#include <QEvent>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Ignored lets a layout make the label narrower than its text, so a long text cannot force a
    // window wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(QString());
    updateElision();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    // Line breaks inside a one-line label would grow it: measure the text as one line.
    QString oneLine = m_fullText;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(oneLine) + m.left() + m.right() + 2,
        fontMetrics().height() + m.top() + m.bottom());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateElision();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateElision();
}

void ElidedLabel::updateElision()
{
    QString oneLine = m_fullText;
    for (QChar &c : oneLine) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    const int available = contentsRect().width();
    // Without any width yet, the text goes in uncut; the next resize shortens it.
    const QString shown = available > 0 ? fontMetrics().elidedText(oneLine, Qt::ElideRight, available) : oneLine;
    QLabel::setText(shown);
}
