// Start-up of the application against a bare Qt tray program built beside it (this executable
// started with --bare-tray): process start until the bus name is owned and the tray icon shown,
// measured side by side in one run, and the application's resident memory after start.
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <functional>

namespace {

// Differs from the application's own name, so both programs can be on the same session bus.
const QString bareBusName = QStringLiteral("dev.orbin.QuorvelleBench.BareTray");

// The bare program: a QApplication that owns a bus name and shows a tray icon, nothing else.
int runBareTray(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // DontQueueService makes the request fail at once when the name is taken, instead of waiting
    // in line for it.
    bus.interface()->registerService(bareBusName, QDBusConnectionInterface::DontQueueService);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGray);
    QSystemTrayIcon tray {QIcon(pixmap)};
    tray.setToolTip(QStringLiteral("bare"));
    tray.show();
    // measure() stops its clock on this exact text, so it comes after the bus name request and
    // show(), and must match the ready line that main() passes.
    std::fprintf(stderr, "bare tray is running\n");
    std::fflush(stderr);
    return app.exec();
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds = 60000)
{
    // The condition is tested before the deadline, so one that already holds succeeds even with no
    // time left. A condition that blocks can overrun the timeout.
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // QProcess delivers output and state changes through the event loop; without this turn
        // measure() would see neither. The short sleep after it limits how late a ready line is
        // noticed.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}

struct Run
{
    // -1 means not measured: the program never printed its ready line.
    double milliseconds = -1;
    qint64 residentKilobytes = -1;
};

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line reads like "VmRSS:    51200 kB": dropping six characters, trimming and taking
        // the part before the space leaves 51200.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QString runXdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // Blocks until the tool ends. If it cannot be started the answer is empty text, which
    // panelShowing() takes as no panel.
    xdotool.waitForFinished(30000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

bool panelShowing()
{
    // The search prints one window id per match, so empty output means none. The anchors keep out
    // longer titles that merely contain these words.
    return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                           QStringLiteral("^Quick Insert$")})
                .isEmpty();
}

// Opens the Quick Insert panel with its shortcut and closes it with Escape.
bool openAndClosePanel()
{
    runXdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    if (!waitUntil(panelShowing, 30000))
        return false;
    runXdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    return waitUntil([] { return !panelShowing(); }, 30000);
}

// Starts a program and waits for its ready line on stderr; then stops it with SIGTERM.
Run measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
    const QByteArray &readyLine, bool withPanel = false)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // The ready line arrives on stderr; merging the channels lets readAll() return it along with
    // stdout.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QElapsedTimer timer;
    // Started before the process, so that creating it and loading its libraries count as start-up
    // time.
    timer.start();
    process.start(program, arguments);
    Run run;
    // Output is gathered across reads because the ready line may arrive in pieces. The wait also
    // ends when the program exits early, hence the second look at the output.
    if (waitUntil([&] {
            output += process.readAll();
            return output.contains(readyLine) || process.state() == QProcess::NotRunning;
        })
        && output.contains(readyLine)) {
        // Taken before the panel step, which therefore never adds to the start-up time.
        run.milliseconds = double(timer.nsecsElapsed()) / 1e6;
        if (withPanel && !openAndClosePanel())
            std::fprintf(stderr, "the panel did not open and close\n");
        // Has to be read while the process still runs, since its /proc entry goes away with it.
        run.residentKilobytes = residentKilobytes(process.processId());
    } else {
        std::fprintf(stderr, "%s did not get ready:\n%s\n", qPrintable(program), output.constData());
    }
    ::kill(pid_t(process.processId()), SIGTERM);
    // Waiting for the exit frees the bus name and the instance lock; a launch that overlapped the
    // old process would hand over to it and leave.
    if (!process.waitForFinished(30000))
        process.kill();
    return run;
}

// A library of `count` snippets in five folders, written the way the application stores them.
bool seedLibrary(const QString &storeFile, int count)
{
    auto container = QuorvelleStore::makeContainer(storeFile);
    if (!container) {
        std::fprintf(stderr, "could not make the library: %s\n", qPrintable(container.error().localizedDescription()));
        return false;
    }
    ModelContext &context = container.value()->mainContext();
    if (!QuorvelleStore::seedIfNeeded(context))
        return false;
    QList<SnippetFolder *> folders;
    for (int index = 0; index < 5; ++index)
        folders << context.insert(SnippetFolder::create(QStringLiteral("Folder %1").arg(index), index + 1, false));
    for (int index = 0; index < count; ++index) {
        // With five folders, index % 5 picks the folder and index / 5 counts up within it: snippet
        // 12 goes to folder 2 with number 2, after snippets 2 and 7. Changing the number of
        // folders means changing the divisor too.
        context.insert(
            Snippet::create(QStringLiteral("Snippet number %1").arg(index), QStringLiteral("/s%1").arg(index),
                QStringLiteral("Body of snippet %1 with {{name}} and some more words to search").arg(index),
                {QStringLiteral("tag%1").arg(index % 17)}, false, index / 5, folders.at(index % folders.size())));
    }
    return context.save().hasValue();
}

double median(QList<double> values)
{
    // The list is passed by value, so sorting leaves the caller's order alone. Nine values give
    // the one at index 4.
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before any application object exists, because a process may have only one and the
    // bare program makes its own.
    if (argc > 1 && qstrcmp(argv[1], "--bare-tray") == 0)
        return runBareTray(argc, argv);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString quorvelle
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/quorvelle-app"));
    QTemporaryDir sandbox;
    QDir(sandbox.path()).mkpath(QStringLiteral("data"));
    QDir(sandbox.path()).mkpath(QStringLiteral("config"));
    // Starts from the inherited environment so that the display and session bus still reach the
    // programs; only the data, config and inbox places move into the sandbox.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), sandbox.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QUORVELLE_INBOX"), sandbox.filePath(QStringLiteral("inbox")));

    const int librarySize = 10000;
    // The path under data must be the one the application opens below XDG_DATA_HOME, or the rounds
    // would not measure this library.
    if (!seedLibrary(sandbox.filePath(QStringLiteral("data/Quorvelle/Quorvelle.store")), librarySize))
        return 1;

    const int rounds = 9;
    QList<double> bare, full;
    qint64 memory = -1;
    // One warm-up of each, then alternating rounds, so that both see the same machine state.
    measure(self, {QStringLiteral("--bare-tray")}, environment, "bare tray is running");
    measure(quorvelle, {}, environment, "Quorvelle is running");
    for (int round = 0; round < rounds; ++round) {
        bare << measure(self, {QStringLiteral("--bare-tray")}, environment, "bare tray is running").milliseconds;
        const Run run = measure(quorvelle, {}, environment, "Quorvelle is running");
        full << run.milliseconds;
        // Keeps the largest figure of the rounds, not the median; a failed round's -1 never
        // replaces a real one.
        memory = std::max(memory, run.residentKilobytes);
    }
    const double bareMedian = median(bare);
    const double fullMedian = median(full);
    std::printf("start with a library of %d snippets until the bus name is owned and the tray icon shown (median of "
                "%d)\n",
        librarySize, rounds);
    std::printf("  bare Qt tray program   %8.1f ms\n", bareMedian);
    std::printf("  quorvelle-app          %8.1f ms\n", fullMedian);
    std::printf("  ratio                  %8.2fx (goal: at most 2x)\n", fullMedian / bareMedian);
    // A run of its own after the timed rounds, as the panel's memory would otherwise count in the
    // plain figure.
    const Run withPanel = measure(quorvelle, {}, environment, "Quorvelle is running", true);
    std::printf("resident memory of quorvelle-app after start: %.1f MB\n", memory / 1024.0);
    std::printf("resident memory after start and one panel opened and closed: %.1f MB (goal: at most 60 MB)\n",
        withPanel.residentKilobytes / 1024.0);
    // Failed rounds sort first as -1, so a median turns negative once five of the nine fail. The
    // printed goals do not affect the exit status.
    return bareMedian > 0 && fullMedian > 0 ? 0 : 1;
}
