#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Runs the built `quorvelle` binary as a user's shell would, with a chosen standard input, and
// collects its exact output bytes and exit status.
struct ToolInput
{
    enum class Kind { bytes, terminal, path };
    Kind kind = Kind::bytes;
    QByteArray bytes;
    QString path;

    static ToolInput pipe(QByteArray bytes) { return {Kind::bytes, std::move(bytes), {}}; }
    // A pseudo-terminal, so the tool sees an interactive standard input.
    static ToolInput terminal() { return {Kind::terminal, {}, {}}; }
    static ToolInput file(QString path) { return {Kind::path, {}, std::move(path)}; }
};

struct ToolResult
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QString toolPath();

// `environment` overrides the test's own environment; a null value removes the variable.
ToolResult runTool(const QStringList &arguments, const ToolInput &input = ToolInput::pipe({}),
    const QMap<QString, std::optional<QString>> &environment = {});
// The same with arguments as raw bytes, as a shell may pass them.
ToolResult runToolWithBytes(const QList<QByteArray> &arguments, const ToolInput &input = ToolInput::pipe({}),
    const QMap<QString, std::optional<QString>> &environment = {});

// Runs the event loop until `condition` holds or `milliseconds` pass; returns the condition.
template <typename Condition> bool processEventsUntil(Condition condition, int milliseconds = 10000);

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

template <typename Condition> bool processEventsUntil(Condition condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
