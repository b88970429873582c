#include "kit/CLIEnvironment.h"
#include "kit/CLIRun.h"

#include <QStringList>

// No QCoreApplication: the tool needs no event loop, and one push should cost little more than
// starting a process.
int main(int argc, char **argv)
{
    QStringList arguments;
    arguments.reserve(argc > 0 ? argc - 1 : 0);
    for (int index = 1; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return QuorvelleCLI::main(arguments, CLIEnvironment::live());
}
