#pragma once

#include "core/SnippetSearch.h"
#include "core/SnippetSummary.h"
#include "core/TextSelection.h"
#include "hud/HUDCommand.h"
#include "hud/HUDMode.h"
#include "hud/KeyDisposition.h"

#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ModelContext;
class PersistentModel;
class VariablePrompt;

// The one state object of the Quick Insert panel, shared by the controller, the views and the
// panel's owner, which fills it on the first showing (the list then follows what the library
// saves) and performs its commands. Observed values notify only on a real change (the prompt
// on every assignment); the model does no I/O.
class HUDModel : public QObject
{
    Q_OBJECT

public:
    // Ranks the library for a query (the search of the snippet library).
    using Ranker = std::function<QList<SnippetSummary>(const QString &query, const QList<SnippetSummary> &snippets)>;
    // The labels of a body's fill-in fields, in order of first appearance (none: no fields).
    using FieldLabels = std::function<QStringList(const QString &body)>;

    // Ranks with the library's search over an index kept between showings (off the GUI thread
    // for a large library) and reads fields with the template language.
    explicit HUDModel(QObject *parent = nullptr);
    // Ranks with `ranker`, on the GUI thread, at once.
    HUDModel(Ranker ranker, FieldLabels fieldLabels, QObject *parent = nullptr);
    ~HUDModel() override;

    HUDMode mode() const { return m_mode; }
    void setMode(HUDMode mode);
    bool isPasteAvailable() const { return m_isPasteAvailable; }
    void setPasteAvailable(bool available);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    std::optional<TextSelection> scratchpadSelection() const { return m_scratchpadSelection; }
    void setScratchpadSelection(std::optional<TextSelection> selection);
    // Copies of the results; resultCount() and resultAt() read them without copying.
    const QList<SnippetSummary> &results() const;
    qsizetype resultCount() const;
    const SnippetSummary &resultAt(qsizetype index) const;
    const std::shared_ptr<VariablePrompt> &prompt() const { return m_prompt; }
    HUDMode modeBeforePrompt() const { return m_modeBeforePrompt; }
    int presentationCount() const { return m_presentationCount; }
    const QList<SnippetSummary> &snippets() const;
    void setSnippets(QList<SnippetSummary> snippets);
    // The snippets saved since: replaced by id or added at the end, and removed; then ranked again.
    void applySnippetChanges(const QList<SnippetSummary> &changed, const QList<QUuid> &removed);
    // Keeps the snippets in step with what the context saves, so that a showing needs no fetch.
    void followLibrary(ModelContext &context);
    bool followsLibrary() const { return m_followsLibrary; }
    // Whether a ranking is under way whose results are not shown yet.
    bool isRanking() const { return m_rankingGeneration != m_shownGeneration; }
    // Ranks the current query at once when a ranking is under way (before a command acts on the
    // results).
    void settleResults();
    std::optional<quint16> commandKey() const { return m_commandKey; }

    void refreshResults();
    void moveSelection(int step);
    std::optional<SnippetSummary> selectedSnippet() const;
    // Resets the model for a new showing of the panel.
    void present(HUDMode mode);
    void beginPrompt(std::shared_ptr<VariablePrompt> prompt);
    void endPrompt();

    QString primaryActionTitle() const;
    bool promptCopiesOutput() const;
    std::optional<QString> selectionAnnouncement() const;
    std::optional<FocusedFieldKind> focusedFieldKind() const;
    // The labels of the fill-in fields of a body, for the preview's "Asks for" line.
    QStringList fieldLabels(const QString &body) const;
    static QStringList templateFieldLabels(const QString &body);

    // Above this many snippets a ranking may take longer than a frame: it runs off the GUI thread.
    static constexpr qsizetype backgroundRankingSize = 5000;

    // The key table with the auto-repeat rule, for every key-down that reaches the panel.
    KeyDisposition command(quint16 keyCode, quint64 modifierFlags, bool isAutoRepeat);

signals:
    void modeChanged();
    void pasteAvailableChanged();
    void queryChanged();
    void selectedIndexChanged();
    void scratchpadSelectionChanged();
    void resultsChanged();
    void promptChanged();
    void presentationCountChanged();
    // A ranking that ran off the GUI thread is shown (or there was nothing to wait for).
    void resultsSettled();

private:
    struct Ranked
    {
        std::shared_ptr<const SnippetSearch::Index> index;
        QString query;
        std::vector<qsizetype> positions;
    };

    void setResults(QList<SnippetSummary> results);
    void showRanked(Ranked ranked);
    std::optional<std::vector<qsizetype>> candidatesFor(const QString &query) const;
    void collectChanges(const QList<PersistentModel *> &objects, bool removed);
    void setPrompt(std::shared_ptr<VariablePrompt> prompt);

    Ranker m_ranker;
    FieldLabels m_fieldLabels;
    HUDMode m_mode = HUDMode::launcher;
    bool m_isPasteAvailable = true;
    QString m_query;
    int m_selectedIndex = 0;
    std::optional<TextSelection> m_scratchpadSelection;
    // With a custom ranker: the results and the snippets as lists.
    QList<SnippetSummary> m_results;
    // With the index: the results as positions in the index they were ranked in; the lists are
    // made only when asked for.
    std::shared_ptr<const SnippetSearch::Index> m_index;
    Ranked m_shown;
    mutable std::optional<QList<SnippetSummary>> m_resultsCopy;
    mutable std::optional<QList<SnippetSummary>> m_snippetsCopy;
    // A newer ranking outdates an older one: it is shown only while its generation is the latest.
    quint64 m_rankingGeneration = 0;
    quint64 m_shownGeneration = 0;
    std::shared_ptr<std::atomic<quint64>> m_latestGeneration;
    std::shared_ptr<HUDModel *> m_alive;
    bool m_followsLibrary = false;
    QList<SnippetSummary> m_savedChanged;
    QList<QUuid> m_savedRemoved;
    std::shared_ptr<VariablePrompt> m_prompt;
    HUDMode m_modeBeforePrompt = HUDMode::launcher;
    int m_presentationCount = 0;
    QList<SnippetSummary> m_snippets;
    std::optional<quint16> m_commandKey;
};
