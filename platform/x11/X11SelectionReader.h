#pragma once

#include "platform/ClipboardPort.h"

#include <QByteArray>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <optional>

class QThread;

// Reads another program's selection (CLIPBOARD or PRIMARY) on a worker thread, over an X
// connection of its own: a hung or slow owner costs that thread at most the time-out, never the
// main thread. Results are delivered on the thread this object lives in.
class X11SelectionReader final : public QObject
{
public:
    enum class Scope {
        // The plain text only, asked for as UTF8_STRING first.
        text,
        // Every real format, to be written back byte for byte.
        everything,
    };
    using Done = std::function<void(std::optional<ClipboardContents>)>;

    explicit X11SelectionReader(QByteArray selection, QObject *parent = nullptr);
    // Waits for running reads; each ends by its own time-out.
    ~X11SelectionReader() override;

    void read(Scope scope, std::chrono::milliseconds timeout, Done done);

    // The read itself; blocks up to `timeout`. None when the owner did not answer in time or the
    // display could not be reached.
    static std::optional<ClipboardContents> readNow(
        const QByteArray &selection, Scope scope, std::chrono::milliseconds timeout);

private:
    QByteArray m_selection;
    QSet<QThread *> m_running;
};
