#include "hud/HUDModel.h"

#include "core/SnippetSearch.h"
#include "core/SnippetTextHelpers.h"
#include "core/TemplateVariable.h"
#include "widgets/VariablePrompt.h"

namespace {

bool sameText(const QString &a, const QString &b)
{
    // Results are copies of the library's summaries, so their texts usually share storage.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Exact equality, field by field. Cheaper than the summaries' canonical comparison (which runs
// on every keystroke here); texts that differ only in normalisation just notify once more.
bool sameResults(const QList<SnippetSummary> &a, const QList<SnippetSummary> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const SnippetSummary &x = a.at(i), &y = b.at(i);
        if (x.id != y.id || x.useCount != y.useCount || x.isMonospaced != y.isMonospaced || x.lastUsedAt != y.lastUsedAt
            || !sameText(x.title, y.title) || !sameText(x.trigger, y.trigger) || !sameText(x.body, y.body)
            || x.tags != y.tags)
            return false;
    }
    return true;
}

} // namespace

HUDModel::HUDModel(QObject *parent)
    : HUDModel(&SnippetSearch::rank, &HUDModel::templateFieldLabels, parent)
{
}

QStringList HUDModel::templateFieldLabels(const QString &body)
{
    QStringList labels;
    for (const TemplateVariable &variable : TemplateVariable::variables(body))
        labels.append(variable.label);
    return labels;
}

HUDModel::HUDModel(Ranker ranker, FieldLabels fieldLabels, QObject *parent)
    : QObject(parent)
    , m_ranker(std::move(ranker))
    , m_fieldLabels(std::move(fieldLabels))
{
}

HUDModel::~HUDModel() = default;

void HUDModel::setMode(HUDMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void HUDModel::setPasteAvailable(bool available)
{
    if (m_isPasteAvailable == available)
        return;
    m_isPasteAvailable = available;
    emit pasteAvailableChanged();
}

void HUDModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    refreshResults();
}

void HUDModel::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void HUDModel::setScratchpadSelection(std::optional<TextSelection> selection)
{
    if (m_scratchpadSelection == selection)
        return;
    m_scratchpadSelection = selection;
    emit scratchpadSelectionChanged();
}

void HUDModel::setResults(QList<SnippetSummary> results)
{
    if (sameResults(m_results, results))
        return;
    m_results = std::move(results);
    emit resultsChanged();
}

void HUDModel::setPrompt(std::shared_ptr<VariablePrompt> prompt)
{
    m_prompt = std::move(prompt);
    emit promptChanged();
}

void HUDModel::refreshResults()
{
    setResults(m_ranker ? m_ranker(m_query, m_snippets) : m_snippets);
    setSelectedIndex(0);
}

void HUDModel::moveSelection(int step)
{
    if (m_results.isEmpty())
        return;
    const qint64 target = qBound<qint64>(0, qint64(m_selectedIndex) + step, m_results.size() - 1);
    setSelectedIndex(int(target));
}

std::optional<SnippetSummary> HUDModel::selectedSnippet() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_results.size())
        return std::nullopt;
    return m_results.at(m_selectedIndex);
}

void HUDModel::present(HUDMode mode)
{
    setPrompt(nullptr);
    setMode(mode);
    setQuery(QString());
    setSelectedIndex(0);
    ++m_presentationCount;
    emit presentationCountChanged();
}

void HUDModel::beginPrompt(std::shared_ptr<VariablePrompt> prompt)
{
    if (m_mode != HUDMode::prompt)
        m_modeBeforePrompt = m_mode;
    setPrompt(std::move(prompt));
    setMode(HUDMode::prompt);
}

void HUDModel::endPrompt()
{
    if (!m_prompt)
        return;
    setPrompt(nullptr);
    setMode(m_modeBeforePrompt);
}

QString HUDModel::primaryActionTitle() const
{
    const QString pasteOrCopy = m_isPasteAvailable ? tr("Paste") : tr("Copy");
    switch (m_mode) {
    case HUDMode::launcher:
        if (const auto snippet = selectedSnippet(); snippet && !fieldLabels(snippet->body).isEmpty())
            return tr("Fill in…");
        return pasteOrCopy;
    case HUDMode::scratchpad:
        return pasteOrCopy;
    case HUDMode::prompt:
        return promptCopiesOutput() ? tr("Copy") : tr("Paste");
    }
    return pasteOrCopy;
}

std::optional<QString> HUDModel::selectionAnnouncement() const
{
    const auto snippet = selectedSnippet();
    if (!snippet)
        return std::nullopt;
    const QString title = SnippetText::shownTitle(snippet->title);
    // One multi-argument arg(), so that a "%2" inside a title is not substituted.
    return tr("%1, %2 of %3").arg(title, QString::number(m_selectedIndex + 1), QString::number(m_results.size()));
}

KeyDisposition HUDModel::command(quint16 keyCode, quint64 modifierFlags, bool isAutoRepeat)
{
    const auto found = HUDCommand::fromKey(keyCode, modifierFlags, m_mode, focusedFieldKind());
    if (!isAutoRepeat) {
        m_commandKey = found ? std::optional<quint16>(keyCode) : std::nullopt;
        return found ? KeyDisposition::perform(*found) : KeyDisposition::pass();
    }
    if (found)
        return found->repeats() ? KeyDisposition::perform(*found) : KeyDisposition::swallow();
    return m_commandKey == keyCode ? KeyDisposition::swallow() : KeyDisposition::pass();
}

bool HUDModel::promptCopiesOutput() const
{
    return !m_isPasteAvailable || (m_prompt && m_prompt->insertionMode() == InsertionMode::copyOnly);
}

std::optional<FocusedFieldKind> HUDModel::focusedFieldKind() const
{
    if (!m_prompt)
        return std::nullopt;
    const auto variable = m_prompt->focusedVariable();
    if (!variable)
        return std::nullopt;
    switch (variable->kind.type) {
    case VariableKind::Type::Text:
        return FocusedFieldKind::text;
    case VariableKind::Type::Choice:
        return FocusedFieldKind::choice;
    case VariableKind::Type::Multiline:
        return FocusedFieldKind::multiline;
    }
    return std::nullopt;
}

QStringList HUDModel::fieldLabels(const QString &body) const
{
    return m_fieldLabels ? m_fieldLabels(body) : QStringList();
}
