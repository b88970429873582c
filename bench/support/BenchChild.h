#pragma once

#include <QProcess>
#include <QString>

#include <functional>

class QApplication;
class QSocketNotifier;

// Runs the event loop until `condition` holds: QTest::qWaitFor sleeps 10 ms between its rounds,
// which would delay every selection request the target makes of us and so the measured road.
bool runUntil(const std::function<bool()> &condition, int timeoutMs);

// Quits `app` on "quit" or when standard input ends; any other line calls `onLine`, if set.
void quitOnStdin(QApplication &app, QSocketNotifier &input, const std::function<void()> &onLine);

// The target the insertion benchmarks paste into, run by this same executable in its own process:
// a line edit that prints "ready <window id>" once shown and "text <base64>" whenever its text
// changes, and reads "clear" and "quit" on standard input.
int runTarget(int argc, char **argv);

// This same executable started again with a mode argument, and what it has reported: "ready"
// (with a window id, from a target) and the target's "text".
struct BenchChild
{
    QProcess process;
    QString lastText;
    quint64 window = 0;
    bool ready = false;

    BenchChild() = default;
    BenchChild(const BenchChild &) = delete;
    BenchChild &operator=(const BenchChild &) = delete;
    // A child left stopped (SIGSTOP) is woken first, or it would never read "quit".
    ~BenchChild();

    // Whether it reported "ready" within 10 s.
    bool start(const QString &mode);
    // Activates the reported window through the window manager, as a user's click would.
    bool activate();
};
