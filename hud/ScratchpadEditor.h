#pragma once

#include "hud/TextSelection.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

// The monospaced multi-line editor of the scratchpad, with a placeholder while empty. It edits a
// text and a selection that live elsewhere (the scratchpad controller, the panel model).
class ScratchpadEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ScratchpadEditor(QWidget *parent = nullptr);

    // Shows the text, keeping the caret where it was when the text only grew or shrank a little.
    void showText(const QString &text);
    std::optional<TextSelection> selection() const;
    void showSelection(const std::optional<TextSelection> &selection);

signals:
    void textEdited(const QString &text);
    void selectionEdited(std::optional<TextSelection> selection);

private:
    bool m_updating = false;
};
