/*
 * Turns pushed payloads, captured text and recorded uses into changes in the model context, then
 * saves them. Both store paths settle the folder first, ask for the next place in it, insert the
 * snippet and save last, so a failed lookup returns before any snippet is inserted. Store errors
 * travel back as the unexpected side of each result, while a null pointer inside a good result
 * means that nothing was found.
 */
#include "core/SnippetLibrary.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetTextHelpers.h"
#include "kit/InboxPayload.h"
#include "kit/Unicode.h"

// Both arguments are kept by reference, so the context and the clock must outlive the library.
SnippetLibrary::SnippetLibrary(ModelContext &context, const Clock &clock)
    : m_context(context)
    , m_clock(clock)
{
}

Expected<void, StoreError> SnippetLibrary::save() const
{
    // The hook is looked at on each call, so it can be set or cleared at any time; calling it
    // while empty would throw.
    return saveMainContext ? saveMainContext() : m_context.save();
}

Expected<qint64, StoreError> SnippetLibrary::nextSortIndex(const SnippetFolder *folder) const
{
    if (!folder)
        return 0;
    const Expected<std::optional<qint64>, StoreError> highest = m_context.highestSortIndex(*folder);
    if (!highest)
        return unexpected(highest.error());
    // The first star opens the Expected, the second the optional inside it: a highest index of 7
    // gives 8, an empty optional gives 0.
    return *highest ? **highest + 1 : 0;
}

Expected<qint64, StoreError> SnippetLibrary::nextFolderSortIndex() const
{
    // Folders are few: reading them all is bounded by the sidebar, not by the library.
    const Expected<QList<SnippetFolder *>, StoreError> folders = m_context.fetch<SnippetFolder>();
    if (!folders)
        return unexpected(folders.error());
    if (folders->isEmpty())
        return 1;
    // Starting from a real folder's index instead of 0 keeps negative indexes right: -5 and -3
    // give -2.
    qint64 highest = folders->first()->sortIndex();
    for (const SnippetFolder *folder : *folders)
        highest = std::max(highest, folder->sortIndex());
    return highest + 1;
}

Expected<SnippetFolder *, StoreError> SnippetLibrary::insertFolder(const QString &name) const
{
    const Expected<qint64, StoreError> sortIndex = nextFolderSortIndex();
    if (!sortIndex)
        return unexpected(sortIndex.error());
    return m_context.insert(SnippetFolder::create(name, *sortIndex, false, m_clock));
}

Expected<SnippetLibrary::FolderChoice, StoreError> SnippetLibrary::folderNamed(const std::optional<QString> &name) const
{
    if (!name)
        return FolderChoice {};
    const QString trimmed = Unicode::trimmedBlank(*name).toString();
    if (trimmed.isEmpty())
        return FolderChoice {};
    const Expected<QList<SnippetFolder *>, StoreError> folders = m_context.fetch<SnippetFolder>();
    if (!folders)
        return unexpected(folders.error());
    for (SnippetFolder *folder : *folders) {
        // When several names differ only in case, the first in fetch order wins.
        if (folder->name().compare(trimmed, Qt::CaseInsensitive) == 0)
            return FolderChoice {folder, false};
    }
    const Expected<SnippetFolder *, StoreError> made = insertFolder(trimmed);
    if (!made)
        return unexpected(made.error());
    // The true flag lets storePushedSnippet() take the folder back if a later step fails.
    return FolderChoice {*made, true};
}

Expected<SnippetFolder *, StoreError> SnippetLibrary::capturedFolder() const
{
    // A folder whose own save failed is still pending in the context and is found here again.
    const Expected<SnippetFolder *, StoreError> found = QuorvelleStore::inboxFolder(m_context);
    if (!found)
        return unexpected(found.error());
    if (*found)
        return *found;
    SnippetFolder *folder = m_context.insert(QuorvelleStore::makeInboxFolder(m_clock));
    const Expected<void, StoreError> saved = save();
    if (!saved)
        return unexpected(saved.error());
    return folder;
}

Expected<Snippet *, StoreError> SnippetLibrary::snippetWithId(const QUuid &id) const
{
    return m_context.fetchByUuid<Snippet>(id);
}

Expected<bool, StoreError> SnippetLibrary::recordUse(const QUuid &id) const
{
    const Expected<Snippet *, StoreError> found = snippetWithId(id);
    if (!found)
        return unexpected(found.error());
    Snippet *snippet = *found;
    if (!snippet)
        return false;
    snippet->setUseCount(snippet->useCount() + 1);
    // Going through epoch milliseconds stores the same instant as UTC, whatever time zone the
    // clock's value carries.
    snippet->setLastUsedAt(QDateTime::fromMSecsSinceEpoch(m_clock.now().toMSecsSinceEpoch(), Qt::UTC));
    const Expected<void, StoreError> saved = save();
    if (!saved)
        return unexpected(saved.error());
    return true;
}

Expected<Snippet *, StoreError> SnippetLibrary::storePushedSnippet(
    const InboxPayload &payload, const SaveAction &save) const
{
    // The id is looked up before the folder, so a repeated delivery cannot create a folder.
    const Expected<Snippet *, StoreError> existing = snippetWithId(payload.id);
    if (!existing)
        return unexpected(existing.error());
    // Delivered before (a file whose deletion failed comes again): nothing to do.
    if (*existing)
        return *existing;

    const Expected<FolderChoice, StoreError> found = folderNamed(payload.folder);
    if (!found)
        return unexpected(found.error());
    const FolderChoice place = *found;
    // Both failure paths below use this. A folder that was found by name stays, since it may hold
    // other snippets.
    const auto dropFolder = [&] {
        if (place.madeNow)
            m_context.remove(place.folder);
    };
    const Expected<qint64, StoreError> sortIndex = nextSortIndex(place.folder);
    if (!sortIndex) {
        dropFolder();
        return unexpected(sortIndex.error());
    }

    // A missing title and a blank one both end up empty here, so both get the derived title.
    QString title = payload.title ? Unicode::trimmedBlank(*payload.title).toString() : QString();
    if (title.isEmpty())
        title = SnippetText::derivedTitle(payload.content);
    const QString trigger = payload.trigger ? Unicode::trimmedBlank(*payload.trigger).toString() : QString();
    // The tags become one comma-separated text for the parser: "a" and "b" go in as "a,b".
    const QStringList tags = SnippetText::parseTagList(payload.tags.join(QLatin1Char(',')));
    std::unique_ptr<Snippet> made = Snippet::create(title, trigger, payload.content, tags, true, *sortIndex,
        place.folder, QStringLiteral("Command Line"), std::nullopt, m_clock);
    // The time of the push, not of the delivery; the payload's id makes a repeated delivery one snippet.
    made->setUuid(payload.id);
    made->setCreatedAt(payload.createdAt);
    made->setUpdatedAt(payload.createdAt);
    // The move empties `made`; from here on the raw pointer serves for the removal and the answer.
    Snippet *snippet = m_context.insert(std::move(made));

    // The parameter hides the member function of the same name, so the fallback needs `this->`; a
    // plain save() would call the empty function and throw.
    const Expected<void, StoreError> saved = save ? save() : this->save();
    if (!saved) {
        // Nothing of the push stays behind: the file waits in the inbox for the next try.
        m_context.remove(snippet);
        // The snippet was created with a pointer to this folder, so the folder goes after it.
        dropFolder();
        return unexpected(saved.error());
    }
    return snippet;
}

Expected<Snippet *, StoreError> SnippetLibrary::storeCapturedSnippet(
    const QString &text, const std::optional<QString> &sourceName, const std::optional<QString> &sourceBundleId) const
{
    // This may already save once for a new folder, so a first capture can save twice.
    const Expected<SnippetFolder *, StoreError> folder = capturedFolder();
    if (!folder)
        return unexpected(folder.error());
    const Expected<qint64, StoreError> sortIndex = nextSortIndex(*folder);
    if (!sortIndex)
        return unexpected(sortIndex.error());
    Snippet *snippet = m_context.insert(Snippet::create(SnippetText::derivedTitle(text), QString(), text, {}, true,
        *sortIndex, *folder, sourceName, sourceBundleId, m_clock));
    const Expected<void, StoreError> saved = save();
    if (!saved) {
        m_context.remove(snippet);
        return unexpected(saved.error());
    }
    return snippet;
}
