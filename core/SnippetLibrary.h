#pragma once

#include "core/StoreError.h"
#include "kit/Clock.h"
#include "kit/Expected.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ModelContext;
class Snippet;
class SnippetFolder;
struct InboxPayload;

// The rules of making and changing snippets and folders that pushes, captures, uses and the
// library window share, over the main context: where a new snippet or folder goes, which folder
// a name means, the "Captured" folder, the lookup by uuid, a recorded use and the one save.
// Every date it writes comes from one clock. Lookups and order numbers cost one indexed query,
// never a walk over the library, so taking in n pushes grows with n.
//
// Observers learn of what lands from the context's own signals, which follow a committed save.
// Main thread only.
class SnippetLibrary
{
public:
    using SaveAction = std::function<Expected<void, StoreError>()>;

    explicit SnippetLibrary(ModelContext &context, const Clock &clock = Clock::system());
    SnippetLibrary(const SnippetLibrary &) = delete;
    SnippetLibrary &operator=(const SnippetLibrary &) = delete;

    ModelContext &context() const { return m_context; }
    const Clock &clock() const { return m_clock; }

    // The one save of the main context; tests replace it to make saving fail. It reports the
    // failure and rolls nothing back: each caller decides what of its change to take back.
    SaveAction saveMainContext;
    Expected<void, StoreError> save() const;

    // The place after every snippet of `folder` (the highest sortIndex there + 1, 0 when it
    // holds none); 0 without a folder.
    Expected<qint64, StoreError> nextSortIndex(const SnippetFolder *folder) const;
    // The place after every folder (the highest folder sortIndex + 1, 1 when there is none).
    Expected<qint64, StoreError> nextFolderSortIndex() const;
    // A new folder of that name, last among the folders, inserted and not yet saved.
    Expected<SnippetFolder *, StoreError> insertFolder(const QString &name) const;

    struct FolderChoice
    {
        SnippetFolder *folder = nullptr;
        // The folder was inserted by this call and is not saved yet.
        bool madeNow = false;
        friend bool operator==(const FolderChoice &, const FolderChoice &) = default;
    };
    // The folder a pushed name means: none for no name or a blank one; otherwise the first folder
    // whose name equals it without regard to case once blanks are trimmed from both ends (the
    // inbox folder too), or a new one of the trimmed name (made now, unsaved).
    Expected<FolderChoice, StoreError> folderNamed(const std::optional<QString> &name) const;

    // The folder that receives captures, found by its flag (never by name). When there is none,
    // "Captured" is made and saved; should that save fail the folder stays inserted, and the
    // next save that succeeds writes it.
    Expected<SnippetFolder *, StoreError> capturedFolder() const;

    // The snippet with that uuid, or null.
    Expected<Snippet *, StoreError> snippetWithId(const QUuid &id) const;

    // One more use and the last use now (the change time stays), then saved. False when no
    // snippet has the id (deleted meanwhile). A failed save leaves the new values unsaved.
    Expected<bool, StoreError> recordUse(const QUuid &id) const;

    // A pushed payload as a snippet: uuid and both dates from the payload, blank-trimmed title
    // (or the title derived from the content) and trigger, the tags parsed, monospaced, "Command
    // Line" as source, last in the folder that the payload names. A payload stored before
    // changes nothing. Saved with `save` when given, else with the main save; when saving fails
    // the snippet and a folder made for it leave the context again. Answers the snippet.
    Expected<Snippet *, StoreError> storePushedSnippet(const InboxPayload &payload, const SaveAction &save = {}) const;

    // A captured text as a snippet, last in the "Captured" folder: the title derived from the
    // text, monospaced, no trigger or tags, the source as given. When saving the snippet fails
    // it leaves the context again (a "Captured" folder saved for it stays).
    Expected<Snippet *, StoreError> storeCapturedSnippet(const QString &text, const std::optional<QString> &sourceName,
        const std::optional<QString> &sourceBundleId) const;

private:
    ModelContext &m_context;
    const Clock &m_clock;
};
