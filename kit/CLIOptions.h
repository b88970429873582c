#pragma once

#include "kit/CLIError.h"
#include "kit/Expected.h"
#include "kit/InboxPayload.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The parsed command line of the `quorvelle` tool.
struct CLIOptions
{
    struct TextSource
    {
        enum class Kind { arguments, file, standardInput };
        Kind kind = Kind::standardInput;
        // The joined text words, or the path given with --file.
        QString value;

        static TextSource arguments(const QString &text) { return {Kind::arguments, text}; }
        static TextSource file(const QString &path) { return {Kind::file, path}; }
        static TextSource standardInput() { return {}; }

        friend bool operator==(const TextSource &, const TextSource &) = default;
    };

    InboxPayload::Destination destination = InboxPayload::Destination::snippet;
    TextSource source;
    std::optional<QString> title;
    std::optional<QString> trigger;
    std::optional<QString> folder;
    QStringList tags;
    bool showHelp = false;

    friend bool operator==(const CLIOptions &, const CLIOptions &) = default;

    // The arguments after the command's name. Fails with CLIError::Kind::usage only.
    static Expected<CLIOptions, CLIError> parse(const QStringList &arguments);
    // Advances `index` to the option's value and returns it; "-", "--" and options are no values.
    static Expected<QString, CLIError> optionValue(
        const QString &option, qsizetype &index, const QStringList &arguments);
    // A comma-separated tag text: pieces trimmed of tabs and spaces, empty ones dropped, order
    // and repeats kept.
    static QStringList parseTagText(QStringView text);
    static const QSet<QString> &helpFlags();
};
