#include "library/SheetParts.h"

#include "widgets/HUDStyle.h"

#include <QLabel>
#include <QPushButton>

QLabel *SheetParts::heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = HUDStyle::title2(label->font());
    font.setBold(true);
    label->setFont(font);
    label->setAccessibleName(text);
    return label;
}

QLabel *SheetParts::note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(HUDStyle::caption(label->font()));
    HUDStyle::setSecondary(label);
    return label;
}

QLabel *SheetParts::fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = HUDStyle::subheadline(label->font());
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

QPushButton *SheetParts::button(const QString &text, QWidget *parent)
{
    QString shown = text;
    auto *button = new QPushButton(shown.replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setAccessibleName(text);
    return button;
}
