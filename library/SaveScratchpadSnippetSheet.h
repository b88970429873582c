#pragma once

#include "library/SaveScratchpadSheetModel.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class ScratchpadEditor;

// The "Save as snippet" sheet for one scratchpad draft. It closes itself once the pending draft
// is no longer its own, and on closing drops the pending draft only while it is still its own.
// Open it with open(): window-modal on its parent window, without a nested event loop.
class SaveScratchpadSnippetSheet : public QDialog
{
    Q_OBJECT

public:
    SaveScratchpadSnippetSheet(const ScratchpadSnippetDraft &draft, WindowRequests &requests,
        SaveScratchpadSheetModel::SaveAction onSave, QWidget *parent = nullptr);

    // The sheet for the pending draft, opened window-modal on `window` and deleted once closed; null
    // when no draft is pending.
    static SaveScratchpadSnippetSheet *present(
        WindowRequests &requests, SaveScratchpadSheetModel::SaveAction onSave, QWidget *window);

    SaveScratchpadSheetModel *model() const { return m_model; }
    QLineEdit *titleField() const { return m_title; }
    ScratchpadEditor *textEditor() const { return m_text; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    SaveScratchpadSheetModel *m_model = nullptr;
    QLineEdit *m_title = nullptr;
    ScratchpadEditor *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};
