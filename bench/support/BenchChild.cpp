#include "bench/support/BenchChild.h"

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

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

void quitOnStdin(QApplication &app, QSocketNotifier &input, const std::function<void()> &onLine)
{
    QObject::connect(&input, &QSocketNotifier::activated, [&app, onLine] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit"))
            app.quit();
        else if (onLine)
            onLine();
    });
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
    quitOnStdin(app, input, [&] { edit.clear(); });
    return app.exec();
}

BenchChild::~BenchChild()
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGCONT);
    process.write("quit\n");
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished(3000);
}

bool BenchChild::start(const QString &mode)
{
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
        while (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            if (words.value(0) == "ready") {
                ready = true;
                window = words.value(1).toULongLong();
            } else if (words.value(0) == "text") {
                lastText = QString::fromUtf8(QByteArray::fromBase64(words.value(1)));
            }
        }
    });
    process.start(QCoreApplication::applicationFilePath(), {mode});
    return runUntil([this] { return ready; }, 10000);
}

bool BenchChild::activate()
{
    return QProcess::execute(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)})
        == 0;
}
