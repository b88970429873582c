// Taking in pushed snippets through SnippetLibrary, as the inbox drain does (one lookup by uuid,
// one folder by name, one last place and one save per payload), timed side by side in one run:
// - 2,000 and 10,000 pushes into a library that already holds 10,000 snippets: linear growth
//   gives 5x, the bound is 6x;
// - 10,000 pushes into a library of 2,000: the size of the library should not matter;
// - for information, 2,000 pushes the way the coordinator took them in before (every snippet
//   fetched to find one uuid, the folder walked for its last place).
// Every run starts from its own copy of the library file; copying and opening are not timed.
// The rounds are interleaved, and medians are compared: the machine is shared and fsync times
// drift.
#include "bench/support/EarlierIntake.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "kit/InboxPayload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

QTemporaryDir *benchFolder = nullptr;

QString libraryOf(int size)
{
    return benchFolder->filePath(QStringLiteral("library%1/Quorvelle.store").arg(size));
}

QString runPath()
{
    return benchFolder->filePath(QStringLiteral("run/Quorvelle.store"));
}

QString text(QRandomGenerator &random)
{
    static const QString words = QStringLiteral("deploy review docker commit follow meeting notes prompt query table ");
    QString body;
    const int length = 200 + int(random.bounded(1800));
    while (body.size() < length)
        body += words.mid(int(random.bounded(words.size() - 10)), 10);
    return body;
}

bool writeLibrary(int size)
{
    auto container = QuorvelleStore::makeContainer(libraryOf(size));
    if (!container)
        return false;
    ModelContext &context = container.value()->mainContext();
    QRandomGenerator random(7);
    QList<SnippetFolder *> folders;
    for (int i = 0; i < 10; ++i) {
        folders.append(context.insert(SnippetFolder::create(
            i == 0 ? QStringLiteral("Captured") : QStringLiteral("Folder %1").arg(i), i, i == 0)));
    }
    for (int i = 0; i < size; ++i) {
        SnippetFolder *folder = i % 3 == 0 ? nullptr : folders[int(random.bounded(folders.size()))];
        context.insert(Snippet::create(QStringLiteral("Snippet %1").arg(i), QStringLiteral("/s%1").arg(i), text(random),
            {QStringLiteral("tag%1").arg(random.bounded(40))}, i % 2 == 0, i, folder));
    }
    return context.save().hasValue();
}

// Pushes into existing folders (named in another case), into new ones and unfiled.
std::vector<InboxPayload> payloads(int count)
{
    QRandomGenerator random(11);
    std::vector<InboxPayload> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i);
        payload.content = text(random);
        switch (i % 4) {
        case 0:
            break;
        case 1:
            payload.folder = QStringLiteral("folder %1").arg(1 + i % 9);
            break;
        case 2:
            payload.folder = QStringLiteral("Pushed %1").arg(i % 5);
            break;
        case 3:
            payload.folder = QStringLiteral("CAPTURED");
            break;
        }
        payload.tags = {QStringLiteral("cli")};
        list.push_back(std::move(payload));
    }
    return list;
}

using SteadyClock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

std::map<std::string, double> medians;

// Seconds to take in `list` into a fresh copy of the library of `size`; negative on failure.
double takeIn(int size, const std::vector<InboxPayload> &list, bool earlierWay)
{
    QFile::remove(runPath());
    QFile::remove(runPath() + QStringLiteral("-wal"));
    QFile::remove(runPath() + QStringLiteral("-shm"));
    QDir().mkpath(QFileInfo(runPath()).absolutePath());
    if (!QFile::copy(libraryOf(size), runPath()))
        return -1;
    auto container = QuorvelleStore::makeContainer(runPath());
    if (!container)
        return -1;
    ModelContext &context = container.value()->mainContext();
    SnippetLibrary library(context);
    const SteadyClock::time_point start = SteadyClock::now();
    for (const InboxPayload &payload : list) {
        const bool stored
            = earlierWay ? storeTheEarlierWay(context, payload) : library.storePushedSnippet(payload).hasValue();
        if (!stored)
            return -1;
    }
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void IntakeSideBySide(benchmark::State &state)
{
    const std::vector<InboxPayload> few = payloads(2000);
    const std::vector<InboxPayload> many = payloads(10000);
    std::map<std::string, std::vector<double>> runs;
    for (auto _ : state) {
        const std::pair<const char *, double> round[] = {
            {"2,000 into 10,000", takeIn(10000, few, false)},
            {"10,000 into 10,000", takeIn(10000, many, false)},
            {"10,000 into 2,000", takeIn(2000, many, false)},
            {"2,000 into 10,000, earlier way", takeIn(10000, few, true)},
        };
        double total = 0;
        for (const auto &[name, seconds] : round) {
            if (seconds < 0) {
                state.SkipWithError("intake failed");
                return;
            }
            runs[name].push_back(seconds);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    for (const auto &[name, values] : runs)
        medians[name] = median(values);
}

BENCHMARK(IntakeSideBySide)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = &folder;
    if (!folder.isValid() || !writeLibrary(10000) || !writeLibrary(2000)) {
        std::fprintf(stderr, "could not write the libraries\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of interleaved runs, pushes into a library (each push saved):\n");
    for (const auto &[name, seconds] : medians)
        std::printf("%-34s %8.2f s  %8.0f per second\n", name.c_str(), seconds,
            (name.rfind("10,000 ", 0) == 0 ? 10000 : 2000) / seconds);
    const auto ratio = [](const char *name, const char *over, const char *base, double bound) {
        const double a = medians[over];
        const double b = medians[base];
        if (b <= 0)
            return;
        std::printf("%-34s %8.2f s / %8.2f s = %5.2fx", name, a, b, a / b);
        if (bound > 0)
            std::printf(" (bound %.0fx) %s", bound, a / b <= bound ? "ok" : "OVER");
        std::printf("\n");
    };
    ratio("10,000 / 2,000 pushes", "10,000 into 10,000", "2,000 into 10,000", 6);
    ratio("library of 10,000 / of 2,000", "10,000 into 10,000", "10,000 into 2,000", 0);
    ratio("earlier way / now, 2,000 pushes", "2,000 into 10,000, earlier way", "2,000 into 10,000", 0);
    return 0;
}
