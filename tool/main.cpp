#include "kit/CLIEnvironment.h"
#include "kit/CLIRun.h"

#include <QByteArray>
#include <QList>

#include <csignal>

// No QCoreApplication: the tool needs no event loop, and one push should cost little more than
// starting a process.
int main(int argc, char **argv)
{
    // A reader that went away (quorvelle x | true) must not turn a stored push into a failure.
    std::signal(SIGPIPE, SIG_IGN);
    // The bytes as given: decoding here would turn a bad byte into U+FFFD unseen.
    QList<QByteArray> arguments;
    arguments.reserve(argc > 0 ? argc - 1 : 0);
    for (int index = 1; index < argc; ++index)
        arguments << QByteArray(argv[index]);
    return QuorvelleCLI::mainWithArgumentBytes(arguments, CLIEnvironment::live());
}
