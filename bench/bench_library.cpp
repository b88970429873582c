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
#include "bench/support/SampleLibrary.h"
#include "bench/support/SideBySide.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/SnippetLibrary.h"
#include "kit/InboxPayload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

using SteadyClock = std::chrono::steady_clock;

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
    const std::vector<InboxPayload> few = samplePayloads(2000);
    const std::vector<InboxPayload> many = samplePayloads(10000);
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
    if (!folder.isValid() || !writeSampleLibrary(libraryOf(10000), 10000)
        || !writeSampleLibrary(libraryOf(2000), 2000)) {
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
    printRatio(medians, "10,000 / 2,000 pushes", "10,000 into 10,000", "2,000 into 10,000", 6);
    printRatio(medians, "library of 10,000 / of 2,000", "10,000 into 10,000", "10,000 into 2,000", 0);
    printRatio(medians, "earlier way / now, 2,000 pushes", "2,000 into 10,000, earlier way", "2,000 into 10,000", 0);
    return 0;
}
