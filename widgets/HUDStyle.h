#pragma once

#include <QColor>
#include <QFont>

class QAbstractScrollArea;
class QFrame;
class QLabel;
class QPalette;
class QWidget;

// The panel's type scale and colours, derived from the application font and palette, so the
// panel follows the desktop's theme (light or dark) and scale.
namespace HUDStyle {

constexpr int panelCornerRadius = 20;

QFont title2(const QFont &base);
QFont headline(const QFont &base);
QFont subheadline(const QFont &base);
QFont caption(const QFont &base);
QFont captionMono(const QFont &base);
QFont callout(const QFont &base);
QFont bodyMono(const QFont &base);

QColor secondaryText(const QPalette &palette);
QColor separator(const QPalette &palette);
QColor panelBackground(const QPalette &palette);
QColor keyCapBackground(const QPalette &palette);

// A one-pixel line in the separator colour.
QFrame *divider(Qt::Orientation orientation, QWidget *parent);
// A one-line plain-text label that cuts long text with "…".
QLabel *plainLabel(const QString &text, QWidget *parent);
void setSecondary(QWidget *widget);
// Thin scroll bars without arrows, in the text colour, like the desktop's overlay bars.
void slimScrollBars(QAbstractScrollArea *area);

} // namespace HUDStyle
