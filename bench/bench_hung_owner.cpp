// A paste while the clipboard's owner hangs (a stopped process), beside the same paste while it
// answers: Return to the text in the target, and the longest time the main thread went without
// running a 5 ms timer meanwhile. Goals: the stall at most 100 ms, the paste at most 1.2 s (the
// bounded clipboard wait plus the usual road). The owner and the target are this same executable
// started again with --owner and --target.
#include "bench/support/BenchChild.h"
#include "bench/support/LiveInsertion.h"
#include "platform/x11/X11Session.h"
#include "services/SnippetInsertionService.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs in the child process started with --owner. It must stay in its event loop after setText,
// because on X11 the process that owns the clipboard answers each request for the contents itself.
int runOwner(int argc, char **argv)
{
    QApplication app(argc, argv);
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks, so without the flush the line could stay in this
    // process for as long as app.exec() runs.
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    quitOnStdin(app, input, {});
    return app.exec();
}

struct Figures
{
    // Both start at zero because measure() folds each round in with std::max, so they end as the
    // worst round's values, possibly from different rounds.
    double pasteMs = 0;
    double stallMs = 0;
};

// One paste per round, each with a fresh owner of the clipboard (the paste takes it over).
std::optional<Figures> measure(bool hung, int rounds, QString *error)
{
    LiveInsertion live;
    BenchChild target;
    if (!target.start(QStringLiteral("--target")) || !target.activate()) {
        *error = QStringLiteral("the target did not start");
        return std::nullopt;
    }
    const auto insertionTarget = InsertionTarget::current(live.windows);
    Figures worst;
    for (int round = 1; round <= rounds; ++round) {
        BenchChild owner;
        // Read before the owner starts. Read afterwards, the count could already include the
        // owner's change, and the wait for a higher one would run out its 5 seconds.
        const qint64 seen = live.clipboard.changeCount();
        if (!owner.start(QStringLiteral("--owner"))
            || !runUntil([&] { return live.clipboard.changeCount() > seen; }, 5000)) {
            *error = QStringLiteral("the clipboard owner did not start");
            return std::nullopt;
        }
        // The stop comes only after the clipboard change was seen. A stopped process keeps its X
        // connection and its ownership of the clipboard, but answers no request.
        if (hung)
            ::kill(pid_t(owner.process.processId()), SIGSTOP);
        target.process.write("clear\n");
        (void)runUntil([&] { return target.lastText.isEmpty(); }, 5000);

        // The round number makes the text unique, so what an earlier round pasted can't pass for
        // this one's.
        const QString text = QStringLiteral("snippet text %1").arg(round);
        QElapsedTimer clock;
        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        // restart() returns the milliseconds since the last tick and starts again from zero. The
        // gap includes the timer's own interval, so an idle main thread reads about 5, not 0.
        QObject::connect(&ticks, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });
        std::optional<InsertionOutcome> outcome;
        std::optional<double> pasteMs;
        clock.start();
        sinceTick.start();
        ticks.start(5);
        live.service.insert(
            text, 0, InsertionMode::paste, insertionTarget, {}, [&](InsertionOutcome o) { outcome = o; });
        if (!runUntil(
                [&] {
                    // The paste time is fixed at the first check that sees the text. The wait then
                    // goes on until the outcome has arrived too, so the stall also covers work
                    // done after the paste.
                    if (!pasteMs && target.lastText == text)
                        pasteMs = double(clock.nsecsElapsed()) / 1e6;
                    return pasteMs && outcome;
                },
                30000)) {
            *error = QStringLiteral("the text never reached the target");
            return std::nullopt;
        }
        // Counts the gap still open when the wait ends: with the last tick at 40 ms and the end at
        // 130 ms, no tick would report those 90 ms.
        stall = std::max(stall, sinceTick.elapsed());
        worst.pasteMs = std::max(worst.pasteMs, *pasteMs);
        worst.stallMs = std::max(worst.stallMs, double(stall));
    }
    return worst;
}

void hungOwnerPaste(benchmark::State &state)
{
    if (!X11Session::isAvailable()) {
        state.SkipWithError("needs an X11 display");
        return;
    }
    constexpr int rounds = 3;
    for (auto _ : state) {
        QString error;
        const auto healthy = measure(false, rounds, &error);
        // The hung case runs only after a healthy one, so error still holds the message of the
        // measurement that failed.
        const auto hung = healthy ? measure(true, rounds, &error) : std::nullopt;
        if (!healthy || !hung) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.counters["healthy_paste_ms"] = healthy->pasteMs;
        state.counters["healthy_stall_ms"] = healthy->stallMs;
        state.counters["hung_paste_ms"] = hung->pasteMs;
        state.counters["hung_stall_ms"] = hung->stallMs;
        std::printf("paste with the clipboard's owner   healthy    hung   (worst of %d)\n", rounds);
        std::printf(
            "  Return to text in the target   %7.1f %7.1f ms  (goal hung <= 1200)\n", healthy->pasteMs, hung->pasteMs);
        std::printf(
            "  longest main-thread stall      %7.1f %7.1f ms  (goal <= 100)\n", healthy->stallMs, hung->stallMs);
        std::printf("  ratio hung / healthy paste     %7.2fx\n", hung->pasteMs / healthy->pasteMs);
    }
}

// One iteration is enough, as measure() repeats the paste itself. The time the library reports
// includes starting the child processes, so the results are in the counters.
BENCHMARK(hungOwnerPaste)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--target") == 0)
        return runTarget(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--owner") == 0)
        return runOwner(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
