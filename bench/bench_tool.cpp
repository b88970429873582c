// One push as a whole process (start to exit, the application's name owned, a bus present) next
// to dbus-send of the same signal, started alternately in one run; prints medians and their ratio.

#include "kit/AppIdentity.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double runOnce(const QList<QByteArray> &command)
{
    QList<QByteArray> storage = command;
    QList<char *> argv;
    for (QByteArray &argument : storage)
        argv << argument.data();
    argv << nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv.first(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0)
        ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command.first().constData());
        std::exit(1);
    }
    return seconds * 1000.0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An optional first argument is the number of rounds; other arguments (for other benchmarks
    // run by the same script) are ignored.
    bool numeric = false;
    const int asked = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&numeric) : 0;
    const int rounds = numeric ? std::max(5, asked) : 200;
    QString tool = qEnvironmentVariable("QUORVELLE_TOOL");
    if (tool.isEmpty())
        tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/quorvelle");
    if (!QFile::exists(tool)) {
        std::fprintf(stderr, "no tool at %s (set QUORVELLE_TOOL)\n", qPrintable(tool));
        return 1;
    }

    // A private bus, so the measurement neither disturbs nor is disturbed by a desktop session.
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon.setStandardErrorFile(QProcess::nullDevice());
    while (daemon.waitForStarted() && !daemon.canReadLine() && daemon.waitForReadyRead(10000)) { }
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    if (address.isEmpty()) {
        std::fprintf(stderr, "could not start dbus-daemon\n");
        return 1;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("bench"));
    // The running application: owns its name and listens for the bell.
    if (!bus.registerService(AppIdentity::busName)
        || !bus.connect(QString(), AppIdentity::busObjectPath, AppIdentity::busInterface, AppIdentity::doorbellMember,
            &app, SLOT(deleteLater()))) {
        std::fprintf(stderr, "could not take the application's bus name\n");
        return 1;
    }

    // Two inboxes: on a memory file system (as $XDG_RUNTIME_DIR is), where the two fsyncs of the
    // atomic write cost nothing, and in the temporary folder, on whatever disk holds it.
    QString memoryBase = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (memoryBase.isEmpty())
        memoryBase = QStringLiteral("/dev/shm");
    QTemporaryDir memoryInbox(memoryBase + QStringLiteral("/bench_tool-XXXXXX"));
    QTemporaryDir diskInbox;
    if (!memoryInbox.isValid() || !diskInbox.isValid()) {
        std::fprintf(stderr, "could not create the inbox folders\n");
        return 1;
    }
    const QByteArray fileName = "3F2504E0-4F89-41D3-9A0C-0305E82C3301.json";
    const QList<QByteArray> dbusSend {"dbus-send", "--session", "--type=signal", AppIdentity::busObjectPath.toUtf8(),
        (AppIdentity::busInterface + u'.' + AppIdentity::doorbellMember).toUtf8(), "string:" + fileName};
    const QList<QByteArray> push {
        QFile::encodeName(tool), "kubectl get pods -A", "--title", "All pods", "--tags", "k8s,ops"};
    const QList<QByteArray> help {QFile::encodeName(tool), "--help"};
    auto pushInto = [&](const QTemporaryDir &inbox) {
        qputenv("QUORVELLE_INBOX", QFile::encodeName(inbox.path()));
        return runOnce(push);
    };

    for (int warmup = 0; warmup < 5; ++warmup) {
        runOnce(dbusSend);
        pushInto(memoryInbox);
    }
    QList<double> sendTimes, memoryTimes, diskTimes, helpTimes;
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order, so neither side always runs on a warmer cache.
        if (round % 2 == 0) {
            sendTimes << runOnce(dbusSend);
            memoryTimes << pushInto(memoryInbox);
        } else {
            memoryTimes << pushInto(memoryInbox);
            sendTimes << runOnce(dbusSend);
        }
        diskTimes << pushInto(diskInbox);
        helpTimes << runOnce(help);
    }
    const int written = int(
        QDir(memoryInbox.path()).entryList(QDir::Files).size() + QDir(diskInbox.path()).entryList(QDir::Files).size());

    const double send = median(sendTimes);
    const double memory = median(memoryTimes);
    const double disk = median(diskTimes);
    std::printf("rounds: %d, %d payload files written\n", rounds, written);
    std::printf("dbus-send --session --type=signal           median %7.3f ms\n", send);
    std::printf("quorvelle --help (no bus, no file)          median %7.3f ms  ratio %.2f\n", median(helpTimes),
        median(helpTimes) / send);
    std::printf("quorvelle push, inbox in %-18s median %7.3f ms  ratio %.2f (at most 2.00)\n", qPrintable(memoryBase),
        memory, memory / send);
    std::printf("quorvelle push, inbox in %-18s median %7.3f ms  ratio %.2f (two fsyncs on disk)\n",
        qPrintable(QDir::tempPath()), disk, disk / send);

    bus.unregisterService(AppIdentity::busName);
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    daemon.kill();
    daemon.waitForFinished();
    return 0;
}
