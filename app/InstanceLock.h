#pragma once

#include <QString>

// The single-instance guard of one library: an advisory lock (flock) on "Quorvelle.lock" in the
// data folder, held for the life of the process and dropped by the kernel when it ends, also
// after a crash. The bus name alone cannot guard the store: an instance started without a bus,
// or on another bus, never sees it.
class InstanceLock
{
public:
    enum class State {
        // This process holds the lock.
        held,
        // Another process holds it: this launch is a second one and must not open the store.
        heldByAnother,
        // No lock could be taken (a folder that cannot be created or read); the store's own
        // checks decide whether the launch goes on.
        unavailable,
    };

    explicit InstanceLock(const QString &folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State state() const { return m_state; }
    // Why the lock is unavailable, as the file system said.
    QString error() const { return m_error; }

    static inline const QString fileName = QStringLiteral("Quorvelle.lock");

private:
    int m_fd = -1;
    State m_state = State::unavailable;
    QString m_error;
};
