#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

// Turns SIGTERM, SIGINT, SIGHUP (and whatever else it is given) into a Qt signal on the main
// thread's event loop; a SIGHUP that was ignored at start (nohup) stays ignored. The handler only
// writes the signal number into a pipe (the one thing that is safe in a signal handler); a socket
// notifier reads it back on the loop. One watcher per process.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~UnixSignalWatcher() override;

    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void signalReceived(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_signals;
};
