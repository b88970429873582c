#pragma once

#include "tests/support/PrivateBus.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// QTest::qWaitFor with the bound these tests need: starting the sanitized application under a
// loaded machine can take longer than the test support's 5 s (a bound against a hang, not a
// measure of speed).
bool waitUntil(const std::function<bool()> &condition, int timeoutMilliseconds = 60000);

// Private XDG folders and inbox for one run of the real programs.
class AppSandbox
{
public:
    AppSandbox();
    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    QString supportFolder() const { return path(QStringLiteral("data/Quorvelle")); }
    QString storeFile() const { return path(QStringLiteral("data/Quorvelle/Quorvelle.store")); }
    QString inbox() const { return path(QStringLiteral("inbox")); }
    // The environment of a child: the isolated folders, the given bus (none: no bus at all).
    QProcessEnvironment environment(const PrivateBus *bus) const;

private:
    QTemporaryDir m_root;
};

QString builtProgram(const QString &name);

// One run of quorvelle-app, its output collected.
class AppRun
{
public:
    explicit AppRun(const QProcessEnvironment &environment, const QStringList &arguments = {});
    ~AppRun();
    QProcess &process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for the end; false when it did not end.
    bool waitForExit(int timeoutMilliseconds = 60000);
    int exitCode() const { return m_process.exitCode(); }
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    // Everything written so far to stdout and stderr.
    QString output();
    void signal(int signalNumber);

private:
    QProcess m_process;
    QByteArray m_output;
};
