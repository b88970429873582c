/*
 * Checks how the session bus address is worked out from a set of environment variables and,
 * failing those, from a socket on disk. Real socket files, a plain file and an empty folder are
 * laid out in a temporary directory, then a table of variable pairs is run against them. Each case
 * builds its own environment, so the variables of the process running the tests play no part.
 */
#include "kit/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A listening socket file, as a bus daemon leaves at $XDG_RUNTIME_DIR/bus.
bool makeSocket(const QString &path)
{
    // A socket address holds bytes, so the path is first converted to the file system's encoding.
    const QByteArray native = QFile::encodeName(path);
    // Zeroing the whole address also supplies the terminating NUL after the copied path.
    sockaddr_un address {};
    // Using >= keeps one byte for that NUL: with the 108-byte field of Linux, 107 bytes fit and
    // 108 are refused.
    if (size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    // bind creates the socket file and closing the descriptor does not remove it, so the path
    // stays behind for the test to find.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

// The application, its doorbell listener and the tool all find the bus by this one rule.
TEST(SessionBus, TheAddressVariableElseTheRuntimeFoldersBusSocket)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString withSocket = root.filePath(QStringLiteral("run"));
    const QString withSpace = root.filePath(QStringLiteral("run user"));
    const QString withFile = root.filePath(QStringLiteral("file"));
    const QString empty = root.filePath(QStringLiteral("empty"));
    for (const QString &folder : {withSocket, withSpace, withFile, empty})
        ASSERT_TRUE(QDir().mkpath(folder));
    // This also fails when the temporary directory's path is too long for a socket address.
    ASSERT_TRUE(makeSocket(withSocket + QStringLiteral("/bus")));
    ASSERT_TRUE(makeSocket(withSpace + QStringLiteral("/bus")));
    QFile plain(withFile + QStringLiteral("/bus"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // Null and empty differ here: QString() leaves a variable out, while QStringLiteral("") is not
    // null and sets it to an empty value.
    struct Case
    {
        const char *name;
        QString address; // DBUS_SESSION_BUS_ADDRESS; null: unset
        QString runtime; // XDG_RUNTIME_DIR; null: unset
        QString expected; // empty: no bus
    };
    // The variable's text must come back whole, guid part included.
    const QString given = QStringLiteral("unix:path=/run/user/1000/bus,guid=0123");
    // The folder name has a space, which an address value must carry as %20.
    QString escapedSpace = withSpace;
    escapedSpace.replace(QLatin1Char(' '), QStringLiteral("%20"));
    const std::vector<Case> cases = {
        {"the variable wins", given, withSocket, given},
        {"the variable alone", given, QString(), given},
        {"an empty variable counts as none", QStringLiteral(""), withSocket,
            QStringLiteral("unix:path=") + withSocket + QStringLiteral("/bus")},
        {"the runtime folder's socket", QString(), withSocket,
            QStringLiteral("unix:path=") + withSocket + QStringLiteral("/bus")},
        {"a path escaped as an address value", QString(), withSpace,
            QStringLiteral("unix:path=") + escapedSpace + QStringLiteral("/bus")},
        {"a file that is no socket", QString(), withFile, QString()},
        {"no socket at all", QString(), empty, QString()},
        {"a relative runtime folder", QString(), QStringLiteral("run"), QString()},
        {"nothing set", QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment;
        if (!c.address.isNull())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), c.address);
        if (!c.runtime.isNull())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), c.runtime);
        const Expected<QString, QString> address = SessionBus::address(environment);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(address.hasValue()) << qPrintable(address ? *address : QString());
            if (!address) {
                EXPECT_TRUE(address.error().startsWith(QStringLiteral("there is no session bus")));
            }
        } else {
            // An assertion, since the next line reads a value that exists only on success.
            ASSERT_TRUE(address.hasValue()) << qPrintable(address.error());
            EXPECT_EQ(*address, c.expected);
        }
    }
}
