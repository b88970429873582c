/*
 * Holds what the library window shows and carries out its commands. Data flows one way: refresh
 * fetches folders and snippets, scopedSnippets picks and sorts those of the chosen scope, and
 * recomputeVisible narrows them by the search text. Commands change the model objects, save, and
 * then call refresh themselves, while changes from elsewhere arrive through the context's signals
 * and are gathered into one later refresh. Failures of commands end in the error message. Requests
 * from outside the window are held until it is shown.
 */
#include "library/LibraryWindowState.h"

#include "core/AppSettings.h"
#include "core/LibraryExporter.h"
#include "core/ModelContext.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/SnippetSearch.h"
#include "core/SnippetTextHelpers.h"
#include "core/WindowRequests.h"
#include "kit/Logging.h"
#include "kit/Unicode.h"
#include "services/SelectionCaptureService.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace {

// The clock's time cut to whole milliseconds, in UTC.
QDateTime nowIn(const Clock &clock)
{
    return QDateTime::fromMSecsSinceEpoch(clock.now().toMSecsSinceEpoch(), Qt::UTC);
}

// Sorts by title in the user's collation; the keys are made once per title, not per comparison.
QList<Snippet *> sortedByTitle(const QList<Snippet *> &snippets)
{
    struct Keyed
    {
        QCollatorSortKey key;
        Snippet *snippet;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(snippets.size());
    for (Snippet *snippet : snippets)
        keyed.push_back({Unicode::localeSortKey(snippet->title()), snippet});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });
    QList<Snippet *> result;
    result.reserve(snippets.size());
    for (const Keyed &entry : keyed)
        result.append(entry.snippet);
    return result;
}

// Orders snippets by their manual place; creation time decides between equal places. A snippet at
// 1 comes before one at 2 even if it is newer.
bool folderOrder(const Snippet *a, const Snippet *b)
{
    if (a->sortIndex() != b->sortIndex())
        return a->sortIndex() < b->sortIndex();
    return a->createdAt() < b->createdAt();
}

} // namespace

// The requests and the settings may be null, and each use checks for that. The closing refresh
// runs at once, so the lists are filled before the window first reads them.
LibraryWindowState::LibraryWindowState(
    SnippetLibrary &library, WindowRequests *requests, AppSettings *settings, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_requests(requests)
    , m_settings(settings)
{
    ModelContext &context = library.context();
    connect(&context, &ModelContext::objectsInserted, this, &LibraryWindowState::scheduleRefresh);
    connect(&context, &ModelContext::objectsUpdated, this, &LibraryWindowState::scheduleRefresh);
    connect(&context, &ModelContext::objectsRemoved, this, &LibraryWindowState::scheduleRefresh);
    if (m_requests) {
        connect(m_requests, &WindowRequests::pendingNewSnippetChanged, this, &LibraryWindowState::serveRequests);
        connect(m_requests, &WindowRequests::isOnboardingRequestedChanged, this, &LibraryWindowState::serveRequests);
    }
    refresh();
}

LibraryWindowState::~LibraryWindowState() = default;

// An unset selection and the scope of all snippets count as different here, though both list the
// same snippets.
void LibraryWindowState::setSidebarSelection(const std::optional<LibrarySelection> &selection)
{
    if (m_sidebarSelection == selection)
        return;
    m_sidebarSelection = selection;
    // Marked before the signals go out, so a handler that triggers a recompute already gets the
    // new scope's list.
    m_scopedStale = true;
    emit sidebarSelectionChanged();
    emit scopeTitleChanged();
    recomputeVisible();
}

// Also moves the edit watch from the old snippet to the new one. An id that can't be looked up is
// kept, but nothing is watched for it.
void LibraryWindowState::setSelectedSnippetId(const std::optional<QUuid> &id)
{
    if (m_selectedSnippetId == id)
        return;
    m_selectedSnippetId = id;
    for (const QMetaObject::Connection &connection : std::as_const(m_selectedEdits))
        disconnect(connection);
    m_selectedEdits.clear();
    if (id) {
        const Expected<Snippet *, StoreError> found = m_library.snippetWithId(*id);
        if (Snippet *selected = found ? *found : nullptr) {
            // The search index is built from summaries taken once. An edit to the selected snippet
            // drops it, so the next recompute indexes the new text; the drop itself leaves the
            // visible list alone.
            for (auto signal :
                {&Snippet::titleChanged, &Snippet::triggerChanged, &Snippet::bodyChanged, &Snippet::tagsChanged}) {
                m_selectedEdits.append(connect(selected, signal, this, [this] { dropScopedIndex(); }));
            }
        }
    }
    emit selectedSnippetIdChanged();
}

void LibraryWindowState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    // Read before the text changes: going from "a" to an empty field must recompute too, to bring
    // the whole scope back.
    const bool wasSearching = isSearching();
    m_searchText = text;
    emit searchTextChanged();
    // Blanks typed into an empty field change nothing that is shown.
    if (wasSearching || isSearching())
        recomputeVisible();
}

void LibraryWindowState::setRenamingFolderId(const std::optional<QUuid> &id)
{
    if (m_renamingFolderId == id)
        return;
    m_renamingFolderId = id;
    emit renamingFolderIdChanged();
}

void LibraryWindowState::setSnippetPendingDeletion(Snippet *snippet)
{
    if (m_snippetPendingDeletion == snippet)
        return;
    m_snippetPendingDeletion = snippet;
    emit snippetPendingDeletionChanged();
}

void LibraryWindowState::setFolderPendingDeletion(SnippetFolder *folder)
{
    if (m_folderPendingDeletion == folder)
        return;
    m_folderPendingDeletion = folder;
    emit folderPendingDeletionChanged();
}

void LibraryWindowState::setErrorMessage(const std::optional<QString> &message)
{
    // A newer message replaces the shown one, also an equal one, so it is shown again.
    m_errorMessage = message;
    emit errorMessageChanged();
}

// Text of blanks alone is no search: two spaces give false, a space and a letter give true.
bool LibraryWindowState::isSearching() const
{
    for (const QChar c : m_searchText) {
        if (!Unicode::isWhiteSpace(c.unicode()))
            return true;
    }
    return false;
}

// Looks only among the visible snippets, so a selected snippet hidden by the search or scope gives
// null while its id stays set. It is found again once it is listed.
Snippet *LibraryWindowState::selectedSnippet() const
{
    if (!m_selectedSnippetId)
        return nullptr;
    for (Snippet *snippet : m_visible) {
        if (snippet->uuid() == *m_selectedSnippetId)
            return snippet;
    }
    return nullptr;
}

QString LibraryWindowState::scopeTitle() const
{
    const LibrarySelection scope = m_sidebarSelection.value_or(LibrarySelection::all());
    switch (scope.kind()) {
    case LibrarySelection::Kind::all:
        return tr("All snippets");
    case LibrarySelection::Kind::tag:
        return QLatin1Char('#') + scope.tagText();
    case LibrarySelection::Kind::folder:
        break;
    }
    // A folder scope whose folder is not in the fetched list falls through to the general word.
    if (const SnippetFolder *folder = currentFolder())
        return folder->name();
    return tr("Folder");
}

// Null for the scopes of all snippets and of a tag, for an unset scope, and for a folder that the
// last refresh did not find.
SnippetFolder *LibraryWindowState::currentFolder() const
{
    if (!m_sidebarSelection || m_sidebarSelection->kind() != LibrarySelection::Kind::folder)
        return nullptr;
    for (SnippetFolder *folder : m_folders) {
        if (folder->uuid() == m_sidebarSelection->folderId())
            return folder;
    }
    return nullptr;
}

// Reordering numbers the visible list from 0, so that list must be one whole folder in its manual
// order, not a ranked part of it.
bool LibraryWindowState::canReorder() const
{
    return currentFolder() && !isSearching();
}

// An unset scope already means all snippets, so there is nothing wider to search.
bool LibraryWindowState::canSearchAll() const
{
    return m_sidebarSelection && m_sidebarSelection->kind() != LibrarySelection::Kind::all;
}

void LibraryWindowState::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    // A drain of many pushes saves many times in one turn; the lists are rebuilt once after it.
    QTimer::singleShot(0, this, [this] {
        // A direct refresh in the meantime clears the flag, and this call then has nothing left to
        // do.
        if (m_refreshScheduled)
            refresh();
    });
}

// Replaces the folders, snippets and tags together and then rebuilds what is derived from them.
void LibraryWindowState::refresh()
{
    m_refreshScheduled = false;
    ModelContext &context = m_library.context();
    FetchDescriptor<SnippetFolder> byOrder;
    byOrder.sortBy = [](const SnippetFolder &a, const SnippetFolder &b) {
        if (a.sortIndex() != b.sortIndex())
            return a.sortIndex() < b.sortIndex();
        return a.createdAt() < b.createdAt();
    };
    const Expected<QList<SnippetFolder *>, StoreError> folders = context.fetch(byOrder);
    const Expected<QList<Snippet *>, StoreError> snippets = context.fetch<Snippet>();
    // Both results are checked before any member changes, so a failed read leaves the previous
    // lists standing as a matching set.
    if (!folders || !snippets) {
        const StoreError error = folders ? snippets.error() : folders.error();
        qCWarning(lcLibrary).noquote() << "Could not read the library:" << error.localizedDescription();
        return;
    }
    // A folder that stays in the library would otherwise gain one more connection with each
    // refresh and announce one rename several times.
    for (SnippetFolder *folder : m_folders)
        disconnect(folder, &SnippetFolder::nameChanged, this, nullptr);
    m_folders = *folders;
    for (SnippetFolder *folder : m_folders) {
        connect(folder, &SnippetFolder::nameChanged, this, [this, folder] {
            if (currentFolder() == folder)
                emit scopeTitleChanged();
        });
    }
    m_allSnippets = *snippets;

    QSet<QString> seen;
    QStringList tags;
    for (const Snippet *snippet : std::as_const(m_allSnippets)) {
        for (const QString &tag : snippet->tags()) {
            // Tags are compared in composed form: an "é" stored as one character and one stored as
            // "e" plus an accent make a single entry, shown in the spelling met first.
            const QString key = Unicode::nfc(tag);
            if (!seen.contains(key)) {
                seen.insert(key);
                tags.append(tag);
            }
        }
    }
    std::sort(
        tags.begin(), tags.end(), [](const QString &a, const QString &b) { return Unicode::localeCompare(a, b) < 0; });
    m_allTags = tags;
    // Set ahead of the signals, so that a handler changing the scope or the search does not work
    // on the old scoped list.
    m_scopedStale = true;
    emit sidebarChanged();
    emit scopeTitleChanged();
    recomputeVisible();
}

// Scopes of all snippets and of a tag are sorted by title, a folder by its manual order. An unset
// scope is read as all.
QList<Snippet *> LibraryWindowState::scopedSnippets() const
{
    const LibrarySelection scope = m_sidebarSelection.value_or(LibrarySelection::all());
    QList<Snippet *> scoped;
    switch (scope.kind()) {
    case LibrarySelection::Kind::all:
        scoped = sortedByTitle(m_allSnippets);
        break;
    case LibrarySelection::Kind::tag: {
        // Composed form on both sides, as in refresh, so a sidebar tag also finds the snippets
        // that spell it the other way.
        const QString wanted = Unicode::nfc(scope.tagText());
        QList<Snippet *> tagged;
        for (Snippet *snippet : std::as_const(m_allSnippets)) {
            const QStringList tags = snippet->tags();
            if (std::any_of(tags.begin(), tags.end(), [&](const QString &tag) { return Unicode::nfc(tag) == wanted; }))
                tagged.append(snippet);
        }
        scoped = sortedByTitle(tagged);
        break;
    }
    case LibrarySelection::Kind::folder:
        for (Snippet *snippet : std::as_const(m_allSnippets)) {
            if (snippet->folder() && snippet->folder()->uuid() == scope.folderId())
                scoped.append(snippet);
        }
        // Stable, so snippets equal in place and creation time keep the order they were fetched
        // in.
        std::stable_sort(scoped.begin(), scoped.end(), folderOrder);
        break;
    }

    return scoped;
}

// These three go together: ranked positions are numbers into the indexed snippets, which run
// parallel to the index. Keeping one of them past the others would point at the wrong snippets.
void LibraryWindowState::dropScopedIndex()
{
    m_scopedIndex.reset();
    m_indexedSnippets.clear();
    m_rankedPositions.reset();
}

// Works in two stages. The scoped list is rebuilt only when marked stale, while the search runs on
// each call that has a search text. The signal goes out even if the resulting list is the same.
void LibraryWindowState::recomputeVisible()
{
    if (m_scopedStale) {
        m_scoped = scopedSnippets();
        dropScopedIndex();
        m_scopedStale = false;
    }

    if (!isSearching()) {
        m_visible = m_scoped;
        // Only the last ranking is dropped. The index stays, so a new search in the same scope
        // need not build it again.
        m_rankedPositions.reset();
    } else {
        // Built at the first search after a drop, so a scope that is never searched costs no
        // summaries.
        if (!m_scopedIndex) {
            QList<SnippetSummary> summaries;
            summaries.reserve(m_scoped.size());
            QHash<QUuid, Snippet *> byId;
            byId.reserve(m_scoped.size());
            for (Snippet *snippet : std::as_const(m_scoped)) {
                // The first snippet with an id wins, since value() returns the stored one if there
                // is one. For the ids A, B, A the indexed list becomes first A, B, first A, still
                // one entry for each summary.
                byId.insert(snippet->uuid(), byId.value(snippet->uuid(), snippet));
                summaries.append(snippet->summary());
            }
            m_scopedIndex.emplace(summaries);
            m_indexedSnippets.reserve(size_t(m_scoped.size()));
            for (const Snippet *snippet : std::as_const(m_scoped))
                m_indexedSnippets.push_back(byId.value(snippet->uuid()));
        }
        // When the new text narrows the last one, only the snippets already found need ranking
        // again. Otherwise the pointer is null and the whole index is ranked.
        const std::vector<qsizetype> *within
            = m_rankedPositions && SnippetSearch::Index::narrows(m_searchText, m_rankedQuery) ? &*m_rankedPositions
                                                                                              : nullptr;
        // The pointer above leads into m_rankedPositions, so the new result is kept apart and
        // moved in only after the ranking is done. Without a result the visible list is empty and
        // the next search starts from the whole index.
        std::optional<std::vector<qsizetype>> positions = m_scopedIndex->rank(m_searchText, within);
        QList<Snippet *> ranked;
        if (positions) {
            ranked.reserve(qsizetype(positions->size()));
            for (const qsizetype position : *positions)
                ranked.append(m_indexedSnippets[size_t(position)]);
        }
        m_visible = ranked;
        // The text and the positions are stored as a pair; narrowing is judged against the text
        // that gave those positions.
        m_rankedQuery = m_searchText;
        m_rankedPositions = std::move(positions);
    }
    emit visibleSnippetsChanged();
}

void LibraryWindowState::showFailure(const QString &message)
{
    setErrorMessage(message);
}

// A failure is logged and shown but not returned, so callers carry on with their refresh either
// way. Nothing is rolled back here.
void LibraryWindowState::saveChanges()
{
    const Expected<void, StoreError> saved = m_library.save();
    if (saved)
        return;
    const QString description = saved.error().localizedDescription();
    qCWarning(lcLibrary).noquote() << "Could not save the library:" << description;
    showFailure(tr("Your last change could not be saved. %1").arg(description));
}

void LibraryWindowState::createSnippet(const QString &title, const QString &body)
{
    // Null outside a folder scope; the snippet is then made without a folder.
    SnippetFolder *folder = currentFolder();
    // Fetched before anything is made, so a failure here leaves the library unchanged.
    const Expected<qint64, StoreError> sortIndex = m_library.nextSortIndex(folder);
    if (!sortIndex) {
        showFailure(tr("Your last change could not be saved. %1").arg(sortIndex.error().localizedDescription()));
        return;
    }
    std::unique_ptr<Snippet> made = Snippet::create(
        title, QString(), body, {}, true, *sortIndex, folder, std::nullopt, std::nullopt, m_library.clock());
    // Without the tag the new snippet would not belong to the scope on screen and would not be
    // listed.
    if (m_sidebarSelection && m_sidebarSelection->kind() == LibrarySelection::Kind::tag)
        made->setTags({m_sidebarSelection->tagText()});
    Snippet *snippet = m_library.context().insert(std::move(made));
    // A search still open could hide the new snippet.
    setSearchText(QString());
    setSelectedSnippetId(snippet->uuid());
    saveChanges();
    // Run now and not left to the timer, so the new snippet is in the visible list, and
    // selectedSnippet() can find it, when this returns.
    refresh();
}

void LibraryWindowState::createNewSnippet()
{
    createSnippet(tr("New Snippet"), QString());
}

void LibraryWindowState::createSnippetFromClipboard()
{
    // Without a clipboard reader this is handled like a clipboard without text.
    const std::optional<QString> text
        = SelectionCaptureService::usableText(readClipboard ? readClipboard() : std::optional<QString>());
    if (!text) {
        showFailure(tr("The clipboard has no text to capture."));
        return;
    }
    createSnippet(Snippet::derivedTitle(*text), *text);
}

void LibraryWindowState::saveScratchpadSnippet(const QString &title, const QString &text)
{
    // Cleared first, so a later scratchpadSheetClosed for this draft finds nothing pending.
    if (m_requests)
        m_requests->setPendingScratchpadSnippet(std::nullopt);
    createSnippet(title, text);
}

void LibraryWindowState::duplicateSnippet(Snippet *source)
{
    if (!source || source->isDeleted())
        return;
    SnippetFolder *folder = source->folder();
    const Expected<qint64, StoreError> sortIndex = m_library.nextSortIndex(folder);
    if (!sortIndex) {
        showFailure(tr("Your last change could not be saved. %1").arg(sortIndex.error().localizedDescription()));
        return;
    }
    // A snippet titled "Greeting" gives "Greeting Copy" in the same folder, with the same body,
    // tags and monospaced setting but a sort index of its own. The search text stays, unlike in
    // createSnippet.
    Snippet *copy = m_library.context().insert(
        Snippet::create(source->title() + QStringLiteral(" Copy"), QString(), source->body(), source->tags(),
            source->isMonospaced(), *sortIndex, folder, std::nullopt, std::nullopt, m_library.clock()));
    setSelectedSnippetId(copy->uuid());
    saveChanges();
    refresh();
}

// A null folder takes the snippet out of its folder. A failed sort index returns before the
// snippet is touched.
void LibraryWindowState::moveSnippet(Snippet *snippet, SnippetFolder *folder)
{
    if (!snippet || snippet->isDeleted())
        return;
    // Taken while the snippet is still in its old folder: the target's last place plus one.
    const Expected<qint64, StoreError> sortIndex = m_library.nextSortIndex(folder);
    if (!sortIndex) {
        showFailure(tr("Your last change could not be saved. %1").arg(sortIndex.error().localizedDescription()));
        return;
    }
    snippet->setSortIndex(*sortIndex);
    snippet->setFolder(folder);
    snippet->setUpdatedAt(nowIn(m_library.clock()));
    saveChanges();
    refresh();
}

void LibraryWindowState::reorderSnippets(const QList<QUuid> &moved, const std::optional<QUuid> &destination)
{
    if (!canReorder())
        return;
    QList<QUuid> ids;
    QHash<QUuid, Snippet *> byId;
    ids.reserve(m_visible.size());
    for (Snippet *snippet : std::as_const(m_visible)) {
        ids.append(snippet->uuid());
        // The first snippet with an id is kept, as in the search index.
        if (!byId.contains(snippet->uuid()))
            byId.insert(snippet->uuid(), snippet);
    }
    const QList<QUuid> order = SnippetText::reorderIDs(ids, moved, destination);
    // Places are numbered afresh from 0: if the new order is C, A, B, they get 0, 1 and 2 whatever
    // they had before. An id without a snippet is skipped but uses up its number.
    for (qsizetype position = 0; position < order.size(); ++position) {
        if (Snippet *snippet = byId.value(order[position]))
            snippet->setSortIndex(position);
    }
    saveChanges();
    refresh();
}

void LibraryWindowState::deleteSnippet(Snippet *snippet)
{
    if (!snippet || snippet->isDeleted())
        return;
    // Deselecting comes before the removal, while the snippet can still be asked for its id, and
    // also ends the watch on its edits.
    if (m_selectedSnippetId == snippet->uuid())
        setSelectedSnippetId(std::nullopt);
    m_library.context().remove(snippet);
    saveChanges();
    refresh();
}

void LibraryWindowState::createFolder()
{
    const Expected<SnippetFolder *, StoreError> made = m_library.insertFolder(tr("New Folder"));
    if (!made) {
        showFailure(tr("Your last change could not be saved. %1").arg(made.error().localizedDescription()));
        return;
    }
    SnippetFolder *folder = *made;
    saveChanges();
    // The folder must be in the fetched list before it is chosen and renamed: currentFolder()
    // searches that list, and the sidebar needs a row to open the name field on.
    refresh();
    setSidebarSelection(LibrarySelection::folder(folder->uuid()));
    setRenamingFolderId(folder->uuid());
}

void LibraryWindowState::deleteFolder(SnippetFolder *folder)
{
    if (!folder || folder->isDeleted())
        return;
    // The scope and a running rename let go of the folder before it is removed, so neither is left
    // naming a folder that is gone.
    if (const SnippetFolder *current = currentFolder(); current && current->uuid() == folder->uuid())
        setSidebarSelection(LibrarySelection::all());
    if (m_renamingFolderId == folder->uuid())
        setRenamingFolderId(std::nullopt);
    m_library.context().remove(folder);
    saveChanges();
    refresh();
}

void LibraryWindowState::clearSearch()
{
    setSearchText(QString());
}

void LibraryWindowState::searchAll()
{
    setSidebarSelection(LibrarySelection::all());
}

QString LibraryWindowState::exportSuffix(ExportFormat format)
{
    return format == ExportFormat::json ? QStringLiteral("json") : QStringLiteral("md");
}

QString LibraryWindowState::suggestedExportName(ExportFormat format)
{
    return QStringLiteral("Quorvelle Library.") + exportSuffix(format);
}

// An empty path ends the export without a message. The whole document is built in memory before
// the file is written, so a failed snapshot never reaches the path.
void LibraryWindowState::exportLibrary(ExportFormat format, const QString &path)
{
    if (path.isEmpty())
        return;
    // The failure is the user's to see and act on; nothing of it is logged.
    const Expected<ExportedLibrary, StoreError> library
        = LibraryExporter::snapshot(m_library.context(), nowIn(m_library.clock()));
    if (!library) {
        showFailure(tr("The export failed. %1").arg(library.error().localizedDescription()));
        return;
    }
    // Only the Markdown form is given the system's time zone.
    const QByteArray document = format == ExportFormat::json
        ? LibraryExporter::jsonData(*library)
        : LibraryExporter::markdown(*library, QTimeZone::systemTimeZone()).toUtf8();
    const Expected<void, LibraryExportWriteError> written = LibraryExporter::writeDocument(path, document);
    if (!written)
        showFailure(tr("The export failed. %1").arg(LibraryExporter::message(written.error())));
}

// The flag is set first because serveRequests does nothing without it. If onboarding opens here, a
// waiting request for it is used up below without a second signal.
void LibraryWindowState::windowShown()
{
    m_shown = true;
    if (m_settings && !m_settings->hasCompletedOnboarding() && !m_isShowingOnboarding) {
        m_isShowingOnboarding = true;
        emit isShowingOnboardingChanged();
    }
    serveRequests();
}

// From here on requests wait again; edits not yet saved are saved now.
void LibraryWindowState::windowClosed()
{
    m_shown = false;
    saveChanges();
}

void LibraryWindowState::serveRequests()
{
    // A request made while the window is closed waits for the window to show.
    if (!m_shown || !m_requests)
        return;
    if (m_requests->isOnboardingRequested()) {
        // Each request is cleared before it is acted on. Clearing may signal a change and enter
        // this method again, and that inner call must find the request gone, or it would be served
        // twice.
        m_requests->setOnboardingRequested(false);
        if (!m_isShowingOnboarding) {
            m_isShowingOnboarding = true;
            emit isShowingOnboardingChanged();
        }
    }
    if (m_requests->pendingNewSnippet()) {
        m_requests->setPendingNewSnippet(false);
        createNewSnippet();
    }
}

// Completion is recorded even if onboarding was not marked as showing, so windowShown does not
// open it again.
void LibraryWindowState::onboardingClosed()
{
    if (m_isShowingOnboarding) {
        m_isShowingOnboarding = false;
        emit isShowingOnboardingChanged();
    }
    if (m_settings)
        m_settings->setHasCompletedOnboarding(true);
}

void LibraryWindowState::scratchpadSheetClosed(const QUuid &draftId)
{
    if (!m_requests)
        return;
    const std::optional<ScratchpadSnippetDraft> &pending = m_requests->pendingScratchpadSnippet();
    // The ids must match: a newer draft that has taken the closed one's place stays pending.
    if (pending && pending->id == draftId)
        m_requests->setPendingScratchpadSnippet(std::nullopt);
}
