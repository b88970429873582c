// The model context against raw QtSql on the same library of 10,000 snippets:
// - a fresh context's first fetch of every snippet, sorted by sortIndex (what a launch does),
//   against a raw QSqlQuery loop on a fresh connection that reads the same rows into plain
//   structs of the same field types (tags decoded from the same JSON) and sorts them the same way;
// - the save of one edited snippet (title and updatedAt set) against one prepared UPDATE of the
//   same two columns in a transaction, on a copy of the library with the same settings (WAL,
//   synchronous FULL);
// - the opening of the library with its check at open against the same opening without it.
// Each pair runs interleaved, one of each per iteration, and the ratio is of the medians: the
// machine is shared, and fsync times drift by several times within seconds, so two benchmarks
// run one after the other do not measure the same conditions. Opening and closing containers
// and connections is outside the timed part.
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

namespace {

// Main writes one library, copies it for the raw side, and then lets the registered benchmarks
// reopen those two files. Inside its loop each benchmark times two rival operations back to back
// and keeps both series, and after the loop it stores their medians in the shared map under a
// fixed name. Main looks the same names up once the run is over and prints the ratios. The
// temporary folder has to be set before any path is asked for, and the save benchmark changes both
// files for whatever runs after it.
constexpr int librarySize = 10000;

// Borrowed from main, where the folder is a local object that outlives the benchmark run. It is
// null until main sets it, so neither path function may be called earlier.
QTemporaryDir *benchFolder = nullptr;

QString libraryPath()
{
    return benchFolder->filePath(QStringLiteral("Quorvelle/Quorvelle.store"));
}

// The copy has a folder of its own, so the raw side shares no database file, WAL file or lock with
// the context side.
QString rawCopyPath()
{
    return benchFolder->filePath(QStringLiteral("raw/Quorvelle.store"));
}

// Returns false if the container cannot be opened, the save fails or the copy cannot be made; main
// then stops before any benchmark runs.
bool writeLibrary()
{
    auto container = QuorvelleStore::makeContainer(libraryPath());
    if (!container)
        return false;
    ModelContext &context = container.value()->mainContext();
    // A fixed seed gives the same bodies, tags, folders and sort keys on every run, so results
    // from different runs can be compared.
    QRandomGenerator random(7);
    QList<SnippetFolder *> folders;
    for (int i = 0; i < 10; ++i)
        folders.append(context.insert(SnippetFolder::create(QStringLiteral("Folder %1").arg(i), i, i == 0)));
    const QString words = QStringLiteral("deploy review docker commit follow meeting notes prompt query table ");
    for (int i = 0; i < librarySize; ++i) {
        QString body;
        // Lengths start from 200 to 1999 characters. The loop adds slices of 10 until that length
        // is reached, so a drawn 205 becomes a body of 210. Slice starts stop 10 short of the end
        // of the word list, so each slice is full and the loop always advances.
        const int length = 200 + int(random.bounded(1800));
        while (body.size() < length)
            body += words.mid(int(random.bounded(words.size() - 10)), 10);
        const QStringList tags
            = {QStringLiteral("tag%1").arg(random.bounded(40)), QStringLiteral("tag%1").arg(random.bounded(40))};
        // Every third snippet has no folder, which puts NULL as well as real folder ids in front
        // of both readers.
        SnippetFolder *folder = i % 3 == 0 ? nullptr : folders[int(random.bounded(folders.size()))];
        // The sort key is drawn at random from 0 to 9999, so insertion order is not sorted order
        // and some keys repeat. Both sides therefore have real sorting to do.
        context.insert(Snippet::create(QStringLiteral("Snippet %1 about %2").arg(i).arg(body.left(20)),
            QStringLiteral("/s%1").arg(i), body, tags, i % 2 == 0, qint64(random.bounded(librarySize)), folder));
    }
    if (!context.save())
        return false;
    // The container is closed before the copy because SQLite moves the WAL back into the main file
    // when the last connection closes. The copy takes the main file alone, so rows still in the
    // WAL would be missing from it. The context and folder pointers must not be used after this.
    container.value().reset();
    // QFile::copy neither overwrites an existing file nor creates missing folders, hence the
    // removal and the mkpath before it.
    QFile::remove(rawCopyPath());
    QDir().mkpath(QFileInfo(rawCopyPath()).absolutePath());
    return QFile::copy(libraryPath(), rawCopyPath());
}

// One row as plain values. The optional members are empty where the column is NULL, which keeps an
// absent value apart from zero or an empty string.
struct PlainSnippet
{
    qint64 id = 0;
    QUuid uuid;
    QString title;
    QString trigger;
    QString body;
    QStringList tags;
    bool isMonospaced = false;
    qint64 sortIndex = 0;
    qint64 useCount = 0;
    std::optional<QDateTime> lastUsedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> sourceAppName;
    std::optional<QString> sourceBundleID;
    std::optional<qint64> folderId;
};

// Text that is not a JSON array, or a NULL column, gives an empty list. An entry that is not a
// string becomes an empty string instead of being dropped.
QStringList decodeTags(const QVariant &value)
{
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &entry : array)
        list.append(entry.toString());
    return list;
}

// Ties a named Qt connection to a scope. The name is fixed, so only one of these may exist at a
// time: adding a second under the same name would replace the first.
class RawConnection
{
public:
    explicit RawConnection(const QString &path)
        : m_name(QStringLiteral("bench.raw"))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        database.open();
        QSqlQuery pragma(database);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Unlike the journal mode, which stays in the database file, synchronous and foreign_keys
        // belong to the connection and must be set on each new one.
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    ~RawConnection()
    {
        {
            // The inner block destroys this handle before removeDatabase runs, since Qt warns and
            // leaves queries unusable if a connection is removed while in use. The false argument
            // looks the connection up without reopening it.
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // The returned handle shares the connection, so callers must let it and any query made from it
    // go before this object is destroyed.
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

FetchDescriptor<Snippet> bySortIndex()
{
    FetchDescriptor<Snippet> descriptor;
    descriptor.sortBy = [](const Snippet &a, const Snippet &b) { return a.sortIndex() < b.sortIndex(); };
    return descriptor;
}

std::vector<PlainSnippet> rawReadSorted(const QSqlDatabase &database)
{
    std::vector<PlainSnippet> rows;
    QSqlQuery query(database);
    // Must be set before exec. It lets the driver skip caching rows for moving backwards, which
    // keeps the raw loop lean.
    query.setForwardOnly(true);
    // The order of the columns fixes the indexes 0 to 14 used below, so a column added in the
    // middle shifts every later read. If the query fails, the loop has no rows and the result is
    // empty.
    query.exec(
        QStringLiteral("SELECT id,uuid,title,trigger_text,body,tags,is_monospaced,sort_index,use_count,last_used_at,"
                       "created_at,updated_at,source_app_name,source_bundle_id,folder_id FROM snippet ORDER BY id"));
    while (query.next()) {
        PlainSnippet row;
        row.id = query.value(0).toLongLong();
        row.uuid = QUuid::fromString(query.value(1).toString());
        row.title = query.value(2).toString();
        row.trigger = query.value(3).toString();
        row.body = query.value(4).toString();
        row.tags = decodeTags(query.value(5));
        row.isMonospaced = query.value(6).toLongLong() != 0;
        row.sortIndex = query.value(7).toLongLong();
        row.useCount = query.value(8).toLongLong();
        // NULL would convert to 0 and turn into a date at the epoch, so it is tested before
        // conversion.
        const QVariant lastUsed = query.value(9);
        if (!lastUsed.isNull())
            row.lastUsedAt = QDateTime::fromMSecsSinceEpoch(lastUsed.toLongLong(), Qt::UTC);
        row.createdAt = QDateTime::fromMSecsSinceEpoch(query.value(10).toLongLong(), Qt::UTC);
        row.updatedAt = QDateTime::fromMSecsSinceEpoch(query.value(11).toLongLong(), Qt::UTC);
        const QVariant appName = query.value(12);
        if (!appName.isNull())
            row.sourceAppName = appName.toString();
        const QVariant bundle = query.value(13);
        if (!bundle.isNull())
            row.sourceBundleID = bundle.toString();
        const QVariant folder = query.value(14);
        if (!folder.isNull())
            row.folderId = folder.toLongLong();
        rows.push_back(std::move(row));
    }
    // The rows arrive in id order and the sort is stable, so snippets with equal sort keys stay in
    // id order.
    std::stable_sort(rows.begin(), rows.end(),
        [](const PlainSnippet &a, const PlainSnippet &b) { return a.sortIndex < b.sortIndex; });
    return rows;
}

using Clock = std::chrono::steady_clock;

double elapsedMicroseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Takes a copy because nth_element reorders its input. For an even count it picks the upper of the
// two middle values: with 20 samples, index 10, the 11th smallest. No samples give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Medians of the interleaved pairs, in microseconds, for the ratios printed at the end.
struct Pair
{
    double ours = 0;
    double raw = 0;
};
// Filled by the benchmarks and read by main. The key text must match on both sides, or the line is
// silently left out of the summary; a second run under the same name replaces the first.
std::map<std::string, Pair> pairs;

void recordPair(
    benchmark::State &state, const char *name, const std::vector<double> &ours, const std::vector<double> &raw)
{
    const Pair pair {median(ours), median(raw)};
    pairs[name] = pair;
    state.counters["context_us"] = pair.ours;
    state.counters["raw_us"] = pair.raw;
}

void FetchSideBySide(benchmark::State &state)
{
    const FetchDescriptor<Snippet> descriptor = bySortIndex();
    std::vector<double> ours;
    std::vector<double> raw;
    for (auto _ : state) {
        // A new container per iteration gives a context that has not seen any row yet; reusing one
        // would measure what RepeatFetch measures.
        auto container = QuorvelleStore::makeContainer(libraryPath());
        if (!container) {
            state.SkipWithError("open failed");
            return;
        }
        Clock::time_point start = Clock::now();
        auto snippets = container.value()->mainContext().fetch(descriptor);
        ours.push_back(elapsedMicroseconds(start));
        if (!snippets || snippets->size() != librarySize) {
            state.SkipWithError("fetch failed");
            return;
        }
        double total = ours.back();
        container.value().reset();

        {
            // The block closes the raw connection before the next iteration adds it again under
            // the same name. Opening and closing it both fall outside the timer.
            RawConnection connection(rawCopyPath());
            start = Clock::now();
            const std::vector<PlainSnippet> rows = rawReadSorted(connection.database());
            raw.push_back(elapsedMicroseconds(start));
            if (rows.size() != librarySize) {
                state.SkipWithError("raw read failed");
                return;
            }
            total += raw.back();
        }
        // The library wants seconds and gets the sum of both sides: 30,000 us and 20,000 us are
        // reported as 0.05 s. The separate figures are in the counters.
        state.SetIterationTime(total / 1e6);
    }
    recordPair(state, "first fetch of 10,000, sorted", ours, raw);
}

// For information: the same fetch again in the same context (every row already known).
void RepeatFetch(benchmark::State &state)
{
    const FetchDescriptor<Snippet> descriptor = bySortIndex();
    auto container = QuorvelleStore::makeContainer(libraryPath());
    // This untimed fetch makes every row known to the context before the loop starts.
    if (!container || !container.value()->mainContext().fetch(descriptor)) {
        state.SkipWithError("open failed");
        return;
    }
    RawConnection connection(rawCopyPath());
    std::vector<double> ours;
    std::vector<double> raw;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        auto snippets = container.value()->mainContext().fetch(descriptor);
        ours.push_back(elapsedMicroseconds(start));
        if (!snippets || snippets->size() != librarySize) {
            state.SkipWithError("fetch failed");
            return;
        }
        start = Clock::now();
        const std::vector<PlainSnippet> rows = rawReadSorted(connection.database());
        raw.push_back(elapsedMicroseconds(start));
        state.SetIterationTime((ours.back() + raw.back()) / 1e6);
    }
    recordPair(state, "repeated fetch (info)", ours, raw);
}

void SaveSideBySide(benchmark::State &state)
{
    auto container = QuorvelleStore::makeContainer(libraryPath());
    if (!container) {
        state.SkipWithError("open failed");
        return;
    }
    ModelContext &context = container.value()->mainContext();
    auto snippets = context.fetch<Snippet>();
    if (!snippets || snippets->size() != librarySize) {
        state.SkipWithError("fetch failed");
        return;
    }
    RawConnection connection(rawCopyPath());
    // Declared after the connection, the handle and the query are destroyed before it, as its
    // destructor needs.
    QSqlDatabase database = connection.database();
    QSqlQuery update(database);
    update.prepare(QStringLiteral("UPDATE snippet SET title=?, updated_at=? WHERE id=?"));

    std::vector<double> ours;
    std::vector<double> raw;
    qint64 round = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Snippet *snippet = snippets->at(int(round % librarySize));
        // The round number makes each title and date new, so every save has a real change to
        // write.
        snippet->setTitle(QStringLiteral("Edited %1").arg(round));
        snippet->setUpdatedAt(QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 + round, Qt::UTC));
        const bool saved = context.save().hasValue();
        ours.push_back(elapsedMicroseconds(start));

        start = Clock::now();
        database.transaction();
        update.bindValue(0, QStringLiteral("Edited %1").arg(round));
        update.bindValue(1, qint64(1'800'000'000'000 + round));
        // Round 0 updates id 1 and round 9,999 id 10,000, after which the ids start over.
        update.bindValue(2, qint64(1 + round % librarySize));
        // The commit is inside the timed part because the sync to disk happens there; it is
        // skipped if the update fails.
        const bool updated = update.exec() && database.commit();
        raw.push_back(elapsedMicroseconds(start));
        ++round;
        if (!saved || !updated) {
            state.SkipWithError("save failed");
            return;
        }
        state.SetIterationTime((ours.back() + raw.back()) / 1e6);
    }
    recordPair(state, "save of one edit in 10,000", ours, raw);
}

// Opening the library with its check (every page read, a write probe) against opening it
// without, interleaved like the pairs above.
void OpenWithCheckSideBySide(benchmark::State &state)
{
    std::vector<double> checked;
    std::vector<double> unchecked;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        auto withCheck = ModelContainer::openFile(
            libraryPath(), QuorvelleStore::schema(), QuorvelleMigrationPlan::stages(), ModelContainer::Check::full);
        checked.push_back(elapsedMicroseconds(start));
        if (!withCheck) {
            state.SkipWithError("open failed");
            return;
        }
        // Closed before the second open, so the two containers never hold the library at the same
        // time.
        withCheck.value().reset();

        start = Clock::now();
        auto withoutCheck = ModelContainer::openFile(
            libraryPath(), QuorvelleStore::schema(), QuorvelleMigrationPlan::stages(), ModelContainer::Check::none);
        unchecked.push_back(elapsedMicroseconds(start));
        if (!withoutCheck) {
            state.SkipWithError("open failed");
            return;
        }
        withoutCheck.value().reset();
        state.SetIterationTime((checked.back() + unchecked.back()) / 1e6);
    }
    // Here the first figure is the checked open and the second the unchecked one. Main prints
    // their difference in milliseconds, not a ratio.
    pairs["open of 10,000 with the check"] = {median(checked), median(unchecked)};
    state.counters["checked_us"] = median(checked);
    state.counters["unchecked_us"] = median(unchecked);
}

// UseManualTime makes the library use the times set in the loops. By default the benchmarks run in
// this order, so the fetches read the library before the 1000 saves edit its first 1000 snippets.
BENCHMARK(FetchSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RepeatFetch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SaveSideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(OpenWithCheckSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Qt needs an application object to load its SQL driver plugin.
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    if (!folder.isValid() || !writeLibrary()) {
        std::fprintf(stderr, "could not write the library\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of interleaved runs, context / raw QtSql:\n");
    // A benchmark that was filtered out or skipped has no entry and prints nothing. A bound of 0
    // marks a line as information only. With a bound of 3, 45,000 us against 20,000 us prints
    // 2.25x and ok.
    auto ratio = [](const char *name, double bound) {
        const auto found = pairs.find(name);
        if (found == pairs.end() || found->second.raw <= 0)
            return;
        const double value = found->second.ours / found->second.raw;
        std::printf("%-32s %10.0f us / %10.0f us = %5.2fx", name, found->second.ours, found->second.raw, value);
        if (bound > 0)
            std::printf(" (bound %.0fx) %s", bound, value <= bound ? "ok" : "OVER");
        std::printf("\n");
    };
    ratio("first fetch of 10,000, sorted", 3.0);
    ratio("repeated fetch (info)", 0);
    ratio("save of one edit in 10,000", 2.0);
    if (const auto open = pairs.find("open of 10,000 with the check"); open != pairs.end()) {
        // Microseconds become milliseconds: 62,000 against 20,000 gives +42.0 ms, within the
        // bound. Going over a bound changes only the printed word, not the exit status.
        const double extra = (open->second.ours - open->second.raw) / 1000;
        std::printf("\nOpening the library of 10,000, with the check / without:\n");
        std::printf("%-32s %10.0f us / %10.0f us = %+.1f ms (bound +50 ms) %s\n", "open with the check",
            open->second.ours, open->second.raw, extra, extra <= 50 ? "ok" : "OVER");
    }
    return 0;
}
