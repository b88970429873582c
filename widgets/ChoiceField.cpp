/*
 * Offers a short list of options as a row of buttons and a longer one as a combo box, behind the
 * same methods. The constructor sets either m_group or m_combo, and later code branches on which
 * one exists. A choice by the user is stored and then passed to onSelection, while setSelection()
 * changes the display without calling back. Presses on the inner controls are seen through an
 * event filter, which reports them to onClick.
 */
#include "widgets/ChoiceField.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// Button texts treat "&" as a mnemonic marker: an option's own "&" is doubled.
QString buttonText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

ChoiceField::ChoiceField(const QString &label, const QStringList &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setAccessibleName(label);
    // The inner controls refuse focus, so the keyboard focus rests on this widget. ClickFocus also
    // leaves it out of Qt's own Tab order.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    if (options.size() <= 3) {
        // A segmented control: joined segments, the chosen one filled with the accent colour.
        layout->setSpacing(1);
        const QPalette &p = palette();
        QColor border = p.color(QPalette::WindowText);
        border.setAlphaF(0.2);
        // The border is written with its alpha, since a plain name() would drop the 0.2 and draw
        // it solid.
        setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; padding: 3px 8px;"
                                     " border-radius: 5px; }"
                                     "QToolButton:checked { background: %4; color: %5; border-color: %4; }")
                          .arg(p.color(QPalette::Button).name(), p.color(QPalette::ButtonText).name(),
                              border.name(QColor::HexArgb), p.color(QPalette::Highlight).name(),
                              p.color(QPalette::HighlightedText).name()));
        m_group = new QButtonGroup(this);
        m_group->setExclusive(true);
        for (const QString &option : options) {
            auto *button = new QToolButton(this);
            button->setText(buttonText(option));
            button->setCheckable(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // A press lands on the button, not on this widget. The filter sees it before the
            // button does, so onClick runs ahead of onSelection.
            button->installEventFilter(this);
            m_group->addButton(button);
            layout->addWidget(button);
        }
        connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *button) {
            // The option is found by position, as the buttons were added in option order. The
            // button's text would not do: "R&D" is stored there as "R&&D".
            const QString value = m_options.value(m_group->buttons().indexOf(button));
            m_selection = value;
            if (onSelection)
                onSelection(value);
        });
    } else {
        m_combo = new QComboBox(this);
        m_combo->addItems(options); // item texts are plain: no mnemonics in a combo box
        m_combo->setFocusPolicy(Qt::NoFocus);
        m_combo->setAccessibleName(label);
        m_combo->installEventFilter(this);
        layout->addWidget(m_combo, 1);
        // activated is sent for a pick by the user, not for setCurrentIndex(), so setSelection()
        // causes no callback.
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            m_selection = m_options.value(index);
            if (onSelection)
                onSelection(m_selection);
        });
    }
}

QList<QAbstractButton *> ChoiceField::segments() const
{
    return m_group ? m_group->buttons() : QList<QAbstractButton *>();
}

void ChoiceField::setSelection(const QString &value)
{
    // Kept even when it is none of the options; the display then shows nothing chosen.
    m_selection = value;
    const qsizetype index = m_options.indexOf(value);
    if (m_group) {
        const auto buttons = m_group->buttons();
        if (index >= 0) {
            buttons.at(index)->setChecked(true);
        } else {
            // An exclusive group does not let its checked button be unchecked, so the rule is
            // lifted while all are cleared.
            m_group->setExclusive(false);
            for (QAbstractButton *button : buttons)
                button->setChecked(false);
            m_group->setExclusive(true);
        }
    } else {
        // An unknown value gives -1, which leaves the combo box without a current item.
        m_combo->setCurrentIndex(int(index));
    }
}

void ChoiceField::setFieldFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

bool ChoiceField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && onClick)
        onClick();
    // The press is only observed: the base class returns false, so it still reaches the control.
    return QWidget::eventFilter(watched, event);
}

void ChoiceField::paintEvent(QPaintEvent *)
{
    if (!m_focused)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.setBrush(Qt::NoBrush);
    // Half of the 3-pixel pen falls on each side of the path. The inset of 1.5 keeps the whole
    // ring inside the widget, in the 3-pixel margin that the layout leaves free.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 9, 9);
}
