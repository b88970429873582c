/*
 * Keeps the run that the sheet edits and expands it anew on each request, so output and caret note
 * reflect the current values. setValue() and a finished clipboard load alter the run and emit
 * changed(), which tells the view to ask again.
 */
#include "library/TemplateTestSheetModel.h"

#include "core/TemplateSegment.h"

#include <QPointer>

TemplateTestSheetModel::TemplateTestSheetModel(TemplateTestRun run, ClipboardReader readClipboard, QObject *parent)
    : QObject(parent)
    , m_run(std::move(run))
    , m_readClipboard(std::move(readClipboard))
{
}

QString TemplateTestSheetModel::value(const TemplateVariable &variable) const
{
    const auto found = m_run.values.constFind(variable.name);
    return found != m_run.values.cend() ? *found : TemplateTestRun::defaultValue(variable);
}

void TemplateTestSheetModel::setValue(const TemplateVariable &variable, const QString &text)
{
    m_run.values.insert(variable.name, text);
    emit changed();
}

bool TemplateTestSheetModel::usesClipboard() const
{
    for (const TemplateSegment &segment : TemplateSegment::parse(m_run.templateText)) {
        if (segment.type == TemplateSegment::Type::Token && segment.token.type == TemplateToken::Type::Clipboard)
            return true;
    }
    return false;
}

void TemplateTestSheetModel::loadClipboard()
{
    if (!m_readClipboard)
        return;
    // Each load takes the next number, and an answer counts only while its number is the latest.
    // After two presses, the answer to load 1 finds the counter at 2 and is dropped, even if it
    // arrives last. The guarded pointer is tested first, because the model may be gone by then.
    const quint64 generation = ++m_loadGeneration;
    QPointer<TemplateTestSheetModel> self(this);
    m_readClipboard([self, generation](std::optional<QString> text) {
        if (!self || generation != self->m_loadGeneration)
            return;
        self->m_run.clipboard = std::move(text);
        // Set for an answer without text too: clipboardCaption() needs it to tell "not loaded yet"
        // from "loaded, but no text", as both leave the run's clipboard unset.
        self->m_loadedClipboard = true;
        emit self->changed();
    });
}

QString TemplateTestSheetModel::clipboardCaption() const
{
    if (!m_loadedClipboard)
        return tr("Clipboard text stays hidden until you load it.");
    if (m_run.clipboard)
        return tr("Using a copy of the clipboard text.");
    return tr("There is no plain text on the clipboard.");
}

QString TemplateTestSheetModel::outputText() const
{
    const QString text = output().text;
    // Shown as written, in the style of real output, so that it reads as a result.
    return text.isEmpty() ? QStringLiteral("Empty output") : text;
}

QString TemplateTestSheetModel::noFieldsText()
{
    return tr("This template has no fill-in fields.");
}

QString TemplateTestSheetModel::caretNoteText()
{
    return tr("Caret position follows the cursor placeholder.");
}
