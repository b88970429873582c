/*
 * Tries once, in the constructor, to take the lock and leaves the outcome in the state; a failure
 * before the lock call keeps the initial `unavailable`. The lock lives as long as the open
 * descriptor, so that stays open while the lock is held and is closed in the destructor.
 */
#include "app/InstanceLock.h"

#include "kit/AppIdentity.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &folder)
{
    if (!AppIdentity::ensurePrivateDirectory(folder, &m_error))
        return;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + fileName);
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could keep
    // the lock after this process ends.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Kept because the second open may overwrite errno; the message tells why the first one
    // failed.
    const int openError = errno;
    // flock needs no write access: a lock file the user made read-only still guards.
    if (m_fd < 0 && (openError == EACCES || openError == EROFS))
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        m_error = QStringLiteral("Could not open %1: %2")
                      .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(openError)));
        return;
    }
    int result = 0;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        m_state = State::heldByAnother;
    } else {
        m_error = QStringLiteral("Could not lock %1: %2")
                      .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
