#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The pieces every sheet of the library window shares, so that the sheets read alike.
namespace SheetParts {

// The sheet's heading: the second-level title size, bold.
QLabel *heading(const QString &text, QWidget *parent);
// A plain-text caption in the secondary colour, wrapping.
QLabel *note(const QString &text, QWidget *parent);
// A plain-text label of the subheadline size in medium weight.
QLabel *fieldLabel(const QString &text, QWidget *parent);
// A button whose text shows "&" as written.
QPushButton *button(const QString &text, QWidget *parent);

} // namespace SheetParts
