// The drain of pushed files through the coordinator, as the application runs it at launch, timed
// side by side in one run:
// - 10,000 and 2,000 files into a library that already holds 10,000 snippets: linear growth gives
//   5x, the bound is 6x;
// - 10,000 files against a raw loop over the same files (read, parse, one prepared INSERT in one
//   transaction, unlink): the bound is 10x;
// - the longest main-thread stall during the 10,000 drain (the longest gap between two turns of a
//   1 ms timer, the first slice included), beside the whole drain's time: the bound is 100 ms;
// - for information, 2,000 files the way the drain ran before: one piece, one save per file, the
//   uuid found among every snippet and the last place by a walk over the folder; and 10,000 files
//   that way once, after the rounds (it takes about a minute).
// Every run starts from its own copy of the library and of the inbox; copying is not timed. The
// rounds are interleaved, and medians are compared: the machine is shared and fsync times drift.
#include "app/AppCoordinator.h"
#include "bench/support/EarlierIntake.h"
#include "bench/support/SampleLibrary.h"
#include "bench/support/SideBySide.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/SnippetTextHelpers.h"
#include "inbox/InboxService.h"
#include "kit/InboxPayload.h"
#include "kit/QuorvelleInbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

QTemporaryDir *benchFolder = nullptr;

QString path(const QString &relative)
{
    return benchFolder->filePath(relative);
}

// Payload files as the tool writes them: into existing folders (named in another case), new
// ones and none.
bool writeFiles(const QString &folder, int count)
{
    QDir().mkpath(path(folder));
    for (InboxPayload &payload : samplePayloads(count)) {
        payload.source = QStringLiteral("cli");
        QFile file(QDir(path(folder)).filePath(QuorvelleInbox::fileName(payload.id)));
        if (!file.open(QIODevice::WriteOnly) || file.write(QuorvelleInbox::encode(payload)) < 0)
            return false;
    }
    return true;
}

// A fresh copy of the library and of the files; answers the store file.
QString prepareRun(const QString &files)
{
    const QString store = path(QStringLiteral("run/Quorvelle.store"));
    QDir(path(QStringLiteral("run"))).removeRecursively();
    QDir().mkpath(path(QStringLiteral("run/Inbox")));
    if (!QFile::copy(path(QStringLiteral("library/Quorvelle.store")), store))
        return {};
    const QDir source(path(files));
    for (const QString &name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), path(QStringLiteral("run/Inbox/")) + name))
            return {};
    }
    return store;
}

struct DrainRun
{
    double seconds = -1;
    double longestStallMilliseconds = 0;
};

// The coordinator's drain with the event loop turning, as at launch.
DrainRun drainThroughTheCoordinator(const QString &files)
{
    DrainRun run;
    const QString store = prepareRun(files);
    auto container = QuorvelleStore::makeContainer(store);
    if (store.isEmpty() || !container)
        return run;
    AppCoordinator::Dependencies dependencies;
    dependencies.container = std::move(container.value());
    dependencies.inboxDirectory = path(QStringLiteral("run/Inbox"));
    AppCoordinator coordinator(std::move(dependencies));
    QElapsedTimer whole;
    bool failed = false;
    coordinator.injectedToast = [&](const QString &message, const QString &) {
        failed = failed || message.contains(QStringLiteral("could not"));
    };

    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });
    QTimer::singleShot(0, [&] {
        probe.start(1);
        sinceTurn.start();
        whole.start();
        coordinator.drainInbox();
    });
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (whole.isValid() && !coordinator.inbox().isDraining()) {
            run.seconds = whole.nsecsElapsed() / 1e9;
            QCoreApplication::quit();
        }
    });
    finish.start(1);
    QCoreApplication::exec();
    longest = std::max(longest, sinceTurn.nsecsElapsed());
    run.longestStallMilliseconds = longest / 1e6;
    if (failed || !QDir(path(QStringLiteral("run/Inbox"))).entryList({QStringLiteral("*.json")}).isEmpty())
        run.seconds = -1;
    return run;
}

DrainRun drainTheEarlierWay(const QString &files)
{
    DrainRun run;
    const QString store = prepareRun(files);
    auto container = QuorvelleStore::makeContainer(store);
    if (store.isEmpty() || !container)
        return run;
    ModelContext &context = container.value()->mainContext();
    InboxService inbox(path(QStringLiteral("run/Inbox")), [&](const InboxPayload &payload) -> Expected<void, QString> {
        if (!storeTheEarlierWay(context, payload))
            return unexpected(QStringLiteral("not stored"));
        return {};
    });
    QElapsedTimer whole;
    whole.start();
    const QList<InboxService::Outcome> outcomes = inbox.drain();
    run.seconds = whole.nsecsElapsed() / 1e9;
    // One piece on the main thread: the whole drain is one stall.
    run.longestStallMilliseconds = run.seconds * 1000;
    for (const InboxService::Outcome &outcome : outcomes) {
        if (outcome.kind != InboxService::Outcome::Kind::ingested)
            run.seconds = -1;
    }
    return run;
}

// The least a drain can do: read and parse each file, one prepared INSERT in one transaction,
// unlink.
DrainRun rawLoop(const QString &files)
{
    DrainRun run;
    const QString store = prepareRun(files);
    if (store.isEmpty())
        return run;
    bool ok = true;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        database.setDatabaseName(store);
        ok = database.open();
        QSqlQuery(database).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        QElapsedTimer whole;
        whole.start();
        const QDir inbox(path(QStringLiteral("run/Inbox")));
        const QStringList names = inbox.entryList({QStringLiteral("*.json")}, QDir::Files);
        QSqlQuery insert(database);
        ok = ok && database.transaction()
            && insert.prepare(QStringLiteral(
                "INSERT INTO snippet (uuid, title, trigger_text, body, tags, is_monospaced, sort_index, use_count, "
                "created_at, updated_at, source_app_name) VALUES (?, ?, '', ?, ?, 1, 0, 0, ?, ?, 'Command Line')"));
        for (const QString &name : names) {
            QFile file(inbox.filePath(name));
            if (!ok || !file.open(QIODevice::ReadOnly)) {
                ok = false;
                break;
            }
            const Expected<InboxPayload, QString> payload = QuorvelleInbox::decode(file.readAll());
            if (!payload) {
                ok = false;
                break;
            }
            insert.bindValue(0, payload->id.toString(QUuid::WithoutBraces).toUpper());
            insert.bindValue(1, SnippetText::derivedTitle(payload->content));
            insert.bindValue(2, payload->content);
            insert.bindValue(3, payload->tags.join(QLatin1Char(',')));
            insert.bindValue(4, payload->createdAt.toSecsSinceEpoch());
            insert.bindValue(5, payload->createdAt.toSecsSinceEpoch());
            ok = ok && insert.exec();
        }
        ok = ok && database.commit();
        for (const QString &name : names)
            ok = ok && QFile::remove(inbox.filePath(name));
        run.seconds = whole.nsecsElapsed() / 1e9;
        run.longestStallMilliseconds = run.seconds * 1000;
        if (!ok)
            std::fprintf(stderr, "raw loop failed: %s\n", qPrintable(insert.lastError().text()));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    if (!ok)
        run.seconds = -1;
    return run;
}

std::map<std::string, double> seconds;
std::map<std::string, double> stalls;

void DrainSideBySide(benchmark::State &state)
{
    const QString few = QStringLiteral("files2000");
    const QString many = QStringLiteral("files10000");
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> longest;
    for (auto _ : state) {
        const std::pair<const char *, DrainRun> round[] = {
            {"2,000 files", drainThroughTheCoordinator(few)},
            {"10,000 files", drainThroughTheCoordinator(many)},
            {"10,000 files, raw loop", rawLoop(many)},
            {"2,000 files, earlier drain", drainTheEarlierWay(few)},
        };
        double total = 0;
        for (const auto &[name, run] : round) {
            if (run.seconds < 0) {
                state.SkipWithError("a drain failed");
                return;
            }
            times[name].push_back(run.seconds);
            longest[name].push_back(run.longestStallMilliseconds);
            total += run.seconds;
        }
        state.SetIterationTime(total);
    }
    for (const auto &[name, values] : times)
        seconds[name] = median(values);
    for (const auto &[name, values] : longest)
        stalls[name] = median(values);
}

BENCHMARK(DrainSideBySide)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    if (!folder.isValid() || !writeSampleLibrary(path(QStringLiteral("library/Quorvelle.store")), 10000)
        || !writeFiles(QStringLiteral("files2000"), 2000) || !writeFiles(QStringLiteral("files10000"), 10000)) {
        std::fprintf(stderr, "could not write the library or the files\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of interleaved runs, pushed files drained into a library of 10,000 snippets:\n");
    for (const auto &[name, value] : seconds)
        std::printf("%-28s %8.2f s  %8.0f files per second  longest stall %8.1f ms\n", name.c_str(), value,
            (name.rfind("10,000", 0) == 0 ? 10000 : 2000) / value, stalls[name]);
    printRatio(seconds, "10,000 / 2,000 files", "10,000 files", "2,000 files", 6);
    printRatio(seconds, "10,000 files / raw loop", "10,000 files", "10,000 files, raw loop", 10);
    printRatio(seconds, "earlier drain / now, 2,000 files", "2,000 files, earlier drain", "2,000 files", 0);
    const DrainRun earlier = drainTheEarlierWay(QStringLiteral("files10000"));
    if (earlier.seconds > 0)
        std::printf("%-34s %8.2f s once, %.0f files per second, %.2fx now's median\n", "10,000 files, earlier drain",
            earlier.seconds, 10000 / earlier.seconds, earlier.seconds / seconds["10,000 files"]);
    const double stall = stalls["10,000 files"];
    std::printf("%-34s %8.1f ms during a drain of %.2f s (bound 100 ms) %s\n", "longest main-thread stall", stall,
        seconds["10,000 files"], stall <= 100 ? "ok" : "OVER");
    return 0;
}
