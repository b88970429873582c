/*
 * Turns the argument list into a CLIOptions value or a usage error, without touching files or
 * standard input. A first pass looks only for help; the second sorts arguments into words, flags
 * and options with values, moving its index through optionValue when an option takes the argument
 * after it. Conflicts between sources or with the scratchpad are judged after the loop, so they
 * are found in whatever order the options came.
 */
#include "kit/CLIOptions.h"

#include "kit/Unicode.h"

const QSet<QString> &CLIOptions::helpFlags()
{
    static const QSet<QString> flags {QStringLiteral("-h"), QStringLiteral("--help")};
    return flags;
}

QStringList CLIOptions::parseTagText(QStringView text)
{
    QStringList tags;
    for (const QStringView piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringView trimmed = Unicode::trimmedBlank(piece);
        // A piece of blanks alone survives the split and is dropped here: "k8s, ,ops" gives k8s
        // and ops.
        if (!trimmed.isEmpty())
            tags << trimmed.toString();
    }
    return tags;
}

Expected<QString, CLIError> CLIOptions::optionValue(
    const QString &option, qsizetype &index, const QStringList &arguments)
{
    ++index;
    // An empty string passes as a value, while "-5" is refused because of its dash.
    if (index >= arguments.size() || arguments.at(index).startsWith(u'-'))
        return unexpected(CLIError::usage(option + QStringLiteral(" needs a value.")));
    return arguments.at(index);
}

Expected<CLIOptions, CLIError> CLIOptions::parse(const QStringList &arguments)
{
    const QString separator = QStringLiteral("--");
    // Help wins over mistakes elsewhere, so "--title --help" shows help instead of reporting a
    // missing value. After "--" the same word is text.
    for (const QString &argument : arguments) {
        if (argument == separator)
            break;
        if (helpFlags().contains(argument)) {
            CLIOptions help;
            help.showHelp = true;
            return help;
        }
    }

    CLIOptions options;
    std::optional<QString> filePath;
    QStringList words;
    bool dashSeen = false;
    bool separatorSeen = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        // After the separator even a second "--" is a word.
        if (separatorSeen || !argument.startsWith(u'-')) {
            words << argument;
            continue;
        }
        if (argument == separator) {
            separatorSeen = true;
            continue;
        }
        if (argument == u"-") {
            dashSeen = true;
            continue;
        }
        if (argument == u"-s" || argument == u"--scratchpad") {
            options.destination = InboxPayload::Destination::scratchpad;
            continue;
        }
        // Stays null for --tags alone, whose value is parsed into a list instead of stored as it
        // is; a repeated option overwrites the earlier value.
        std::optional<QString> *target = nullptr;
        if (argument == u"-t" || argument == u"--title")
            target = &options.title;
        else if (argument == u"-k" || argument == u"--trigger")
            target = &options.trigger;
        else if (argument == u"-f" || argument == u"--folder")
            target = &options.folder;
        else if (argument == u"--file")
            target = &filePath;
        else if (argument != u"--tags")
            return unexpected(CLIError::usage(QStringLiteral("Unknown option ") + argument + QStringLiteral(".")));

        auto value = optionValue(argument, index, arguments);
        if (!value)
            return unexpected(value.error());
        if (target)
            *target = *value;
        else
            options.tags = parseTagText(*value);
    }

    const int sources = int(filePath.has_value()) + int(!words.isEmpty()) + int(dashSeen);
    if (sources > 1)
        return unexpected(
            CLIError::usage(QStringLiteral("Give the text one way: as arguments, with --file, or on standard input.")));
    if (options.destination == InboxPayload::Destination::scratchpad
        && (options.title || options.trigger || options.folder || !options.tags.isEmpty()))
        return unexpected(CLIError::usage(QStringLiteral(
            "--title, --trigger, --folder, and --tags describe a snippet. They do not apply with --scratchpad.")));

    // Neither branch runs for "-" or for no source at all: the default TextSource is already
    // standard input.
    if (filePath)
        options.source = TextSource::file(*filePath);
    else if (!words.isEmpty())
        options.source = TextSource::arguments(words.join(u' '));
    return options;
}
