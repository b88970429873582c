// Insertion, from the request to the text in the target, with no template fields: the design
// prescribes a fixed 60 ms wait before the paste, and the whole road should stay within 1.5 times
// that. The target is this same executable started again with --target: a Qt window with a line
// edit that prints its text whenever it changes.
#include "kit/Clock.h"
#include "platform/x11/X11ClipboardPort.h"
#include "platform/x11/X11DesktopTrust.h"
#include "platform/x11/X11FrontWindowProvider.h"
#include "platform/x11/X11KeystrokeSink.h"
#include "platform/x11/X11Session.h"
#include "services/PasteboardBorrower.h"
#include "services/SnippetInsertionService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSocketNotifier>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Runs the event loop until `condition` holds: QTest::qWaitFor sleeps 10 ms between its rounds,
// which would delay every selection request the target makes of us and so the measured road.
bool runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return condition();
}

int runTarget(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.resize(400, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("text %s\n", text.toUtf8().toBase64().constData());
        std::fflush(stdout);
    });
    edit.show();
    edit.activateWindow();
    std::printf("ready %llu\n", static_cast<unsigned long long>(edit.winId()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit"))
            app.quit();
        else
            edit.clear();
    });
    return app.exec();
}

struct Target
{
    QProcess process;
    QString lastText;
    quint64 window = 0;

    bool start(const QString &program)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QList<QByteArray> words = process.readLine().trimmed().split(' ');
                if (words.value(0) == "ready")
                    window = words.value(1).toULongLong();
                else if (words.value(0) == "text")
                    lastText = QString::fromUtf8(QByteArray::fromBase64(words.value(1)));
            }
        });
        process.start(program, {QStringLiteral("--target")});
        if (!runUntil([this] { return window != 0; }, 10000))
            return false;
        return QProcess::execute(QStringLiteral("xdotool"),
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)})
            == 0;
    }
    ~Target()
    {
        process.write("quit\n");
        if (!process.waitForFinished(3000))
            process.kill();
    }
};

void insertionToText(benchmark::State &state)
{
    if (!X11Session::isAvailable()) {
        state.SkipWithError("needs an X11 display");
        return;
    }
    X11ClipboardPort clipboard(QClipboard::Clipboard);
    X11ClipboardPort primary(QClipboard::Selection);
    PasteboardBorrower borrower(clipboard);
    PasteboardBorrower primaryBorrower(primary);
    X11KeystrokeSink sink;
    X11FrontWindowProvider windows;
    X11DesktopTrust trust;
    SnippetInsertionService service(SnippetInsertionService::Dependencies {
        [] { return InsertionSettings {}; },
        &borrower,
        &primaryBorrower,
        KeystrokePoster::live(sink),
        [&] { return trust.isTrusted(); },
        &windows,
        &Scheduler::live(),
    });

    Target target;
    if (!target.start(QCoreApplication::applicationFilePath())) {
        state.SkipWithError("the target did not start");
        return;
    }
    const auto insertionTarget = InsertionTarget::current(windows);
    double totalMs = 0;
    int round = 0;
    for (auto _ : state) {
        target.process.write("clear\n");
        (void)runUntil([&] { return target.lastText.isEmpty(); }, 5000);
        const QString text = QStringLiteral("snippet text %1").arg(++round);
        std::optional<InsertionOutcome> outcome;
        QElapsedTimer timer;
        timer.start();
        service.insert(text, 0, InsertionMode::paste, insertionTarget, {}, [&](InsertionOutcome o) { outcome = o; });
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
