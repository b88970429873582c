#pragma once

#include "core/SnippetSummary.h"
#include "core/TextSelection.h"
#include "hud/HUDCommand.h"
#include "hud/HUDMode.h"
#include "hud/KeyDisposition.h"

#include <QList>
#include <QStringList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VariablePrompt;

// The one state object of the Quick Insert panel, shared by the controller, the views and the
// panel's owner, which fills it before each showing and performs its commands. Observed values
// notify only on a real change (the prompt on every assignment); the model does no I/O.
class HUDModel : public QObject
{
    Q_OBJECT

public:
    // Ranks the library for a query (the search of the snippet library).
    using Ranker = std::function<QList<SnippetSummary>(const QString &query, const QList<SnippetSummary> &snippets)>;
    // The labels of a body's fill-in fields, in order of first appearance (none: no fields).
    using FieldLabels = std::function<QStringList(const QString &body)>;

    // Ranks with the library's search and reads fields with the template language.
    explicit HUDModel(QObject *parent = nullptr);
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
    const QList<SnippetSummary> &results() const { return m_results; }
    const std::shared_ptr<VariablePrompt> &prompt() const { return m_prompt; }
    HUDMode modeBeforePrompt() const { return m_modeBeforePrompt; }
    int presentationCount() const { return m_presentationCount; }
    const QList<SnippetSummary> &snippets() const { return m_snippets; }
    void setSnippets(QList<SnippetSummary> snippets) { m_snippets = std::move(snippets); }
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

private:
    void setResults(QList<SnippetSummary> results);
    void setPrompt(std::shared_ptr<VariablePrompt> prompt);

    Ranker m_ranker;
    FieldLabels m_fieldLabels;
    HUDMode m_mode = HUDMode::launcher;
    bool m_isPasteAvailable = true;
    QString m_query;
    int m_selectedIndex = 0;
    std::optional<TextSelection> m_scratchpadSelection;
    QList<SnippetSummary> m_results;
    std::shared_ptr<VariablePrompt> m_prompt;
    HUDMode m_modeBeforePrompt = HUDMode::launcher;
    int m_presentationCount = 0;
    QList<SnippetSummary> m_snippets;
    std::optional<quint16> m_commandKey;
};
