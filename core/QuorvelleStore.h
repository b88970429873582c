#pragma once

#include "core/ModelContainer.h"
#include "core/StoreError.h"
#include "kit/Clock.h"
#include "kit/Expected.h"

#include <memory>

class ModelContext;
class ScratchpadNote;
class SnippetFolder;

// Opening the library, finding its "Captured" folder, first-run seeding and the scratchpad note.
// Main thread only.
namespace QuorvelleStore {

// "Quorvelle.store" in AppIdentity::applicationSupportDirectory().
QString storeFile();

// The current schema, QuorvelleSchemaV2.
const SchemaVersion &schema();

// In memory (a test run: empty every time, shared with nothing) or the store file.
Expected<std::unique_ptr<ModelContainer>, StoreError> makeContainer(bool inMemory);
// Creates the folder (0700) and a missing store file (0600, before SQLite sees it, so the WAL
// side files take the same mode), then opens it, migrating a version-1 library. A file that is
// not a library of ours, or one from a newer version, fails and is left as it was.
Expected<std::unique_ptr<ModelContainer>, StoreError> makeContainer(const QString &storeFile);

// The folder that receives captures, or null when there is none.
Expected<SnippetFolder *, StoreError> inboxFolder(ModelContext &context);
// A new "Captured" folder: first among the folders, the inbox flag set. Not inserted anywhere.
std::unique_ptr<SnippetFolder> makeInboxFolder(const Clock &clock = Clock::system());
// Fills a library that has no inbox folder with "Captured" and the four samples, then saves.
// A failed save leaves the inserts pending in the context.
Expected<void, StoreError> seedIfNeeded(ModelContext &context, const Clock &clock = Clock::system());
// The stored note (the first one when there are several), or a new empty one, inserted and
// saved. A failed save leaves it inserted.
Expected<ScratchpadNote *, StoreError> scratchpadNote(ModelContext &context, const Clock &clock = Clock::system());

} // namespace QuorvelleStore
