#pragma once

#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetSearch.h"
#include "core/WindowRequests.h"
#include "library/LibrarySelection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class AppSettings;
class SnippetLibrary;

// The library window's state, its derived lists and its commands, without any widget: the scope,
// the search, the selection kept by uuid, the folder being renamed, the pending confirmations and
// the one error text. Every command that changes the library ends with the one save of the
// library service; a failed save is shown and nothing is rolled back, so the next save writes it.
//
// The lists follow the library: saves by anyone (pushes and captures too) are heard through the
// context's signals and folded into one refresh on the next turn of the event loop. Commands
// refresh at once. Main thread only.
class LibraryWindowState : public QObject
{
    Q_OBJECT
public:
    enum class ExportFormat { json, markdown };

    // `requests` and `settings` may be null (no shell, as in some tests).
    LibraryWindowState(
        SnippetLibrary &library, WindowRequests *requests, AppSettings *settings, QObject *parent = nullptr);
    ~LibraryWindowState() override;

    // The general clipboard's plain text, or none; the window gives the live one.
    std::function<std::optional<QString>()> readClipboard;

    SnippetLibrary &library() const { return m_library; }
    WindowRequests *requests() const { return m_requests; }

    // --- state
    const std::optional<LibrarySelection> &sidebarSelection() const { return m_sidebarSelection; }
    void setSidebarSelection(const std::optional<LibrarySelection> &selection);
    const std::optional<QUuid> &selectedSnippetId() const { return m_selectedSnippetId; }
    void setSelectedSnippetId(const std::optional<QUuid> &id);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QUuid> &renamingFolderId() const { return m_renamingFolderId; }
    void setRenamingFolderId(const std::optional<QUuid> &id);
    Snippet *snippetPendingDeletion() const { return m_snippetPendingDeletion; }
    void setSnippetPendingDeletion(Snippet *snippet);
    SnippetFolder *folderPendingDeletion() const { return m_folderPendingDeletion; }
    void setFolderPendingDeletion(SnippetFolder *folder);
    // The text of the one "Something went wrong" alert; a newer message replaces an older one.
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    bool isShowingOnboarding() const { return m_isShowingOnboarding; }

    // --- derived
    // Folders by sortIndex, then createdAt.
    const QList<SnippetFolder *> &folders() const { return m_folders; }
    // The whole library's count, whatever the scope and search.
    qsizetype snippetCount() const { return m_allSnippets.size(); }
    // Every tag of the library, distinct as text, in the user's collation.
    const QStringList &allTags() const { return m_allTags; }
    // The scope narrowed and ranked by the search: all and tag scopes by title, a folder scope
    // by its manual order.
    const QList<Snippet *> &visibleSnippets() const { return m_visible; }
    bool isSearching() const;
    // The selected snippet when it is visible, else null.
    Snippet *selectedSnippet() const;
    QString scopeTitle() const;
    SnippetFolder *currentFolder() const;
    bool canReorder() const;
    // Whether "Search all snippets" is offered: the scope is narrower than the whole library.
    bool canSearchAll() const;

    // --- commands
    void saveChanges();
    void createSnippet(const QString &title, const QString &body);
    void createNewSnippet();
    void createSnippetFromClipboard();
    void saveScratchpadSnippet(const QString &title, const QString &text);
    void duplicateSnippet(Snippet *snippet);
    void moveSnippet(Snippet *snippet, SnippetFolder *folder);
    void reorderSnippets(const QList<QUuid> &moved, const std::optional<QUuid> &destination);
    void deleteSnippet(Snippet *snippet);
    void createFolder();
    void deleteFolder(SnippetFolder *folder);
    void clearSearch();
    void searchAll();
    // Writes the library, as the context holds it (unsaved edits included), to `path`.
    void exportLibrary(ExportFormat format, const QString &path);
    static QString exportSuffix(ExportFormat format);
    static QString suggestedExportName(ExportFormat format);

    // --- the window's life and the shell's requests
    // Shown: serves the pending requests and asks for onboarding while it is not done.
    void windowShown();
    // Closed: saves (the editor and the sidebar commit what is typed before).
    void windowClosed();
    bool isWindowShown() const { return m_shown; }
    // The onboarding sheet went away, in any way.
    void onboardingClosed();
    // The save sheet of draft `draftId` went away: the draft is cleared only while it is still
    // the pending one, so a newer draft that replaced the sheet survives the old sheet's close.
    void scratchpadSheetClosed(const QUuid &draftId);

    // Rebuilds the lists from the context now.
    void refresh();

signals:
    // The folder list, a folder's count, the tags or the library count may have changed.
    void sidebarChanged();
    void visibleSnippetsChanged();
    void sidebarSelectionChanged();
    void selectedSnippetIdChanged();
    void searchTextChanged();
    void renamingFolderIdChanged();
    void snippetPendingDeletionChanged();
    void folderPendingDeletionChanged();
    void errorMessageChanged();
    void isShowingOnboardingChanged();
    // The heading: the scope changed, or the shown folder's name is being typed.
    void scopeTitleChanged();

private:
    void scheduleRefresh();
    void dropScopedIndex();
    void recomputeVisible();
    QList<Snippet *> scopedSnippets() const;
    void serveRequests();
    void showFailure(const QString &message);

    SnippetLibrary &m_library;
    QPointer<WindowRequests> m_requests;
    QPointer<AppSettings> m_settings;

    std::optional<LibrarySelection> m_sidebarSelection = LibrarySelection::all();
    std::optional<QUuid> m_selectedSnippetId;
    QString m_searchText;
    std::optional<QUuid> m_renamingFolderId;
    QPointer<Snippet> m_snippetPendingDeletion;
    QPointer<SnippetFolder> m_folderPendingDeletion;
    std::optional<QString> m_errorMessage;
    bool m_isShowingOnboarding = false;
    bool m_shown = false;

    QList<SnippetFolder *> m_folders;
    QList<Snippet *> m_allSnippets;
    QStringList m_allTags;
    QList<Snippet *> m_visible;
    // The scope's list before the search, kept while neither the library nor the scope changes,
    // so a keystroke costs the ranking and not a new sort by title.
    QList<Snippet *> m_scoped;
    // The scope folded for ranking once per scope and library, not per keystroke; each
    // position's snippet (the first of its id, as the ranking answers by id).
    std::optional<SnippetSearch::Index> m_scopedIndex;
    std::vector<Snippet *> m_indexedSnippets;
    // The last ranking over m_scopedIndex: a query that extends it ranks only its matches.
    QString m_rankedQuery;
    std::optional<std::vector<qsizetype>> m_rankedPositions;
    bool m_scopedStale = true;
    // The editor types into the selected snippet: its edits make the summaries stale.
    QList<QMetaObject::Connection> m_selectedEdits;
    bool m_refreshScheduled = false;
};
