#pragma once

#include "library/ClipboardReader.h"

#include <QWidget>

class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ScratchpadEditor;
class Snippet;
class SnippetEditorModel;
class SnippetLibrary;
class ElidedLabel;

// The detail column of the library window: edits one snippet of the main context in place (title,
// keyword, tags, folder, font, body), inserts placeholders and opens the template sheets,
// window-modal on its window. It never saves. The tags typed are committed when the tag field
// loses the focus, on Return, when the editor is hidden and when it goes; the window calls
// commitTags() itself before a save of its own (closing, quitting).
class SnippetEditorView : public QWidget
{
    Q_OBJECT

public:
    SnippetEditorView(
        Snippet *snippet, SnippetLibrary &library, ClipboardReader readClipboard, QWidget *parent = nullptr);
    ~SnippetEditorView() override;

    SnippetEditorModel *model() const { return m_model; }
    Q_INVOKABLE void commitTags();
    // What the library window calls before it saves or replaces its editor.
    Q_INVOKABLE void commitPendingEdits() { commitTags(); }
    // The "Details" group, collapsed at first.
    void setShowingDetails(bool showing);
    bool isShowingDetails() const;

    // The controls, for tests and the window's focus chain.
    QLineEdit *titleField() const { return m_title; }
    QLineEdit *triggerField() const { return m_trigger; }
    QLineEdit *tagsField() const { return m_tags; }
    QComboBox *folderPicker() const { return m_folder; }
    ScratchpadEditor *bodyEditor() const { return m_body; }
    QToolButton *detailsButton() const { return m_details; }
    QToolButton *templateButton() const { return m_template; }
    QToolButton *textStyleButton() const { return m_textStyle; }
    QString footerUseText() const;
    QString footerSourceText() const;

    void openFieldSheet();
    void openTestSheet();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showSnippet();
    void showFolders();
    void showBodyFont();
    int folderIndex() const;

    SnippetEditorModel *m_model = nullptr;
    ClipboardReader m_readClipboard;
    QLineEdit *m_title = nullptr;
    QToolButton *m_details = nullptr;
    QWidget *m_detailsForm = nullptr;
    QLineEdit *m_trigger = nullptr;
    QLineEdit *m_tags = nullptr;
    QComboBox *m_folder = nullptr;
    QToolButton *m_textStyle = nullptr;
    QActionGroup *m_fonts = nullptr;
    QToolButton *m_template = nullptr;
    QAction *m_testAction = nullptr;
    ScratchpadEditor *m_body = nullptr;
    ElidedLabel *m_source = nullptr;
    QLabel *m_uses = nullptr;
    QList<QMetaObject::Connection> m_folderNames;
    bool m_updating = false;
};
