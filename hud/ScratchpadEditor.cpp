/*
 * Keeps a plain-text editor and an outside owner of text and selection in step. User edits go out
 * as textEdited and selectionEdited; the owner's values come in through showText and
 * showSelection. These two set m_updating around their changes, so an incoming value is not sent
 * out again as an edit. Both return early when nothing differs, which ends the echo.
 */
#include "hud/ScratchpadEditor.h"

#include "core/KeyCaps.h"
#include "hud/HUDStyle.h"

#include <QTextBlock>

ScratchpadEditor::ScratchpadEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("ScratchpadEditor"));
    setFont(HUDStyle::bodyMono(font()));
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(tr("Write or paste text here…"));
    setAccessibleName(tr("Scratchpad"));
    setAccessibleDescription(tr("Stage text to paste. %1 inserts your selection or all text.")
                                 .arg(KeyCaps::spokenCommand(KeyCaps::returnName())));
    setTabChangesFocus(false);
    // Four spaces wide, measured with font(), so the monospaced font must be set before this.
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);

    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            emit textEdited(toPlainText());
    });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!m_updating)
            emit selectionEdited(selection());
    });
    // A caret that moves without selecting anything does not fire selectionChanged, so both
    // signals are needed.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_updating)
            emit selectionEdited(selection());
    });
}

void ScratchpadEditor::showText(const QString &text)
{
    // Besides ending the echo, this spares the undo history, which setPlainText clears.
    if (toPlainText() == text)
        return;
    m_updating = true;
    const int position = textCursor().position();
    setPlainText(text);
    QTextCursor cursor = textCursor();
    // characterCount includes the closing paragraph separator: "abc" counts 4, so a caret at 10
    // lands at 3.
    cursor.setPosition(qMin(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    m_updating = false;
}

std::optional<TextSelection> ScratchpadEditor::selection() const
{
    const QTextCursor cursor = textCursor();
    return TextSelection {cursor.selectionStart(), cursor.selectionEnd()};
}

void ScratchpadEditor::showSelection(const std::optional<TextSelection> &selection)
{
    // An equal range is left alone, because setting it again would put the caret at its end: a
    // drag from 8 back to 3 reports 3 to 8 with the caret at 3.
    if (!selection || this->selection() == selection)
        return;
    const qsizetype last = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(qBound<qsizetype>(0, selection->start, last)));
    cursor.setPosition(int(qBound<qsizetype>(0, selection->end, last)), QTextCursor::KeepAnchor);
    m_updating = true;
    setTextCursor(cursor);
    m_updating = false;
}
