#pragma once

#include "core/LibraryExport.h"
#include "core/StoreError.h"

#include "kit/Expected.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

#include <optional>

class ModelContext;

// Why an export file could not be written; the description is the system's own.
struct LibraryExportWriteError
{
    enum class Step { Open, Write, Commit };
    Step step = Step::Open;
    QString description;
};

// The library rendered as a JSON or a Markdown document. One-way: nothing reads an export back
// but the tests.
namespace LibraryExporter {

// Folders by sort index, then by name as a file browser orders them; unfiled snippets by sort
// index, then by title the same way; each folder's snippets by sort index, then by title in
// code-point order (every capital before every small letter).
ExportedLibrary snapshot(const LibrarySnapshot &library, const QDateTime &exportedAt);
// Every folder with its snippets, and every snippet without a folder, as the context holds them
// (pending changes included), in the order above; a failed fetch is handed on. Main thread.
Expected<ExportedLibrary, StoreError> snapshot(ModelContext &context, const QDateTime &exportedAt);

// Pretty-printed, keys sorted, dates in UTC with whole seconds, "sourceAppName" only when there
// is one.
QByteArray jsonData(const ExportedLibrary &library);
// The records read back from the JSON form ("sourceAppName" optional); none when the bytes are
// not such a document.
std::optional<ExportedLibrary> fromJsonData(const QByteArray &bytes);

// The date of the export is shown in the given time zone.
QString markdown(const ExportedLibrary &library, const QTimeZone &timeZone);
QStringList markdownBlock(const ExportedSnippet &snippet);
// Backticks, one more than the longest run in the body and at least three.
QString codeFence(QStringView body);

// Written through a temporary file that replaces the target only once it is complete, so a
// failed write never leaves half a file at the user's chosen place.
Expected<void, LibraryExportWriteError> writeDocument(const QString &path, const QByteArray &document);
// The system's description of the failure, for "The export failed. " + description.
QString message(const LibraryExportWriteError &error);

} // namespace LibraryExporter
