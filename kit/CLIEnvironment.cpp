#include "kit/CLIEnvironment.h"

#include "kit/DoorbellSender.h"
#include "kit/QuorvelleInbox.h"
#include "kit/Unicode.h"

#include <QFile>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sentence(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

void writeLine(int fd, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        left -= written;
    }
}

struct ReadResult
{
    QByteArray bytes;
    int error = 0;
};

// Chunks until end of input, or until more than the limit is held.
ReadResult readUpToLimit(int fd)
{
    ReadResult result;
    char chunk[CLIEnvironment::readChunkBytes];
    while (result.bytes.size() <= CLIEnvironment::readLimitBytes) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            return result;
        }
        if (count == 0)
            break;
        result.bytes.append(chunk, count);
    }
    return result;
}

} // namespace

Expected<QByteArray, QString> CLIEnvironment::readBounded(int fd)
{
    ReadResult result = readUpToLimit(fd);
    if (result.error != 0)
        return unexpected(sentence(result.error));
    return std::move(result.bytes);
}

Expected<QString, CLIEnvironment::FileReadFailure> CLIEnvironment::readTextFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return unexpected(FileReadFailure {false, sentence(errno)});
    // The same bound as standard input: a regular file's size says it before reading, and an
    // endless source (a device, a FIFO) is cut off at the limit.
    // More than the content limit plus a byte-order mark is too large whatever the bytes are.
    const qint64 tooLargeFrom = QuorvelleInbox::maxContentBytes + 4;
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= tooLargeFrom) {
        ::close(fd);
        return unexpected(FileReadFailure {true, {}});
    }
    ReadResult result = readUpToLimit(fd);
    ::close(fd);
    if (result.error != 0)
        return unexpected(FileReadFailure {false, sentence(result.error)});
    if (result.bytes.size() >= tooLargeFrom)
        return unexpected(FileReadFailure {true, {}});
    QByteArrayView bytes = result.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (!Unicode::isValidUtf8(bytes))
        return unexpected(FileReadFailure {false, QStringLiteral("The file is not valid UTF-8 text.")});
    return QString::fromUtf8(bytes);
}

CLIEnvironment CLIEnvironment::live()
{
    // One bus connection for the doorbell and the question whether the application runs, made
    // only when a payload was written.
    auto bell = std::make_shared<DoorbellSender>();
    CLIEnvironment environment;
    environment.readStandardInput = [] { return readBounded(STDIN_FILENO); };
    environment.standardInputIsTerminal = [] { return ::isatty(STDIN_FILENO) == 1; };
    environment.readFile = [](const QString &path) { return readTextFile(path); };
    environment.inboxDirectory = QuorvelleInbox::directory(QProcessEnvironment::systemEnvironment());
    environment.ringDoorbell = [bell](const QString &fileName) { bell->ring(fileName); };
    environment.isAppRunning = [bell] { return bell->isApplicationRunning(); };
    environment.print = [](const QString &text) { writeLine(STDOUT_FILENO, text); };
    environment.printError = [](const QString &text) { writeLine(STDERR_FILENO, text); };
    return environment;
}
