#include "widgets/ScratchpadEditor.h"

#include "core/KeyCaps.h"
#include "widgets/HUDStyle.h"

#include <QTextDocument>

namespace {

// The characters that the document turns into a paragraph break of its own (CR LF makes one).
bool isBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

// How many code units of the text make the one document position at `at`.
qsizetype unitAt(const QString &text, qsizetype at)
{
    return text.at(at) == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
}

// The raw document text that showing `text` gives: every line break one paragraph separator.
QString asShown(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); at += unitAt(text, at))
        shown.append(isBreak(text.at(at)) ? QChar(QChar::ParagraphSeparator) : text.at(at));
    return shown;
}

// Text the user typed or pasted into the document: breaks as line feeds, as a plain editor gives them.
QString asTyped(QString raw)
{
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

} // namespace

QString ScratchpadEditor::plainText(const QTextDocument &document)
{
    return asTyped(document.toRawText());
}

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
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);

    connect(this, &QPlainTextEdit::textChanged, this, &ScratchpadEditor::absorbEdit);
    const auto selectionMoved = [this] {
        if (m_updating)
            return;
        // The cursor may report before the text does: take the edit in first.
        absorbEdit();
        emit selectionEdited(selection());
    };
    connect(this, &QPlainTextEdit::selectionChanged, this, selectionMoved);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
}

void ScratchpadEditor::absorbEdit()
{
    if (m_updating)
        return;
    const QString now = document()->toRawText();
    if (now == m_shown)
        return;
    if (m_mappable) {
        // The edit is what lies between the common start and the common end; the rest of the
        // draft is kept as it was, CR LF and all.
        const qsizetype limit = qMin(now.size(), m_shown.size());
        qsizetype prefix = 0;
        while (prefix < limit && now.at(prefix) == m_shown.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < limit - prefix && now.at(now.size() - 1 - suffix) == m_shown.at(m_shown.size() - 1 - suffix))
            ++suffix;
        const qsizetype from = textPosition(int(prefix));
        const qsizetype to = textPosition(int(m_shown.size() - suffix));
        m_text = m_text.left(from) + asTyped(now.mid(prefix, now.size() - suffix - prefix)) + m_text.mid(to);
    } else {
        m_text = asTyped(now);
    }
    m_shown = now;
    m_mappable = asShown(m_text) == m_shown;
    emit textEdited(m_text);
}

qsizetype ScratchpadEditor::textPosition(int documentPosition) const
{
    if (!m_mappable)
        return qMin<qsizetype>(documentPosition, m_text.size());
    qsizetype at = 0;
    for (int position = 0; position < documentPosition && at < m_text.size(); ++position)
        at += unitAt(m_text, at);
    return at;
}

int ScratchpadEditor::documentPosition(qsizetype textPosition) const
{
    if (!m_mappable)
        return int(qMin<qsizetype>(textPosition, m_shown.size()));
    int position = 0;
    for (qsizetype at = 0; at < textPosition && at < m_text.size(); ++position)
        at += unitAt(m_text, at);
    return position;
}

void ScratchpadEditor::showText(const QString &text)
{
    if (text == m_text)
        return;
    m_updating = true;
    const int position = textCursor().position();
    setPlainText(text);
    m_text = text;
    m_shown = document()->toRawText();
    m_mappable = asShown(m_text) == m_shown;
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    m_updating = false;
    // The old selection went with the old text: whoever reads the selection must not act on it.
    emit selectionEdited(selection());
}

std::optional<TextSelection> ScratchpadEditor::selection() const
{
    const QTextCursor cursor = textCursor();
    return TextSelection {textPosition(cursor.selectionStart()), textPosition(cursor.selectionEnd())};
}

void ScratchpadEditor::showSelection(const std::optional<TextSelection> &selection)
{
    if (!selection || this->selection() == selection)
        return;
    const int last = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, documentPosition(selection->start), last));
    cursor.setPosition(qBound(0, documentPosition(selection->end), last), QTextCursor::KeepAnchor);
    m_updating = true;
    setTextCursor(cursor);
    m_updating = false;
}
