/*
 * Measures and paints list rows from the item data and the style option, keeping no state of its
 * own. sizeHint() adds up two text lines, insets and gap, and paint() divides the same height
 * again, so both must use the same fonts and distances. Painting runs from back to front and from
 * the trailing edge inwards: background, badge, then title and trigger in the width the badge
 * leaves.
 */
#include "widgets/SnippetRowDelegate.h"

#include "widgets/HUDStyle.h"

#include <QPainter>

namespace {

// The insets lie between the rounded background and the text. The gap lies outside the background,
// half above and half below, so it should stay even.
constexpr int rowInsetX = 10, rowInsetY = 7, rowGap = 2;

QFont titleFont(const QFont &base)
{
    QFont font = base;
    font.setWeight(QFont::Medium);
    return font;
}

QString oneLine(QString text)
{
    // Each break becomes one space, so CR LF leaves two; the row has one line for each text.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

// Every row has room for a title and a trigger: with one height for all, the list lays out ten
// thousand rows without asking each one (a row without trigger centres its title).
QSize SnippetRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics title(titleFont(option.font));
    // Title line, 2 between the lines, trigger line, insets and gap: with lines of 17 and 13 this
    // is 17 + 2 + 13 + 14 + 2 = 48.
    const int height
        = title.height() + 2 + QFontMetrics(HUDStyle::captionMono(option.font)).height() + 2 * rowInsetY + rowGap;
    return QSize(option.rect.width(), height);
}

void SnippetRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Paired with restore() at the end: the painter belongs to the caller, and pen, brush, font
    // and render hint must not leak into what it draws next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette &palette = option.palette;
    const bool selected = index.data(SelectedRole).toBool();
    const QRect row = option.rect.adjusted(0, rowGap / 2, 0, -rowGap / 2);
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(row), 8, 8);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(HUDStyle::keyCapBackground(palette));
        painter->drawRoundedRect(QRectF(row), 8, 8);
    }
    const QColor primary = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    QColor secondary = selected ? palette.color(QPalette::HighlightedText) : HUDStyle::secondaryText(palette);
    if (selected)
        secondary.setAlphaF(0.85);

    QRect content = row.adjusted(rowInsetX, rowInsetY, -rowInsetX, -rowInsetY);
    const QFont badgeFont = HUDStyle::captionMono(option.font);
    const QString badge = index.data(BadgeRole).toString();
    if (!badge.isEmpty()) {
        const QFontMetrics metrics(badgeFont);
        const int width = metrics.horizontalAdvance(badge);
        painter->setFont(badgeFont);
        painter->setPen(secondary);
        painter->drawText(QRect(content.right() - width, content.top(), width, content.height()),
            Qt::AlignRight | Qt::AlignVCenter, badge);
        // Takes the badge and a margin of 8 off the shared rectangle before the other texts are
        // measured, so they are elided short of the badge.
        content.setRight(content.right() - width - 8);
    }

    const QFont title = titleFont(option.font);
    const QFontMetrics titleMetrics(title);
    painter->setFont(title);
    painter->setPen(primary);
    const QString text = oneLine(index.data(Qt::DisplayRole).toString());
    const QString trigger = index.data(TriggerRole).toString();
    // Without a trigger the title is centred: in a content height of 32, a title of 17 starts (32
    // - 17) / 2 = 7 below the top.
    const int titleTop
        = trigger.isEmpty() ? content.top() + (content.height() - titleMetrics.height()) / 2 : content.top();
    painter->drawText(QRect(content.left(), titleTop, content.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(text, Qt::ElideRight, content.width()));

    if (!trigger.isEmpty()) {
        const QFontMetrics metrics(badgeFont);
        painter->setFont(badgeFont);
        painter->setPen(secondary);
        // The 2 is the line distance counted in sizeHint(); a larger one here would push the
        // trigger into the lower inset.
        const int top = content.top() + titleMetrics.height() + 2;
        painter->drawText(QRect(content.left(), top, content.width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(oneLine(trigger), Qt::ElideRight, content.width()));
    }
    painter->restore();
}
