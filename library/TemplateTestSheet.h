#pragma once

#include "library/TemplateTestSheetModel.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The "Test template" sheet: one input per fill-in field, the clipboard loaded on request, and the
// output expanded live. It changes nothing in the library. Open it with open(): window-modal on
// its parent window, without a nested event loop.
class TemplateTestSheet : public QDialog
{
    Q_OBJECT

public:
    TemplateTestSheet(TemplateTestRun run, ClipboardReader readClipboard, QWidget *parent = nullptr);

    TemplateTestSheetModel *model() const { return m_model; }
    QWidget *input(const QString &name) const { return m_inputs.value(name); }
    QPushButton *loadClipboardButton() const { return m_loadClipboard; }
    QLabel *clipboardCaption() const { return m_clipboardCaption; }
    QLabel *noFieldsNote() const { return m_noFields; }
    QPlainTextEdit *output() const { return m_output; }
    QLabel *caretNote() const { return m_caretNote; }
    QPushButton *doneButton() const { return m_done; }

private:
    void showRun();

    TemplateTestSheetModel *m_model = nullptr;
    QHash<QString, QWidget *> m_inputs;
    QLabel *m_noFields = nullptr;
    QPushButton *m_loadClipboard = nullptr;
    QLabel *m_clipboardCaption = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QLabel *m_caretNote = nullptr;
    QPushButton *m_done = nullptr;
};
