/*
 * Holds what the panel shows (mode, query, results, selection and prompt) and turns key-downs into
 * dispositions. Without an injected ranker the results are positions into a shared, unchanging
 * index; small libraries are ranked at once, larger ones on a pool thread that hands its list back
 * to the GUI thread. A generation number, raised with each ranking over the index, decides whether
 * a finished list may still be shown. An injected ranker works at once on plain lists. In the
 * launcher, command() settles a pending ranking first, so that commands meet the results of the
 * current query.
 */
#include "hud/HUDModel.h"

#include "core/ModelContext.h"
#include "core/Snippet.h"
#include "core/SnippetSearch.h"
#include "core/SnippetTextHelpers.h"
#include "core/TemplateVariable.h"
#include "widgets/VariablePrompt.h"

#include <QCoreApplication>
#include <QSet>
#include <QThreadPool>

#include <algorithm>

namespace {

bool sameText(const QString &a, const QString &b)
{
    // Results are copies of the library's summaries, so their texts usually share storage.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Exact equality, field by field. Cheaper than the summaries' canonical comparison (which runs
// on every keystroke here); texts that differ only in normalisation just notify once more.
bool sameSummary(const SnippetSummary &x, const SnippetSummary &y)
{
    return x.id == y.id && x.useCount == y.useCount && x.isMonospaced == y.isMonospaced && x.lastUsedAt == y.lastUsedAt
        && sameText(x.title, y.title) && sameText(x.trigger, y.trigger) && sameText(x.body, y.body) && x.tags == y.tags;
}

bool sameResults(const QList<SnippetSummary> &a, const QList<SnippetSummary> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameSummary);
}

} // namespace

// The empty Ranker is what selects the index path: m_ranker is tested where the two storages
// differ.
HUDModel::HUDModel(QObject *parent)
    : HUDModel(Ranker(), &HUDModel::templateFieldLabels, parent)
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
    , m_index(std::make_shared<const SnippetSearch::Index>())
    , m_latestGeneration(std::make_shared<std::atomic<quint64>>(0))
    , m_alive(std::make_shared<HUDModel *>(this))
{
    // Accessors read through m_shown.index, so it must not be null before the first ranking.
    m_shown.index = m_index;
}

HUDModel::~HUDModel()
{
    // A ranking still running finds its generation outdated and stops.
    m_latestGeneration->store(~quint64(0));
}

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

const QList<SnippetSummary> &HUDModel::results() const
{
    if (m_ranker)
        return m_results;
    if (!m_resultsCopy) {
        QList<SnippetSummary> copy;
        copy.reserve(qsizetype(m_shown.positions.size()));
        for (qsizetype position : m_shown.positions)
            copy.append(m_shown.index->at(position));
        m_resultsCopy = std::move(copy);
    }
    return *m_resultsCopy;
}

qsizetype HUDModel::resultCount() const
{
    return m_ranker ? m_results.size() : qsizetype(m_shown.positions.size());
}

const SnippetSummary &HUDModel::resultAt(qsizetype index) const
{
    return m_ranker ? m_results.at(index) : m_shown.index->at(m_shown.positions[size_t(index)]);
}

const QList<SnippetSummary> &HUDModel::snippets() const
{
    if (m_ranker)
        return m_snippets;
    if (!m_snippetsCopy)
        m_snippetsCopy = m_index->summaries();
    return *m_snippetsCopy;
}

void HUDModel::setSnippets(QList<SnippetSummary> snippets)
{
    if (m_ranker) {
        m_snippets = std::move(snippets);
        return;
    }
    // m_shown keeps its own reference to the previous index, so its positions stay valid until the
    // next refresh; this method does not start one.
    m_index = std::make_shared<const SnippetSearch::Index>(snippets);
    m_snippetsCopy.reset();
}

void HUDModel::applySnippetChanges(const QList<SnippetSummary> &changed, const QList<QUuid> &removed)
{
    if (changed.isEmpty() && removed.isEmpty())
        return;
    if (m_ranker) {
        const QSet<QUuid> gone(removed.cbegin(), removed.cend());
        for (const SnippetSummary &summary : changed) {
            const auto found = std::find_if(
                m_snippets.begin(), m_snippets.end(), [&](const SnippetSummary &s) { return s.id == summary.id; });
            if (found != m_snippets.end())
                *found = summary;
            else
                m_snippets.append(summary);
        }
        // Runs after the updates, so an id in both lists ends up removed.
        m_snippets.removeIf([&](const SnippetSummary &s) { return gone.contains(s.id); });
    } else {
        // A new index replaces the old one instead of altering it, because a pool thread may still
        // be ranking over that.
        m_index = std::make_shared<const SnippetSearch::Index>(m_index->updated(changed, removed));
        m_snippetsCopy.reset();
    }
    refreshResults();
}

void HUDModel::followLibrary(ModelContext &context)
{
    // The first context stays: a second call, even with another one, connects nothing.
    if (m_followsLibrary)
        return;
    m_followsLibrary = true;
    connect(&context, &ModelContext::objectsInserted, this,
        [this](const QList<PersistentModel *> &objects) { collectChanges(objects, false); });
    connect(&context, &ModelContext::objectsUpdated, this,
        [this](const QList<PersistentModel *> &objects) { collectChanges(objects, false); });
    connect(&context, &ModelContext::objectsRemoved, this,
        [this](const QList<PersistentModel *> &objects) { collectChanges(objects, true); });
    connect(&context, &ModelContext::saved, this, [this] {
        // A row taken over through its uuid is reported removed (the old object) and inserted
        // (the new one): the snippet stays.
        QSet<QUuid> kept;
        for (const SnippetSummary &summary : std::as_const(m_savedChanged))
            kept.insert(summary.id);
        m_savedRemoved.removeIf([&](const QUuid &id) { return kept.contains(id); });
        // Emptied before applySnippetChanges() emits, so changes collected by a slot wait for the
        // next save.
        const QList<SnippetSummary> changed = std::exchange(m_savedChanged, {});
        const QList<QUuid> removed = std::exchange(m_savedRemoved, {});
        applySnippetChanges(changed, removed);
    });
}

void HUDModel::collectChanges(const QList<PersistentModel *> &objects, bool removed)
{
    // Ids and summaries are taken as values now, so the saved handler needs no object to be still
    // alive. Objects other than snippets are skipped.
    for (const PersistentModel *object : objects) {
        if (const auto *snippet = dynamic_cast<const Snippet *>(object)) {
            if (removed)
                m_savedRemoved.append(snippet->uuid());
            else
                m_savedChanged.append(snippet->summary());
        }
    }
}

std::optional<std::vector<qsizetype>> HUDModel::candidatesFor(const QString &query) const
{
    // Typing on can only drop matches: rank the shown ones again, unless the library changed.
    if (m_shown.index != m_index || !SnippetSearch::Index::narrows(query, m_shown.query))
        return std::nullopt;
    // Positions only have meaning within their own index, hence the first test above. Going from
    // "ma" to "mai" can then rank just the rows shown for "ma".
    return m_shown.positions;
}

void HUDModel::refreshResults()
{
    if (m_ranker) {
        setResults(m_ranker(m_query, m_snippets));
        setSelectedIndex(0);
        emit resultsSettled();
        return;
    }
    // Raised on the immediate path too, which outdates a pool ranking still under way. The atomic
    // copy is what that thread reads; the plain counter stays on the GUI thread.
    const quint64 generation = ++m_rankingGeneration;
    m_latestGeneration->store(generation);
    std::shared_ptr<const SnippetSearch::Index> index = m_index;
    const QString query = m_query;
    std::optional<std::vector<qsizetype>> within = candidatesFor(query);
    if (index->size() < backgroundRankingSize || SnippetSearch::Index::listsEverything(query)) {
        std::optional<std::vector<qsizetype>> positions = index->rank(query, within ? &*within : nullptr);
        m_shownGeneration = generation;
        showRanked({std::move(index), query, std::move(*positions)});
        emit resultsSettled();
        return;
    }
    // Off the GUI thread, over values only: the index version of this moment and the query. A
    // newer query outdates this one, which then stops early or, finished, is not shown.
    std::weak_ptr<HUDModel *> alive = m_alive;
    std::shared_ptr<std::atomic<quint64>> latest = m_latestGeneration;
    QThreadPool::globalInstance()->start(
        [index, query, within = std::move(within), generation, alive, latest]() mutable {
            // A relaxed load is enough: no data hangs on it, and a change seen late only costs
            // time, as the generation is compared again before showing.
            std::optional<std::vector<qsizetype>> positions = index->rank(query, within ? &*within : nullptr,
                [&] { return latest->load(std::memory_order_relaxed) != generation; });
            if (!positions)
                return;
            // Posted to the application object because the model may be gone by now; the pool
            // thread itself never touches the model.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [alive, generation, ranked = Ranked {index, query, std::move(*positions)}]() mutable {
                    const std::shared_ptr<HUDModel *> model = alive.lock();
                    // Checked on the GUI thread, where a query typed while the call was queued has
                    // already raised the counter: list 5 is dropped once 6 is out.
                    if (!model || (*model)->m_rankingGeneration != generation)
                        return;
                    (*model)->m_shownGeneration = generation;
                    (*model)->showRanked(std::move(ranked));
                    emit(*model)->resultsSettled();
                },
                Qt::QueuedConnection);
        });
}

// Ranks the current query at once when a pool ranking is pending, and outdates that one. Typing
// and pressing Return straight away thus acts on the new list, with its first row selected.
void HUDModel::settleResults()
{
    if (!isRanking())
        return;
    const quint64 generation = ++m_rankingGeneration;
    m_latestGeneration->store(generation);
    std::optional<std::vector<qsizetype>> within = candidatesFor(m_query);
    std::optional<std::vector<qsizetype>> positions = m_index->rank(m_query, within ? &*within : nullptr);
    m_shownGeneration = generation;
    showRanked({m_index, m_query, std::move(*positions)});
    emit resultsSettled();
}

void HUDModel::showRanked(Ranked ranked)
{
    bool same = ranked.positions.size() == m_shown.positions.size();
    // Within one index equal positions mean equal rows. Across indexes position 3 may hold another
    // or an edited snippet, so the summaries are compared.
    if (same && ranked.index == m_shown.index) {
        same = ranked.positions == m_shown.positions;
    } else if (same) {
        for (size_t i = 0; same && i < ranked.positions.size(); ++i)
            same = sameSummary(ranked.index->at(ranked.positions[i]), m_shown.index->at(m_shown.positions[i]));
    }
    // Replaced even when the rows are the same, since candidatesFor() needs the current index and
    // query; only the signal is saved.
    m_shown = std::move(ranked);
    m_resultsCopy.reset();
    if (!same)
        emit resultsChanged();
    // Until here the old selection may lie past the end of the new list; slots of resultsChanged
    // then get none from selectedSnippet().
    setSelectedIndex(0);
}

void HUDModel::moveSelection(int step)
{
    if (resultCount() == 0)
        return;
    // Clamps without wrapping: with three results, index 2 and step 1 give 2 and no signal. The
    // 64-bit sum cannot overflow.
    const qint64 target = qBound<qint64>(0, qint64(m_selectedIndex) + step, resultCount() - 1);
    setSelectedIndex(int(target));
}

std::optional<SnippetSummary> HUDModel::selectedSnippet() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= resultCount())
        return std::nullopt;
    return resultAt(m_selectedIndex);
}

void HUDModel::present(HUDMode mode)
{
    setPrompt(nullptr);
    setMode(mode);
    setQuery(QString());
    // setQuery() returns early for an unchanged query and then leaves the selection alone, so it
    // is reset here.
    setSelectedIndex(0);
    ++m_presentationCount;
    emit presentationCountChanged();
}

void HUDModel::beginPrompt(std::shared_ptr<VariablePrompt> prompt)
{
    // A prompt started from within a prompt keeps the first mode: launcher, prompt, prompt, then
    // endPrompt() leads back to the launcher.
    if (m_mode != HUDMode::prompt)
        m_modeBeforePrompt = m_mode;
    setPrompt(std::move(prompt));
    setMode(HUDMode::prompt);
}

void HUDModel::endPrompt()
{
    // After present() has cleared the prompt, a late endPrompt() must not put back an older mode.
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
    return tr("%1, %2 of %3").arg(title, QString::number(m_selectedIndex + 1), QString::number(resultCount()));
}

// A fresh press is performed or passed on, and recorded; an auto-repeat is performed only for
// commands that repeat and is otherwise swallowed while its key still belongs to a command.
KeyDisposition HUDModel::command(quint16 keyCode, quint64 modifierFlags, bool isAutoRepeat)
{
    const auto found = HUDCommand::fromKey(keyCode, modifierFlags, m_mode, focusedFieldKind());
    // A command acts on the results of the query as typed, never on those of an earlier one.
    if (found && m_mode == HUDMode::launcher)
        settleResults();
    if (!isAutoRepeat) {
        m_commandKey = found ? std::optional<quint16>(keyCode) : std::nullopt;
        return found ? KeyDisposition::perform(*found) : KeyDisposition::pass();
    }
    if (found)
        return found->repeats() ? KeyDisposition::perform(*found) : KeyDisposition::swallow();
    // Reached when a held key has no row any more. Tab held in the launcher asks to load the
    // scratchpad; if the mode has changed by the next repeat, the key still equals m_commandKey
    // and types no tabs into the editor. A held letter equals nothing recorded and keeps typing.
    return m_commandKey == keyCode ? KeyDisposition::swallow() : KeyDisposition::pass();
}

bool HUDModel::promptCopiesOutput() const
{
    // Without paste every prompt copies; with it, only a copyOnly one does.
    return !m_isPasteAvailable || (m_prompt && m_prompt->insertionMode() == InsertionMode::copyOnly);
}

// Without a focused field the kind is empty, and fromKey() then treats a plain Return as an
// advance and leaves the arrows alone.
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
