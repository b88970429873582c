/*
 * Spawns the tool, feeds its standard input and gathers both outputs in one poll loop, then reaps
 * the process. The QString form only converts its arguments and hands over to the byte form, which
 * does the work. If the pipes, the input or the spawn fail, the result keeps its default status of
 * -1 and empty output, so a test sees a status that no real exit gives.
 */
#include "ToolProcess.h"

#include <QFile>
#include <QProcessEnvironment>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

// With the variable unset this yields /bin/quorvelle.
QString toolPath()
{
    return qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/bin/quorvelle");
}

ToolResult runTool(
    const QStringList &arguments, const ToolInput &input, const QMap<QString, std::optional<QString>> &environment)
{
    QList<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes << argument.toLocal8Bit();
    return runToolWithBytes(bytes, input, environment);
}

ToolResult runToolWithBytes(const QList<QByteArray> &arguments, const ToolInput &input,
    const QMap<QString, std::optional<QString>> &environment)
{
    // The tool may exit before it has read all that is offered (too large input).
    std::signal(SIGPIPE, SIG_IGN);
    ToolResult result;

    QProcessEnvironment merged = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        if (it.value())
            merged.insert(it.key(), *it.value());
        else
            merged.remove(it.key());
    }
    // `envp` holds bare pointers into these arrays, so they must stay alive and unchanged until
    // posix_spawn has returned. The same goes for `argStorage` and `argv`.
    QList<QByteArray> envStorage;
    for (const QString &entry : merged.toStringList())
        envStorage << entry.toLocal8Bit();
    QList<char *> envp;
    for (QByteArray &entry : envStorage)
        envp << entry.data();
    envp << nullptr;

    QList<QByteArray> argStorage {QFile::encodeName(toolPath())};
    argStorage << arguments;
    QList<char *> argv;
    for (QByteArray &argument : argStorage)
        argv << argument.data();
    argv << nullptr;

    int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
    // Close-on-exec keeps the child from inheriting the spare pipe ends. If it held the write end
    // of its own input, it would never see end of file. The copies made by dup2 below lose the
    // flag and stay open.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        return result;
    int childInput = -1;
    int master = -1;
    if (input.kind == ToolInput::Kind::bytes) {
        if (::pipe2(inPipe, O_CLOEXEC) != 0)
            return result;
        childInput = inPipe[0];
    } else if (input.kind == ToolInput::Kind::terminal) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's own controlling terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return result;
        childInput = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else {
        childInput = ::open(QFile::encodeName(input.path).constData(), O_RDONLY | O_CLOEXEC);
    }
    if (childInput < 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childInput, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv.first(), &actions, nullptr, argv.data(), envp.data());
    // The parent now drops its copies of the child's ends. While it held the write ends of the
    // output pipes, the reads below would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(childInput);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        if (inPipe[1] >= 0)
            ::close(inPipe[1]);
        if (master >= 0)
            ::close(master);
        return result;
    }

    int writeFd = inPipe[1];
    qsizetype written = 0;
    // Closing the write end is what gives the tool end of file, so empty input is finished before
    // the loop starts.
    if (writeFd >= 0 && input.bytes.isEmpty()) {
        ::close(writeFd);
        writeFd = -1;
    }
    // A blocking write of more than the pipe holds could wait for the tool while the tool waits
    // for its full output pipe to be drained.
    if (writeFd >= 0)
        ::fcntl(writeFd, F_SETFL, O_NONBLOCK);
    int readFds[2] = {outPipe[0], errPipe[0]};
    QByteArray *sinks[2] = {&result.out, &result.err};
    // The loop ends when both outputs are closed, not when the input is used up, as the tool may
    // refuse large input early.
    while (readFds[0] >= 0 || readFds[1] >= 0) {
        pollfd fds[3];
        int count = 0;
        // poll() skips negative descriptors and reports no events for them, so closed ends keep
        // their places and the writer stays at index 2.
        for (int fd : readFds)
            fds[count++] = pollfd {fd, POLLIN, 0};
        fds[count++] = pollfd {writeFd, POLLOUT, 0};
        if (::poll(fds, nfds_t(count), -1) < 0 && errno != EINTR)
            break;
        for (int index = 0; index < 2; ++index) {
            // A closed pipe may report POLLHUP without POLLIN; the read then returns 0 and retires
            // the descriptor.
            if (readFds[index] < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t got = ::read(readFds[index], buffer, sizeof buffer);
            if (got > 0) {
                sinks[index]->append(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                ::close(readFds[index]);
                readFds[index] = -1;
            }
        }
        if (writeFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put
                = ::write(writeFd, input.bytes.constData() + written, size_t(input.bytes.size() - written));
            if (put > 0)
                written += put;
            // EAGAIN and EINTR leave the rest for the next round. Other errors, such as EPIPE
            // after the tool has exited, end the writing.
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.bytes.size()) {
                ::close(writeFd);
                writeFd = -1;
            }
        }
    }
    if (writeFd >= 0)
        ::close(writeFd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // The master stays open until the tool has exited, since closing it earlier would hang up the
    // tool's terminal.
    if (master >= 0)
        ::close(master);
    // Death by a signal is reported as shells do: signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
