/*
 * Derives the panel's fonts and colours from a font or palette the caller passes in, and builds or
 * restyles a few widgets with them. The type-scale functions go through two local helpers, one
 * that scales the size and one that swaps in the system's fixed-pitch family. The translucent
 * colours are the palette's WindowText with a lower alpha, so they suit light and dark themes
 * alike. The functions keep no state.
 */
#include "widgets/HUDStyle.h"

#include "widgets/ElidedLabel.h"

#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QFrame>
#include <QPalette>
#include <QScrollBar>

namespace {

QFont scaled(const QFont &base, qreal factor)
{
    QFont font = base;
    // A QFont holds its size in points or in pixels, and the unit not in use reads as -1, so the
    // scaling stays in the base's own unit. 10 pt at 1.4 gives 14 pt; 13 px at 0.85 gives 11.05,
    // rounded to 11. The floor of 1 is there because Qt rejects a pixel size of zero or less.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    else
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * factor)));
    return font;
}

QFont monospaced(const QFont &base)
{
    // Only the size comes from the base; its family, weight and slant are dropped. captionMono
    // therefore scales first and converts second.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF());
    else
        font.setPixelSize(base.pixelSize());
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

QFont HUDStyle::title2(const QFont &base)
{
    return scaled(base, 1.4);
}

QFont HUDStyle::headline(const QFont &base)
{
    QFont font = scaled(base, 1.08);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont HUDStyle::subheadline(const QFont &base)
{
    QFont font = scaled(base, 0.95);
    font.setWeight(QFont::Medium);
    return font;
}

QFont HUDStyle::caption(const QFont &base)
{
    return scaled(base, 0.85);
}

QFont HUDStyle::captionMono(const QFont &base)
{
    return monospaced(scaled(base, 0.85));
}

QFont HUDStyle::callout(const QFont &base)
{
    return scaled(base, 0.95);
}

QFont HUDStyle::bodyMono(const QFont &base)
{
    return monospaced(base);
}

QColor HUDStyle::secondaryText(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6);
    return color;
}

QColor HUDStyle::separator(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.12);
    return color;
}

QColor HUDStyle::panelBackground(const QPalette &palette)
{
    return palette.color(QPalette::Window);
}

QColor HUDStyle::keyCapBackground(const QPalette &palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.09);
    return color;
}

QFrame *HUDStyle::divider(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, separator(parent ? parent->palette() : palette));
    line->setPalette(palette);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QLabel *HUDStyle::plainLabel(const QString &text, QWidget *parent)
{
    return new ElidedLabel(text, parent);
}

void HUDStyle::setSecondary(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, secondaryText(palette));
    // WindowText is already faded here, but setAlphaF replaces the alpha instead of multiplying
    // it, so Text gets 0.6 too and a repeated call fades nothing further.
    palette.setColor(QPalette::Text, secondaryText(palette));
    widget->setPalette(palette);
}

void HUDStyle::slimScrollBars(QAbstractScrollArea *area)
{
    const QColor handle = secondaryText(area->palette());
    // Only the red, green and blue of the handle colour are used; its opacity is the 80 (of 255)
    // in the sheet.
    const QString sheet
        = QStringLiteral("QScrollBar:vertical { width: 6px; background: transparent; margin: 2px 0; border: none; }"
                         "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, 80); border-radius: 3px;"
                         " min-height: 24px; }"
                         "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                         "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
              .arg(handle.red())
              .arg(handle.green())
              .arg(handle.blue());
    area->verticalScrollBar()->setStyleSheet(sheet);
}
