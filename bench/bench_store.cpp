// The model context against raw QtSql on the same library of 10,000 snippets:
// - a fresh context's first fetch of every snippet, sorted by sortIndex, against a raw
//   QSqlQuery loop on a fresh connection that reads the same rows into plain structs of the
//   same field types (tags decoded from the same JSON) and sorts them the same way;
// - the save of one edited snippet against one prepared UPDATE of the same two columns in a
//   transaction, on a copy of the library with the same settings (WAL, synchronous FULL).
// Opening and closing containers and connections is outside the timed part.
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
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

constexpr int librarySize = 10000;

QTemporaryDir *benchFolder = nullptr;

QString libraryPath()
{
    return benchFolder->filePath(QStringLiteral("Quorvelle/Quorvelle.store"));
}

QString rawCopyPath()
{
    return benchFolder->filePath(QStringLiteral("raw/Quorvelle.store"));
}

bool writeLibrary()
{
    auto container = QuorvelleStore::makeContainer(libraryPath());
    if (!container)
        return false;
    ModelContext &context = container.value()->mainContext();
    QRandomGenerator random(7);
    QList<SnippetFolder *> folders;
    for (int i = 0; i < 10; ++i)
        folders.append(context.insert(SnippetFolder::create(QStringLiteral("Folder %1").arg(i), i, i == 0)));
    const QString words = QStringLiteral("deploy review docker commit follow meeting notes prompt query table ");
    for (int i = 0; i < librarySize; ++i) {
        QString body;
        const int length = 200 + int(random.bounded(1800));
        while (body.size() < length)
            body += words.mid(int(random.bounded(words.size() - 10)), 10);
        const QStringList tags
            = {QStringLiteral("tag%1").arg(random.bounded(40)), QStringLiteral("tag%1").arg(random.bounded(40))};
        SnippetFolder *folder = i % 3 == 0 ? nullptr : folders[int(random.bounded(folders.size()))];
        context.insert(Snippet::create(QStringLiteral("Snippet %1 about %2").arg(i).arg(body.left(20)),
            QStringLiteral("/s%1").arg(i), body, tags, i % 2 == 0, qint64(random.bounded(librarySize)), folder));
    }
    if (!context.save())
        return false;
    container.value().reset();
    QFile::remove(rawCopyPath());
    QDir().mkpath(QFileInfo(rawCopyPath()).absolutePath());
    return QFile::copy(libraryPath(), rawCopyPath());
}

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

QStringList decodeTags(const QVariant &value)
{
    const QJsonArray array = QJsonDocument::fromJson(value.toString().toUtf8()).array();
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue &entry : array)
        list.append(entry.toString());
    return list;
}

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
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    }
    ~RawConnection()
    {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

void ContextFirstFetchSorted(benchmark::State &state)
{
    FetchDescriptor<Snippet> descriptor;
    descriptor.sortBy = [](const Snippet &a, const Snippet &b) { return a.sortIndex() < b.sortIndex(); };
    for (auto _ : state) {
        state.PauseTiming();
        auto container = QuorvelleStore::makeContainer(libraryPath());
        if (!container) {
            state.SkipWithError("open failed");
            return;
        }
        state.ResumeTiming();
        auto snippets = container.value()->mainContext().fetch(descriptor);
        if (!snippets || snippets->size() != librarySize) {
            state.SkipWithError("fetch failed");
            return;
        }
        benchmark::DoNotOptimize(snippets->first());
        state.PauseTiming();
        container.value().reset();
        state.ResumeTiming();
    }
}

// For information: the same fetch again in the same context (every row already known).
void ContextRepeatFetchSorted(benchmark::State &state)
{
    FetchDescriptor<Snippet> descriptor;
    descriptor.sortBy = [](const Snippet &a, const Snippet &b) { return a.sortIndex() < b.sortIndex(); };
    auto container = QuorvelleStore::makeContainer(libraryPath());
    if (!container || !container.value()->mainContext().fetch(descriptor)) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        auto snippets = container.value()->mainContext().fetch(descriptor);
        if (!snippets || snippets->size() != librarySize) {
            state.SkipWithError("fetch failed");
            return;
        }
        benchmark::DoNotOptimize(snippets->first());
    }
}

void RawQueryLoopSorted(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto raw = std::make_unique<RawConnection>(rawCopyPath());
            state.ResumeTiming();
            std::vector<PlainSnippet> rows;
            {
                QSqlQuery query(raw->database());
                query.setForwardOnly(true);
                query.exec(QStringLiteral(
                    "SELECT id,uuid,title,trigger_text,body,tags,is_monospaced,sort_index,use_count,last_used_at,"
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
            }
            std::stable_sort(rows.begin(), rows.end(),
                [](const PlainSnippet &a, const PlainSnippet &b) { return a.sortIndex < b.sortIndex; });
            if (rows.size() != librarySize) {
                state.SkipWithError("raw read failed");
                return;
            }
            benchmark::DoNotOptimize(rows.front());
            state.PauseTiming();
            rows.clear();
        }
        state.ResumeTiming();
    }
}

void ContextSaveOneEdit(benchmark::State &state)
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
    qint64 round = 0;
    for (auto _ : state) {
        Snippet *snippet = snippets->at(int(round % librarySize));
        snippet->setTitle(QStringLiteral("Edited %1").arg(round));
        snippet->setUpdatedAt(QDateTime::fromMSecsSinceEpoch(1'800'000'000'000 + round, Qt::UTC));
        ++round;
        if (!context.save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
}

void RawPreparedUpdate(benchmark::State &state)
{
    RawConnection raw(rawCopyPath());
    QSqlDatabase database = raw.database();
    QSqlQuery update(database);
    update.prepare(QStringLiteral("UPDATE snippet SET title=?, updated_at=? WHERE id=?"));
    qint64 round = 0;
    for (auto _ : state) {
        database.transaction();
        update.bindValue(0, QStringLiteral("Edited %1").arg(round));
        update.bindValue(1, qint64(1'800'000'000'000 + round));
        update.bindValue(2, qint64(1 + round % librarySize));
        ++round;
        if (!update.exec() || !database.commit()) {
            state.SkipWithError("raw update failed");
            return;
        }
    }
}

BENCHMARK(ContextFirstFetchSorted)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ContextRepeatFetchSorted)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawQueryLoopSorted)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ContextSaveOneEdit)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(RawPreparedUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                // Both benchmarks of a pair use one time unit.
                times[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    if (!folder.isValid() || !writeLibrary()) {
        std::fprintf(stderr, "could not write the library\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char *ours, const char *raw, double bound) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(raw);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        const double value = a->second / b->second;
        std::printf(
            "%-26s / %-20s = %5.2fx (bound %.0fx) %s\n", ours, raw, value, bound, value <= bound ? "ok" : "OVER");
    };
    std::printf("\nRatios, measured side by side in this run:\n");
    ratio("ContextFirstFetchSorted", "RawQueryLoopSorted", 3.0);
    ratio("ContextRepeatFetchSorted", "RawQueryLoopSorted", 3.0);
    ratio("ContextSaveOneEdit", "RawPreparedUpdate", 2.0);
    return 0;
}
