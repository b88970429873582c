/*
 * Turns the snippet library into an ordered export, renders it as JSON or Markdown, reads the JSON
 * back and writes finished bytes to disk. Live objects are first copied into plain LibrarySnapshot
 * values; sorting then drops the sort indexes, so from there on the order is carried by list
 * position alone. Both renderers take that ExportedLibrary and keep its order. Reading is all or
 * nothing: one malformed record yields no library. Writing knows nothing of the format and reports
 * which step failed along with the system's text.
 */
#include "core/LibraryExporter.h"

#include "core/ModelContext.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetTextHelpers.h"
#include "core/TemplateDateFormat.h"

#include "kit/IsoDate.h"
#include "kit/Json.h"
#include "kit/Unicode.h"
#include "kit/Uuids.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace {

// Compares indexes first and asks the before function only when they are equal, so "Z" with index
// 1 precedes "A" with index 2. Items equal in both keep their incoming order, as the sort is
// stable. The before function must be a strict ordering that gives false for equal texts.
template <typename Item, typename Text>
void sortBySortIndex(QList<Item> &items, Text text, const std::function<bool(const QString &, const QString &)> &before)
{
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        if (a.sortIndex != b.sortIndex)
            return a.sortIndex < b.sortIndex;
        return before(text(a), text(b));
    });
}

// Drops the sort index, so the list has to be sorted before it comes here.
QList<ExportedSnippet> fieldsOf(const QList<LibrarySnapshot::Snippet> &snippets)
{
    QList<ExportedSnippet> out;
    out.reserve(snippets.size());
    for (const LibrarySnapshot::Snippet &snippet : snippets)
        out.append(snippet.fields);
    return out;
}

// Titles and folder names on one line: the pieces between line breaks, joined with blanks.
QString flattened(QStringView text)
{
    // A Markdown heading ends with its line, so a title of "a", a line break and "b" has to become
    // "a b", or its second half would land in the text below.
    QStringList pieces;
    for (QStringView line : SnippetText::splitLines(text))
        pieces.append(line.toString());
    return pieces.join(u' ');
}

// Copies a live snippet into values, after which sorting and rendering no longer touch the model
// object.
LibrarySnapshot::Snippet snapshotOf(const Snippet &snippet)
{
    ExportedSnippet fields;
    fields.id = snippet.uuid();
    fields.title = snippet.title();
    fields.trigger = snippet.trigger();
    fields.body = snippet.body();
    fields.tags = snippet.tags();
    fields.isMonospaced = snippet.isMonospaced();
    fields.createdAt = snippet.createdAt();
    fields.updatedAt = snippet.updatedAt();
    fields.sourceAppName = snippet.sourceAppName();
    return {snippet.sortIndex(), std::move(fields)};
}

QJsonValue snippetJson(const ExportedSnippet &snippet)
{
    QJsonObject object {
        {QStringLiteral("body"), snippet.body},
        {QStringLiteral("createdAt"), IsoDate::format(snippet.createdAt)},
        {QStringLiteral("id"), Uuids::toText(snippet.id)},
        {QStringLiteral("isMonospaced"), snippet.isMonospaced},
        {QStringLiteral("tags"), QJsonArray::fromStringList(snippet.tags)},
        {QStringLiteral("title"), snippet.title},
        {QStringLiteral("trigger"), snippet.trigger},
        {QStringLiteral("updatedAt"), IsoDate::format(snippet.updatedAt)},
    };
    // Left out when absent rather than written as null: snippetFrom accepts a missing key but
    // rejects one whose value is not a string.
    if (snippet.sourceAppName)
        object.insert(QStringLiteral("sourceAppName"), *snippet.sourceAppName);
    return object;
}

QJsonArray snippetsJson(const QList<ExportedSnippet> &snippets)
{
    QJsonArray array;
    for (const ExportedSnippet &snippet : snippets)
        array.append(snippetJson(snippet));
    return array;
}

// A missing key reads as an undefined value, so absent, null and wrongly typed entries give none
// alike, while an empty string counts as present.
std::optional<QString> stringIn(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> dateIn(const QJsonObject &object, const QString &key)
{
    const std::optional<QString> text = stringIn(object, key);
    return text ? IsoDate::parse(*text) : std::nullopt;
}

// Looks up the required fields first and tests them together, so the dereferences further down
// have a value to read. Keys it does not know are ignored.
std::optional<ExportedSnippet> snippetFrom(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    ExportedSnippet snippet;
    const auto id = stringIn(object, QStringLiteral("id"));
    const auto uuid = id ? Uuids::fromText(*id) : std::nullopt;
    const auto title = stringIn(object, QStringLiteral("title"));
    const auto trigger = stringIn(object, QStringLiteral("trigger"));
    const auto body = stringIn(object, QStringLiteral("body"));
    const auto createdAt = dateIn(object, QStringLiteral("createdAt"));
    const auto updatedAt = dateIn(object, QStringLiteral("updatedAt"));
    const QJsonValue monospaced = object.value(QStringLiteral("isMonospaced"));
    const QJsonValue tags = object.value(QStringLiteral("tags"));
    if (!uuid || !title || !trigger || !body || !createdAt || !updatedAt || !monospaced.isBool() || !tags.isArray())
        return std::nullopt;
    for (const QJsonValue &tag : tags.toArray()) {
        // A tag of another type rejects the whole snippet instead of being skipped, so a
        // successful read has lost no tags.
        if (!tag.isString())
            return std::nullopt;
        snippet.tags.append(tag.toString());
    }
    // The key is tested apart from its value, because stringIn gives none both for a missing key,
    // which is allowed, and for a wrong type, which is not.
    if (object.contains(QStringLiteral("sourceAppName"))) {
        snippet.sourceAppName = stringIn(object, QStringLiteral("sourceAppName"));
        if (!snippet.sourceAppName)
            return std::nullopt;
    }
    snippet.id = *uuid;
    snippet.title = *title;
    snippet.trigger = *trigger;
    snippet.body = *body;
    snippet.isMonospaced = monospaced.toBool();
    snippet.createdAt = *createdAt;
    snippet.updatedAt = *updatedAt;
    return snippet;
}

// An empty array gives an empty list, whereas a missing or non-array value gives none. The first
// bad snippet ends the reading.
std::optional<QList<ExportedSnippet>> snippetsFrom(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<ExportedSnippet> snippets;
    for (const QJsonValue &element : value.toArray()) {
        std::optional<ExportedSnippet> snippet = snippetFrom(element);
        if (!snippet)
            return std::nullopt;
        snippets.append(std::move(*snippet));
    }
    return snippets;
}

} // namespace

namespace LibraryExporter {

ExportedLibrary snapshot(const LibrarySnapshot &library, const QDateTime &exportedAt)
{
    // Folders and unfiled snippets: the order a file manager shows (case-insensitive, digits by
    // numeric value), through the one collation of sorted lists. Inside a folder, ties go by code
    // points after normalisation, as the export has always written them.
    const auto standardBefore = [](const QString &a, const QString &b) { return Unicode::localeCompare(a, b) < 0; };
    // By code point "Zebra" (Z is 90) comes before "apple" (a is 97), the reverse of the
    // case-insensitive order. Normalising both sides makes "é" compare equal whether it is stored
    // as one code point or as a letter plus a combining mark.
    const auto codePointBefore = [](const QString &a, const QString &b) {
        return Unicode::compareCodePoints(Unicode::nfc(a), Unicode::nfc(b)) < 0;
    };
    const auto nameOf = [](const LibrarySnapshot::Folder &f) -> const QString & { return f.name; };
    const auto titleOf = [](const LibrarySnapshot::Snippet &s) -> const QString & { return s.fields.title; };

    // The caller's library is const, so the sorting works on copies.
    QList<LibrarySnapshot::Folder> folders = library.folders;
    sortBySortIndex(folders, nameOf, standardBefore);
    QList<LibrarySnapshot::Snippet> unfiled = library.unfiled;
    sortBySortIndex(unfiled, titleOf, standardBefore);

    ExportedLibrary exported;
    exported.exportedAt = exportedAt;
    for (LibrarySnapshot::Folder &folder : folders) {
        // Sorts inside the folder copy, which is why the loop takes a mutable reference. It has to
        // happen before fieldsOf discards the indexes.
        sortBySortIndex(folder.snippets, titleOf, codePointBefore);
        exported.folders.append({folder.name, fieldsOf(folder.snippets)});
    }
    exported.unfiled = fieldsOf(unfiled);
    return exported;
}

// Fetches folders and unfiled snippets separately, copies both into plain values and leaves the
// ordering to the other overload. An error from either fetch returns before anything is copied, so
// no partial library comes out.
Expected<ExportedLibrary, StoreError> snapshot(ModelContext &context, const QDateTime &exportedAt)
{
    const auto folders = context.fetch<SnippetFolder>();
    if (!folders)
        return unexpected(folders.error());
    // Snippets in a folder are reached through that folder, so without this filter they would
    // appear a second time among the unfiled ones.
    FetchDescriptor<Snippet> withoutFolder;
    withoutFolder.predicate = [](const Snippet &snippet) { return snippet.folder() == nullptr; };
    const auto unfiled = context.fetch<Snippet>(withoutFolder);
    if (!unfiled)
        return unexpected(unfiled.error());

    LibrarySnapshot library;
    for (const SnippetFolder *folder : *folders) {
        LibrarySnapshot::Folder plain {folder->name(), folder->sortIndex(), {}};
        for (const Snippet *snippet : folder->snippets())
            plain.snippets.append(snapshotOf(*snippet));
        library.folders.append(std::move(plain));
    }
    for (const Snippet *snippet : *unfiled)
        library.unfiled.append(snapshotOf(*snippet));
    return snapshot(library, exportedAt);
}

// Expects a library that is already ordered: the arrays follow the lists as they stand.
QByteArray jsonData(const ExportedLibrary &library)
{
    QJsonArray folders;
    for (const ExportedFolder &folder : library.folders) {
        folders.append(QJsonObject {
            {QStringLiteral("name"), folder.name},
            {QStringLiteral("snippets"), snippetsJson(folder.snippets)},
        });
    }
    const QJsonObject document {
        {QStringLiteral("exportedAt"), IsoDate::format(library.exportedAt)},
        {QStringLiteral("folders"), folders},
        {QStringLiteral("unfiled"), snippetsJson(library.unfiled)},
    };
    return Json::write(document);
}

std::optional<ExportedLibrary> fromJsonData(const QByteArray &bytes)
{
    const std::optional<QJsonValue> document = Json::read(bytes);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject object = document->toObject();
    ExportedLibrary library;
    const std::optional<QDateTime> exportedAt = dateIn(object, QStringLiteral("exportedAt"));
    const QJsonValue folders = object.value(QStringLiteral("folders"));
    std::optional<QList<ExportedSnippet>> unfiled = snippetsFrom(object.value(QStringLiteral("unfiled")));
    if (!exportedAt || !folders.isArray() || !unfiled)
        return std::nullopt;
    for (const QJsonValue &value : folders.toArray()) {
        // For a value of another type toObject gives an empty object, so these lookups simply find
        // nothing and the isObject test can wait for the combined check.
        const QJsonObject folder = value.toObject();
        const std::optional<QString> name = stringIn(folder, QStringLiteral("name"));
        std::optional<QList<ExportedSnippet>> snippets = snippetsFrom(folder.value(QStringLiteral("snippets")));
        if (!value.isObject() || !name || !snippets)
            return std::nullopt;
        library.folders.append({*name, std::move(*snippets)});
    }
    library.exportedAt = *exportedAt;
    library.unfiled = std::move(*unfiled);
    return library;
}

QString codeFence(QStringView body)
{
    // For a body with one run of four backticks and a later single one, run climbs to 4, falls to
    // 0 and reaches 1, while longest stays 4, so the fence gets 5. A body without backticks gives
    // the larger of 3 and 1.
    qsizetype longest = 0;
    qsizetype run = 0;
    for (QStringView character : Unicode::graphemes(body)) {
        run = character == u"`" ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(std::max<qsizetype>(3, longest + 1), u'`');
}

// Returns separate elements because markdown puts a blank line between them. An empty trigger or
// tag list adds no element at all.
QStringList markdownBlock(const ExportedSnippet &snippet)
{
    QStringList elements {QStringLiteral("### ") + flattened(snippet.title)};
    if (!snippet.trigger.isEmpty())
        elements.append(QStringLiteral("Trigger: `") + snippet.trigger + u'`');
    if (!snippet.tags.isEmpty())
        elements.append(QStringLiteral("Tags: ") + snippet.tags.join(QStringLiteral(", ")));
    // The fence is sized for this body, so a sample that itself contains a line of three backticks
    // is wrapped in four and does not end the block early.
    const QString fence = codeFence(snippet.body);
    elements.append(fence + u'\n' + snippet.body + u'\n' + fence);
    return elements;
}

QString markdown(const ExportedLibrary &library, const QTimeZone &timeZone)
{
    QStringList elements {
        QStringLiteral("# Quorvelle library"),
        QStringLiteral("Exported ") + TemplateDateFormat::date(library.exportedAt, timeZone) + u'.',
    };
    for (const ExportedFolder &folder : library.folders) {
        elements.append(QStringLiteral("## ") + flattened(folder.name));
        // An empty folder keeps its heading and says so, whereas an empty unfiled list gets no
        // heading below.
        if (folder.snippets.isEmpty())
            elements.append(QStringLiteral("No snippets."));
        for (const ExportedSnippet &snippet : folder.snippets)
            elements.append(markdownBlock(snippet));
    }
    if (!library.unfiled.isEmpty()) {
        elements.append(QStringLiteral("## Unfiled"));
        for (const ExportedSnippet &snippet : library.unfiled)
            elements.append(markdownBlock(snippet));
    }
    // The blank lines keep headings, text lines and fences apart as Markdown blocks, and the
    // document ends with a single line break.
    return elements.join(QStringLiteral("\n\n")) + u'\n';
}

Expected<void, LibraryExportWriteError> writeDocument(const QString &path, const QByteArray &document)
{
    using Step = LibraryExportWriteError::Step;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return unexpected(LibraryExportWriteError {Step::Open, file.errorString()});
    // A count below the document's size is a failure too. The error text is fetched before
    // cancelWriting, so that it describes the write; cancelling then drops the temporary file and
    // leaves the target as it was.
    if (file.write(document) != document.size()) {
        const QString description = file.errorString();
        file.cancelWriting();
        return unexpected(LibraryExportWriteError {Step::Write, description});
    }
    // The target is replaced at this step and not before. Buffered bytes are flushed here as well,
    // so a full disk may show up only now.
    if (!file.commit())
        return unexpected(LibraryExportWriteError {Step::Commit, file.errorString()});
    return {};
}

QString message(const LibraryExportWriteError &error)
{
    // The fixed sentences below serve only when the system gave no text.
    if (!error.description.isEmpty())
        return error.description;
    switch (error.step) {
    case LibraryExportWriteError::Step::Open:
        return QStringLiteral("The file could not be created.");
    case LibraryExportWriteError::Step::Write:
        return QStringLiteral("The file could not be written.");
    // Commit uses the sentence after the switch, which also gives the function a result on every
    // path.
    case LibraryExportWriteError::Step::Commit:
        break;
    }
    return QStringLiteral("The file could not be saved.");
}

} // namespace LibraryExporter
