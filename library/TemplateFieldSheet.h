#pragma once

#include "library/TemplateFieldSheetModel.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Add a fill-in field" sheet: builds one placeholder from a name, a type and a default or
// choices, previews it, and reports it through the model's inserted() before it closes. Open it
// with open(): window-modal on its parent window, without a nested event loop.
class TemplateFieldSheet : public QDialog
{
    Q_OBJECT

public:
    explicit TemplateFieldSheet(QWidget *parent = nullptr);

    TemplateFieldSheetModel *model() const { return m_model; }
    QLineEdit *nameField() const { return m_name; }
    QComboBox *kindPicker() const { return m_kind; }
    QLineEdit *defaultField() const { return m_default; }
    QPlainTextEdit *choicesField() const { return m_choices; }
    QLabel *preview() const { return m_preview; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void showDraft();

    TemplateFieldSheetModel *m_model = nullptr;
    QFormLayout *m_form = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_kind = nullptr;
    QWidget *m_defaultLabel = nullptr;
    QLineEdit *m_default = nullptr;
    QWidget *m_choicesBox = nullptr;
    QPlainTextEdit *m_choices = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_insert = nullptr;
};
