#include "kit/CLIEnvironment.h"
#include "kit/CLIRun.h"

#include <QStringList>

#include <csignal>

// No QCoreApplication: the tool needs no event loop, and one push should cost little more than
// starting a process.
int main(int argc, char **argv)
{
    // A reader that went away (quorvelle x | true) must not turn a stored push into a failure.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    arguments.reserve(argc > 0 ? argc - 1 : 0);
    for (int index = 1; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return QuorvelleCLI::main(arguments, CLIEnvironment::live());
}
