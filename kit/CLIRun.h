#pragma once

#include "kit/CLIEnvironment.h"
#include "kit/CLIError.h"
#include "kit/CLIOptions.h"
#include "kit/Expected.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole behaviour of the `quorvelle` tool: parse, read, check, write, ring, report.
namespace QuorvelleCLI {

extern const QString usage;

// Runs and reports any failure; returns the process's exit status.
int main(const QStringList &arguments, const CLIEnvironment &environment);
// The same with the process's own arguments, bytes as the shell passed them: one that is not
// valid UTF-8 is refused as standard input's bytes are (notUTF8), after parsing and help.
int mainWithArgumentBytes(const QList<QByteArray> &arguments, const CLIEnvironment &environment);
Expected<void, CLIError> run(const QStringList &arguments, const CLIEnvironment &environment);
Expected<QString, CLIError> readText(const CLIOptions::TextSource &source, const CLIEnvironment &environment);
// Standard input's bytes: one leading byte-order mark dropped, the rest strict UTF-8.
Expected<QString, CLIError> decodeText(const QByteArray &bytes);
// Without trailing white space (line breaks included), judged Character by Character.
QString trimmingTrailingWhitespace(const QString &text);

} // namespace QuorvelleCLI
