// Insertion, from the request to the text in the target, with no template fields: the design
// prescribes a fixed 60 ms wait before the paste, and the whole road should stay within 1.5 times
// that. The target is this same executable started again with --target: a Qt window with a line
// edit that prints its text whenever it changes.
#include "bench/support/BenchChild.h"
#include "bench/support/LiveInsertion.h"
#include "platform/x11/X11Session.h"
#include "services/SnippetInsertionService.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void insertionToText(benchmark::State &state)
{
    if (!X11Session::isAvailable()) {
        state.SkipWithError("needs an X11 display");
        return;
    }
    LiveInsertion live;
    BenchChild target;
    if (!target.start(QStringLiteral("--target")) || !target.activate()) {
        state.SkipWithError("the target did not start");
        return;
    }
    const auto insertionTarget = InsertionTarget::current(live.windows);
    double totalMs = 0;
    int round = 0;
    for (auto _ : state) {
        target.process.write("clear\n");
        (void)runUntil([&] { return target.lastText.isEmpty(); }, 5000);
        const QString text = QStringLiteral("snippet text %1").arg(++round);
        std::optional<InsertionOutcome> outcome;
        QElapsedTimer timer;
        timer.start();
        live.service.insert(
            text, 0, InsertionMode::paste, insertionTarget, {}, [&](InsertionOutcome o) { outcome = o; });
        if (!runUntil([&] { return target.lastText == text; }, 5000)) {
            state.SkipWithError("the text never reached the target");
            return;
        }
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000.0);
        totalMs += elapsed;
        // The clipboard restore is not part of the road to the text, but must end before the next round.
        (void)runUntil([&] { return outcome.has_value(); }, 5000);
    }
    const double meanMs = totalMs / double(state.iterations());
    const double ratio = meanMs / SnippetInsertionService::settleMilliseconds;
    state.counters["ms_to_text"] = meanMs;
    state.counters["ratio_to_60ms_wait"] = ratio;
    std::printf("insertion request to text in the target: %.1f ms mean, %.2fx the fixed 60 ms wait (bound 1.5x)\n",
        meanMs, ratio);
}

BENCHMARK(insertionToText)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--target") == 0)
        return runTarget(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
