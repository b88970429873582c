#pragma once

#include <QWidget>

#include <functional>

class HUDModel;
class QLabel;
class QPushButton;
class ScratchpadController;
class ScratchpadEditor;

// The scratchpad mode of the panel: a header with the character count, the recovery banner
// while the last save failed, and the editor bound to the draft and the model's selection.
class ScratchpadHUDView : public QWidget
{
    Q_OBJECT

public:
    ScratchpadHUDView(
        HUDModel &model, ScratchpadController &scratchpad, std::function<void()> copyDraft, QWidget *parent = nullptr);

    ScratchpadEditor *editor() const { return m_editor; }
    QString countText() const;
    QWidget *recoveryBanner() const { return m_banner; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *copyDraftButton() const { return m_copyDraftButton; }

    static QString characterCount(qsizetype count);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void syncText();
    void focusEditor();

    HUDModel &m_model;
    ScratchpadController &m_scratchpad;
    std::function<void()> m_copyDraft;
    QLabel *m_count = nullptr;
    QWidget *m_banner = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_copyDraftButton = nullptr;
    ScratchpadEditor *m_editor = nullptr;
};
