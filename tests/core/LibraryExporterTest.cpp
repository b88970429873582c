/*
 * Checks the export of a snippet library to Markdown and JSON, from taking the snapshot to writing
 * the file. Helpers build a LibrarySnapshot with sort indexes in it, `LibraryExporter::snapshot`
 * turns that into an ordered ExportedLibrary, and the document functions render the result.
 * Markdown is compared byte for byte with golden files, while JSON is parsed again and compared
 * field by field. The last test starts from a real store instead, and its seeded contents must
 * give the same golden file as the library built by hand here. Fixed UTC times keep the expected
 * bytes independent of the clock and the machine's zone.
 */
#include "core/LibraryExporter.h"

#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"

#include "SampleSnippets.h"

#include "kit/Json.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScopedLocale.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// All test dates fall in March 2026, so a call gives just the day and the time.
QDateTime utc(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), QTimeZone::utc());
}

// The bytes of a golden file, which the UTF-8 form of a document must equal exactly.
QByteArray golden(const QString &name)
{
    // The tests need QUORVELLE_SOURCE_DIR to point at the source tree; when it is unset the path
    // starts at /tests and the file is not found.
    QFile file(qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/core/golden/") + name);
    // Returns a text naming the file instead of nothing, so the failed comparison shows which file
    // is missing and an empty document cannot match by accident.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing golden file " + name.toUtf8() + ">";
    return file.readAll();
}

// Everything that must be unique derives from n: for 7 the id ends in 07, the creation time is 1
// March 09:07:00 and the update time 2 March 10:07:30. Because n is also a minute, it has to stay
// between 0 and 59.
ExportedSnippet exported(
    int n, QString title, QString body = QStringLiteral("x"), QString trigger = {}, QStringList tags = {})
{
    ExportedSnippet s;
    s.id = QUuid(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964%1").arg(n, 2, 10, QLatin1Char('0')));
    s.title = std::move(title);
    s.trigger = std::move(trigger);
    s.body = std::move(body);
    s.tags = std::move(tags);
    s.createdAt = utc(1, 9, n);
    s.updatedAt = utc(2, 10, n, 30);
    return s;
}

// The sort index sits beside the exported fields, not among them: it decides the order in the
// snapshot and is not part of the exported snippet.
LibrarySnapshot::Snippet at(qint64 sortIndex, ExportedSnippet fields)
{
    return {sortIndex, std::move(fields)};
}

// The first-run library: the empty "Captured" folder and the four samples, unfiled, with sort
// indexes 0 to 3 (fetched here in another order, which the snapshot puts right).
LibrarySnapshot firstRunLibrary()
{
    const QList<SnippetSummary> samples = SampleSnippets::summaries();
    LibrarySnapshot library;
    library.folders.append({QStringLiteral("Captured"), 0, {}});
    // i is the sample number, the sort index and the n of `exported` at once, so after sorting,
    // position 0 holds sample 0 with an id ending in 00.
    for (int i : {2, 0, 3, 1}) {
        const SnippetSummary &s = samples[i];
        ExportedSnippet fields = exported(i, s.title, s.body, s.trigger, s.tags);
        fields.isMonospaced = i == 0 || i == 2;
        library.unfiled.append(at(i, fields));
    }
    return library;
}

// Reduces a list to its titles, so that the ordering tests compare sequence and nothing else.
std::vector<QString> titles(const QList<ExportedSnippet> &snippets)
{
    std::vector<QString> out;
    for (const ExportedSnippet &s : snippets)
        out.push_back(s.title);
    return out;
}

} // namespace

TEST(LibraryExporter, FirstRunLibraryMatchesTheGoldenMarkdown)
{
    const ExportedLibrary library = LibraryExporter::snapshot(firstRunLibrary(), utc(5, 13, 7, 9));
    EXPECT_EQ(LibraryExporter::markdown(library, QTimeZone::utc()).toUtf8(), golden("first-run-library.md"));

    ASSERT_EQ(library.unfiled.size(), 4);
    // The block is a list of pieces: heading, trigger, tags and fenced body, four for this snippet
    // because it has all of them.
    EXPECT_EQ(LibraryExporter::markdownBlock(library.unfiled[0]),
        (QStringList {
            "### Docker: list containers", "Trigger: `/docker`", "Tags: docker, cli", "```\ndocker ps\n```"}));
}

TEST(LibraryExporter, EdgeCasesMatchTheGoldenMarkdown)
{
    LibrarySnapshot library;
    // Markdown and HTML characters in a title and body, and a backtick inside the trigger, which
    // itself is shown between backticks.
    ExportedSnippet marked = exported(7, "*Bold* _md_ # not escaped", "<b>as written</b>", "/a`b", {"x", "y z"});
    library.folders.append({"Empty folder", 1, {}});
    // Added second but with sort index 0 against 1, so this folder comes first in the export. Its
    // name and titles 5 and 6 contain line breaks, and title 6 consists of nothing else, although
    // a Markdown heading has to fit on one line.
    library.folders.append({"Edge\r\ncases\n", 0,
        {
            at(1, exported(1, "Plain", "just text")),
            at(2, exported(2, "Empty body", "")),
            at(3, exported(3, "Three ticks", "```\ncode\n```")),
            at(4, exported(4, "Five ticks", "a ````` b")),
            at(5, exported(5, "Two\nlines\r\nhere", "x")),
            at(6, exported(6, "\n\r\n\u2028", "y")),
            at(7, marked),
            at(8, exported(8, "Cafe\u0301 \u6771\u4eac \U0001F44D\U0001F3FD", "e\u0301\n")),
        }});
    const ExportedLibrary exportedLibrary = LibraryExporter::snapshot(library, utc(5, 23, 30));
    // The date is shown in the zone passed in: 23:30 UTC is already the next day one hour ahead.
    EXPECT_EQ(LibraryExporter::markdown(exportedLibrary, QTimeZone(3600)).toUtf8(), golden("edge-cases.md"));
    // The snippet "Plain" has neither trigger nor tags, so those pieces are left out and the
    // heading and the body remain.
    EXPECT_EQ(LibraryExporter::markdownBlock(exportedLibrary.folders[0].snippets[0]).size(), 2);
}

TEST(LibraryExporter, EmptyLibrary)
{
    const ExportedLibrary library = LibraryExporter::snapshot({}, utc(5, 13, 7, 9));
    EXPECT_EQ(LibraryExporter::markdown(library, QTimeZone::utc()), "# Quorvelle library\n\nExported 2026-03-05.\n");

    const std::optional<QJsonValue> json = Json::read(LibraryExporter::jsonData(library));
    ASSERT_TRUE(json && json->isObject());
    const QJsonObject object = json->toObject();
    // Both lists must be present even when empty. The array checks below could not show that,
    // since `toArray` on a missing value also gives an empty array.
    EXPECT_EQ(object.keys(), (QStringList {"exportedAt", "folders", "unfiled"}));
    EXPECT_EQ(object.value("exportedAt").toString(), "2026-03-05T13:07:09Z");
    EXPECT_EQ(object.value("folders").toArray(), QJsonArray());
    EXPECT_EQ(object.value("unfiled").toArray(), QJsonArray());
}

TEST(LibraryExporter, CodeFenceOutgrowsTheLongestRunOfBackticks)
{
    // The length is one more than the longest unbroken run, and at least 3. In "x ````` y ``" the
    // longest run is 5, so the fence has 6 ticks; the two further ticks do not add to it. Runs of
    // 1 and 2 still give 3.
    const std::pair<QString, int> rows[] = {
        {"", 3},
        {"no ticks", 3},
        {"`a` ``b``", 3},
        {"```", 4},
        {"x ````` y ``", 6},
        {"``````````", 11},
    };
    for (const auto &[body, length] : rows)
        EXPECT_EQ(LibraryExporter::codeFence(body), QString(length, u'`')) << body.toStdString();
}

// Folders and unfiled snippets go by the one collation, whatever the locale (the C locale of a
// service included): case ignored, digits by numeric value. Inside a folder ties go by code points.
TEST(LibraryExporter, OrdersFoldersAndSnippets)
{
    LibrarySnapshot library;
    // Listed out of order on purpose. The sort index is compared first, so "zeta" with -1 precedes
    // both folders with 0, and the name decides between equal indexes.
    library.folders = {
        {"Folder 10", 0, {at(0, exported(1, "apple")), at(0, exported(2, "Banana"))}},
        {"zeta", -1, {at(2, exported(3, "second")), at(1, exported(4, "first"))}},
        {"Folder 2", 0, {at(0, exported(8, "item 9")), at(0, exported(9, "Item 10"))}},
    };
    library.unfiled = {at(0, exported(5, "Banana")), at(0, exported(6, "apple")), at(-5, exported(7, "zzz"))};
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        ScopedLocale pinned(locale);
        SCOPED_TRACE(locale.name().toStdString());
        const ExportedLibrary result = LibraryExporter::snapshot(library, utc(5, 13, 7, 9));

        ASSERT_EQ(result.folders.size(), 3);
        EXPECT_EQ(result.folders[0].name, "zeta");
        EXPECT_EQ(result.folders[1].name, "Folder 2"); // digits by numeric value
        EXPECT_EQ(result.folders[2].name, "Folder 10");
        EXPECT_EQ(titles(result.folders[0].snippets), (std::vector<QString> {"first", "second"}));
        // Every capital before every small letter, digits as characters.
        EXPECT_EQ(titles(result.folders[1].snippets), (std::vector<QString> {"Item 10", "item 9"}));
        // The same two titles come out the other way round below: code points put "B" before "a"
        // inside a folder, while the collation for unfiled snippets ignores case.
        EXPECT_EQ(titles(result.folders[2].snippets), (std::vector<QString> {"Banana", "apple"}));
        EXPECT_EQ(titles(result.unfiled), (std::vector<QString> {"zzz", "apple", "Banana"}));
    }
}

// The JSON document read back with the strict reader, field by field.
TEST(LibraryExporter, JsonReadsBackFieldByField)
{
    LibrarySnapshot snapshot = firstRunLibrary();
    // The body holds a line break, quotes, a backslash, a slash and a tab, which JSON may or must
    // escape, and the title has characters of two, three and four UTF-8 bytes.
    ExportedSnippet captured = exported(9, "Caf\u00e9 \u6771\u4eac \U0001F44D", "line\n\"quoted\" \\ /path\ttab");
    captured.sourceAppName = "Text Editor";
    captured.tags = {"a/b", "\u00fc"};
    snapshot.folders[0].snippets.append(at(0, captured));
    const ExportedLibrary library = LibraryExporter::snapshot(snapshot, utc(5, 23, 30));
    const QByteArray bytes = LibraryExporter::jsonData(library);

    QString error;
    const std::optional<QJsonValue> json = Json::read(bytes, &error);
    ASSERT_TRUE(json && json->isObject()) << error.toStdString();
    const QJsonObject root = json->toObject();
    EXPECT_EQ(root.value("exportedAt").toString(), "2026-03-05T23:30:00Z");

    const auto check = [](const QJsonValue &value, const ExportedSnippet &expected) {
        // A failed ASSERT leaves just this lambda, so the remaining snippets are still checked.
        ASSERT_TRUE(value.isObject());
        const QJsonObject o = value.toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Inserting at
        // 4 puts "sourceAppName" between "isMonospaced" and "tags"; without a source application
        // the key must be absent, not null.
        QStringList keys = {"body", "createdAt", "id", "isMonospaced", "tags", "title", "trigger", "updatedAt"};
        if (expected.sourceAppName)
            keys.insert(4, "sourceAppName");
        EXPECT_EQ(o.keys(), keys);
        EXPECT_EQ(o.value("body").toString(), expected.body);
        const auto isoText = [](const QDateTime &d) { return d.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "Z"; };
        EXPECT_EQ(o.value("createdAt").toString(), isoText(expected.createdAt));
        EXPECT_EQ(o.value("updatedAt").toString(), isoText(expected.updatedAt));
        // Ids are written in upper case without braces, whereas QUuid gives lower case by default.
        EXPECT_EQ(o.value("id").toString(), expected.id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(o.value("isMonospaced"), QJsonValue(expected.isMonospaced));
        EXPECT_EQ(o.value("tags").toArray(), QJsonArray::fromStringList(expected.tags));
        EXPECT_EQ(o.value("title").toString(), expected.title);
        EXPECT_EQ(o.value("trigger").toString(), expected.trigger);
        if (expected.sourceAppName) {
            EXPECT_EQ(o.value("sourceAppName").toString(), *expected.sourceAppName);
        }
    };
    const QJsonArray folders = root.value("folders").toArray();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0].toObject().keys(), (QStringList {"name", "snippets"}));
    EXPECT_EQ(folders[0].toObject().value("name").toString(), "Captured");
    const QJsonArray capturedJson = folders[0].toObject().value("snippets").toArray();
    ASSERT_EQ(capturedJson.size(), 1);
    check(capturedJson[0], captured);
    const QJsonArray unfiled = root.value("unfiled").toArray();
    ASSERT_EQ(unfiled.size(), 4);
    // The expected values come from the finished snapshot, which is already sorted, not from the
    // shuffled input.
    for (qsizetype i = 0; i < 4; ++i)
        check(unfiled[i], library.unfiled[i]);

    // The bytes themselves: slashes escaped, UTF-8 as it is, " : " between key and value, and no
    // line break after the closing brace.
    EXPECT_TRUE(bytes.startsWith("{\n  \"exportedAt\" : \"2026-03-05T23:30:00Z\",\n"));
    // The slash is written as \/, which JSON permits but does not require. A parser would hide the
    // difference, so these checks look at the raw bytes.
    EXPECT_TRUE(bytes.contains("\"trigger\" : \"\\/docker\""));
    EXPECT_TRUE(bytes.contains("\"body\" : \"line\\n\\\"quoted\\\" \\\\ \\/path\\ttab\""));
    EXPECT_TRUE(bytes.contains(QStringLiteral("Caf\u00e9 \u6771\u4eac \U0001F44D").toUtf8()));
    EXPECT_TRUE(bytes.endsWith('}'));

    // The round trip is exact because the test times are whole seconds, and the document stores no
    // fractions.
    EXPECT_EQ(LibraryExporter::fromJsonData(bytes), std::optional(library));
    // A document whose date is a number and whose lists are missing gives no library at all, not a
    // partly filled one.
    EXPECT_EQ(LibraryExporter::fromJsonData("{\"exportedAt\" : 1}"), std::nullopt);
}

TEST(LibraryExporter, WritesTheWholeFileOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Quorvelle Library.md");

    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old export");
    // Closing flushes the old text to disk, so the export really has an existing file to replace.
    old.close();
    ASSERT_TRUE(LibraryExporter::writeDocument(path, "new export\n").hasValue());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "new export\n");
    // Hidden files are listed too, so a temporary file left beside the document would fail this
    // check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Quorvelle Library.md"});

    const QString missingFolder = dir.filePath("missing/Quorvelle Library.json");
    const auto noFolder = LibraryExporter::writeDocument(missingFolder, "{}");
    ASSERT_FALSE(noFolder.hasValue());
    EXPECT_FALSE(LibraryExporter::message(noFolder.error()).isEmpty());
    // The missing folder is reported as an error and not created along the way.
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A folder already has the target name, so writing must fail and leave that folder in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    const auto onFolder = LibraryExporter::writeDocument(dir.filePath("taken"), "{}");
    EXPECT_FALSE(onFolder.hasValue());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}

// The snapshot of a real store: the seeded first-run library, then a folder with ties, a captured
// snippet, a pending insert and a deleted one.
TEST(LibraryExporter, SnapshotsTheStoreContext)
{
    auto container = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(container.hasValue()) << container.error().localizedDescription().toStdString();
    ModelContext &context = (*container)->mainContext();
    // Supplies the time for the seeded and created objects, in place of the system clock.
    ManualScheduler clock;
    ASSERT_TRUE(QuorvelleStore::seedIfNeeded(context, clock).hasValue());

    const auto seeded = LibraryExporter::snapshot(context, utc(5, 13, 7, 9));
    ASSERT_TRUE(seeded.hasValue());
    EXPECT_EQ(LibraryExporter::markdown(*seeded, QTimeZone::utc()).toUtf8(), golden("first-run-library.md"));

    // Sort index 1 places this folder after the seeded "Captured". Its two snippets share index 0,
    // so their titles decide, and "Banana" precedes "apple" by code point.
    SnippetFolder *work = context.insert(SnippetFolder::create("Work", 1, false, clock));
    context.insert(Snippet::create("apple", "", "a", {}, false, 0, work, std::nullopt, std::nullopt, clock));
    Snippet *banana = context.insert(
        Snippet::create("Banana", "/b", "b", {"fruit"}, true, 0, work, "Text Editor", "org.example.Editor", clock));
    Snippet *gone = context.insert(Snippet::create("gone", "", "", {}, false, 9, nullptr, {}, {}, clock));
    ASSERT_TRUE(context.save().hasValue());
    // Removed after the save and not saved again, so the store still holds this snippet. The
    // snapshot has to follow the context's pending state: "gone" would otherwise be a fifth
    // unfiled title.
    context.remove(gone);

    const auto library = LibraryExporter::snapshot(context, utc(5, 13, 7, 9));
    ASSERT_TRUE(library.hasValue());
    ASSERT_EQ(library->folders.size(), 2);
    EXPECT_EQ(library->folders[0].name, "Captured");
    EXPECT_TRUE(library->folders[0].snippets.isEmpty());
    EXPECT_EQ(library->folders[1].name, "Work");
    EXPECT_EQ(titles(library->folders[1].snippets), (std::vector<QString> {"Banana", "apple"}));
    EXPECT_EQ(titles(library->unfiled),
        (std::vector<QString> {
            "Docker: list containers", "Code review prompt", "Git commit with message", "Meeting follow-up"}));

    ExportedSnippet expected;
    // The id and the times are given when the snippet is created, so they are read from the live
    // object; the other fields are written out by hand.
    expected.id = banana->uuid();
    expected.title = "Banana";
    expected.trigger = "/b";
    expected.body = "b";
    expected.tags = {"fruit"};
    expected.isMonospaced = true;
    expected.createdAt = banana->createdAt();
    expected.updatedAt = banana->updatedAt();
    expected.sourceAppName = "Text Editor";
    EXPECT_EQ(library->folders[1].snippets[0], expected);
    // "apple" was created without a source application, which must stay absent instead of becoming
    // an empty name.
    EXPECT_FALSE(library->folders[1].snippets[1].sourceAppName.has_value());
}
