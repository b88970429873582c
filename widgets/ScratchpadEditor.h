#pragma once

#include "core/TextSelection.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>

class QTextDocument;

// The monospaced multi-line editor of the scratchpad, with a placeholder while empty. It edits a
// text and a selection that live elsewhere (the scratchpad controller, the panel model).
//
// The text document cannot hold every draft as it is: it keeps no CR LF or CR (each becomes a
// paragraph break), and its plain-text export turns no-break spaces into spaces and line
// separators into line feeds. So the editor keeps the draft itself and applies each edit to it:
// what the user did not touch stays byte for byte. Selections are offsets into that draft.
class ScratchpadEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ScratchpadEditor(QWidget *parent = nullptr);

    // Shows the text, keeping the caret where it was when the text only grew or shrank a little.
    void showText(const QString &text);
    // The draft as shown, with the user's edits applied.
    const QString &text() const { return m_text; }
    std::optional<TextSelection> selection() const;
    void showSelection(const std::optional<TextSelection> &selection);

    // What a document holds as plain text: its paragraph breaks and line separators as line
    // feeds, every other character kept (unlike toPlainText(), which also replaces no-break spaces).
    static QString plainText(const QTextDocument &document);

signals:
    void textEdited(const QString &text);
    void selectionEdited(std::optional<TextSelection> selection);

private:
    void absorbEdit();
    qsizetype textPosition(int documentPosition) const;
    int documentPosition(qsizetype textPosition) const;

    QString m_text;
    // The document's raw text when it last matched m_text, and whether positions map one to one
    // but for line breaks (which the document always keeps as one paragraph break).
    QString m_shown;
    bool m_mappable = true;
    bool m_updating = false;
};
