#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QTextEdit;
class VariablePrompt;

// The fill-in form for one prompt: a header with the title and an instruction, one control per
// field (a line, a multi-line editor or a choice) and a live preview of the expanded text. It
// keeps the keyboard focus in step with the prompt's focused field; keys reach it only after the
// panel's key table.
class VariablePromptView : public QWidget
{
    Q_OBJECT

public:
    VariablePromptView(std::shared_ptr<VariablePrompt> prompt, bool copiesOutput, QWidget *parent = nullptr);
    ~VariablePromptView() override;

    QString instruction() const;
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    QString previewText() const;
    QTextEdit *preview() const { return m_preview; }
    static QString instructionText(qsizetype fieldCount, bool copiesOutput);

    void syncFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncValues();
    void syncPreview();
    void scrollToFocused();

    std::shared_ptr<VariablePrompt> m_prompt;
    QLabel *m_instruction = nullptr;
    QScrollArea *m_fields = nullptr;
    QTextEdit *m_preview = nullptr;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QWidget *> m_rows;
    bool m_updating = false;
};
