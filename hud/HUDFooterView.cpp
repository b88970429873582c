/*
 * Shows key hints as a row of caps with labels and rebuilds the whole row when the list differs
 * from the last one kept.
 */
#include "hud/HUDFooterView.h"

#include "widgets/HUDStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A key cap on a soft rounded background.
class KeyCapLabel : public QLabel
{
public:
    KeyCapLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        QFont font = HUDStyle::captionMono(parent->font());
        font.setWeight(QFont::Medium);
        setFont(font);
        setContentsMargins(5, 2, 5, 2);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner scope ends this painter before QLabel::paintEvent() starts its own, since
            // one widget cannot have two active painters.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(HUDStyle::keyCapBackground(palette()));
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

HUDFooterView::HUDFooterView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    HUDStyle::setSecondary(this);
}

void HUDFooterView::setHints(const QList<KeyHint> &hints)
{
    if (hints == m_hints)
        return;
    m_hints = hints;
    QLayout *row = layout();
    // takeAt() only detaches the item: the entry is still a child of this view and would stay
    // visible, so widget and item are deleted here. The cap and label go with their entry.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const KeyHint &hint : hints) {
        auto *entry = new QWidget(this);
        auto *entryLayout = new QHBoxLayout(entry);
        entryLayout->setContentsMargins(0, 0, 0, 0);
        entryLayout->setSpacing(5);
        entryLayout->addWidget(new KeyCapLabel(hint.key, entry));
        auto *label = new QLabel(entry);
        label->setTextFormat(Qt::PlainText);
        label->setText(hint.label);
        label->setFont(HUDStyle::caption(font()));
        entryLayout->addWidget(label);
        // A key "Esc" with the label "Cancel" is named "Esc Cancel".
        entry->setAccessibleName(hint.key + QLatin1Char(' ') + hint.label);
        row->addWidget(entry);
    }
}
