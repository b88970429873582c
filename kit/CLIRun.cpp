/*
 * Carries one run of the tool from arguments to exit status. The parsed options pick where the
 * text comes from; the text is checked, wrapped in a payload and written to the inbox, and only
 * then is the doorbell rung and a line printed. A failing step hands a CLIError up, and report()
 * alone turns it into output and a status. Standard input, files, printing and the bell are
 * reached through the CLIEnvironment, while the inbox is written directly, in the directory the
 * environment names.
 */
#include "kit/CLIRun.h"

#include "kit/QuorvelleInbox.h"
#include "kit/Unicode.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace {

const QString noTextMessage = QStringLiteral("No text given. Pass it as arguments, with --file, or on standard input.");

// A Character counts as white space when its first scalar is White_Space.
bool isWhiteSpaceCharacter(QStringView character)
{
    if (character.isEmpty())
        return false;
    // Characters beyond U+FFFF take two UTF-16 units, so a surrogate pair is joined before the
    // lookup; a lone surrogate is looked up as it is.
    char32_t first = character.at(0).unicode();
    if (character.size() > 1 && character.at(0).isHighSurrogate() && character.at(1).isLowSurrogate())
        first = QChar::surrogateToUcs4(character.at(0), character.at(1));
    return Unicode::isWhiteSpace(first);
}

} // namespace

const QString QuorvelleCLI::usage
    = QStringLiteral("Usage: quorvelle [options] [text ...]\n"
                     "\n"
                     "Sends text to Quorvelle as a new snippet, or onto the scratchpad.\n"
                     "The text comes from the arguments, from --file, or from standard input.\n"
                     "\n"
                     "Options:\n"
                     "  -s, --scratchpad        Append to the scratchpad instead of creating a snippet\n"
                     "  -t, --title <title>     Snippet title (default: the first line of the text)\n"
                     "  -k, --trigger <key>     Trigger keyword for the launcher, such as /deploy\n"
                     "  -f, --folder <name>     Folder for the snippet, created if missing\n"
                     "      --tags <a,b,c>      Comma-separated tags\n"
                     "      --file <path>       Read the text from a file\n"
                     "  -h, --help              Show this help\n"
                     "\n"
                     "Use -- before text that starts with a dash.\n"
                     "\n"
                     "Examples:\n"
                     "  git diff --staged | quorvelle --scratchpad\n"
                     "  quorvelle \"kubectl get pods -A\" --title \"All pods\" --trigger /kpods --tags k8s,ops\n"
                     "  quorvelle --file prompt.md --title \"PR review\" --folder \"AI Prompts\"");

// Walks the characters from the end and subtracts the UTF-16 length of each white one, so a CR LF
// pair goes as a whole: "a", space, CR, LF has length 4, drops to 2, then to 1, and "a" is left.
// Text of white space alone becomes empty.
QString QuorvelleCLI::trimmingTrailingWhitespace(const QString &text)
{
    const QList<QStringView> characters = Unicode::graphemes(text);
    qsizetype end = text.size();
    for (auto it = characters.crbegin(); it != characters.crend(); ++it) {
        if (!isWhiteSpaceCharacter(*it))
            break;
        end -= it->size();
    }
    return text.left(end);
}

Expected<QString, CLIError> QuorvelleCLI::decodeText(const QByteArray &bytes)
{
    QByteArrayView view = bytes;
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Checked before converting, since fromUtf8 would quietly put U+FFFD in place of bad bytes.
    if (!Unicode::isValidUtf8(view))
        return unexpected(CLIError::of(CLIError::Kind::notUTF8));
    return QString::fromUtf8(view);
}

Expected<QString, CLIError> QuorvelleCLI::readText(
    const CLIOptions::TextSource &source, const CLIEnvironment &environment)
{
    using Kind = CLIOptions::TextSource::Kind;
    switch (source.kind) {
    case Kind::arguments:
        // Arguments are taken as given; only text from a file or standard input loses its trailing
        // white space, such as the newline a command prints last.
        return source.value;
    case Kind::file: {
        auto text = environment.readFile(source.value);
        if (!text) {
            if (text.error().tooLarge)
                return unexpected(CLIError::of(CLIError::Kind::textTooLarge));
            return unexpected(CLIError::unreadableFile(source.value, text.error().reason));
        }
        return trimmingTrailingWhitespace(*text);
    }
    case Kind::standardInput:
        break;
    }
    // Without piped input a read would wait for typing, so a terminal gets a usage error, even
    // when "-" was given.
    if (environment.standardInputIsTerminal())
        return unexpected(CLIError::usage(noTextMessage));
    auto bytes = environment.readStandardInput();
    if (!bytes)
        return unexpected(CLIError::unreadableStandardInput(bytes.error()));
    // The three spare bytes are room for a byte-order mark. This is a coarse bound ahead of
    // decoding: input without a mark that is one final newline over the limit passes here and fits
    // once trimmed, and runParsed measures what remains.
    if (bytes->size() > QuorvelleInbox::maxContentBytes + 3)
        return unexpected(CLIError::of(CLIError::Kind::textTooLarge));
    auto text = decodeText(*bytes);
    if (!text)
        return text;
    return trimmingTrailingWhitespace(*text);
}

namespace {

// Steps 3 to 10 of a run: read, check, write, ring, report.
Expected<void, CLIError> runParsed(const CLIOptions &options, const CLIEnvironment &environment)
{
    auto text = QuorvelleCLI::readText(options.source, environment);
    if (!text)
        return unexpected(text.error());

    const QList<QStringView> characters = Unicode::graphemes(*text);
    // all_of is true for an empty list, so empty text ends here as well.
    if (std::all_of(characters.cbegin(), characters.cend(), isWhiteSpaceCharacter))
        return unexpected(CLIError::of(CLIError::Kind::emptyText));
    // Measured in UTF-8 bytes, not QString units: U+00E9 is one unit but two bytes.
    if (Unicode::utf8Length(*text) > QuorvelleInbox::maxContentBytes)
        return unexpected(CLIError::of(CLIError::Kind::textTooLarge));
    if (Unicode::containsNul(*text))
        return unexpected(CLIError::of(CLIError::Kind::containsNUL));

    InboxPayload payload;
    payload.id = QUuid::createUuid();
    payload.createdAt = QDateTime::currentDateTimeUtc();
    payload.destination = options.destination;
    payload.content = *text;
    payload.title = options.title;
    payload.trigger = options.trigger;
    payload.folder = options.folder;
    payload.tags = options.tags;
    payload.source = QStringLiteral("cli");

    auto name = QuorvelleInbox::write(payload, environment.inboxDirectory);
    if (!name)
        return unexpected(CLIError::inboxWriteFailed(name.error()));
    // The bell comes after the write, so the name it carries is that of a payload already written.
    environment.ringDoorbell(*name);

    const qsizetype count = characters.size();
    const QString noun = count == 1 ? QStringLiteral("character") : QStringLiteral("characters");
    const QString item = options.destination == InboxPayload::Destination::snippet
        ? QStringLiteral("a snippet")
        : QStringLiteral("text for the scratchpad");
    const QString amount = QString::number(count) + QLatin1Char(' ') + noun;
    // Asking after the ring lets the live DoorbellSender reuse the answer it got while ringing. An
    // unreachable bus counts as not running, which gives the "Queued" wording; either way the run
    // succeeds.
    if (environment.isAppRunning())
        environment.print(
            QStringLiteral("Sent ") + item + QStringLiteral(" to Quorvelle (") + amount + QStringLiteral(")."));
    else
        environment.print(QStringLiteral("Queued ") + item + QStringLiteral(" (") + amount
            + QStringLiteral("). Quorvelle is not running, so it arrives at next launch."));
    return {};
}

// `argumentsAreText`: false when an argument held bytes that are not UTF-8 (they reach the parser
// as U+FFFD, which must never be stored in their place).
Expected<void, CLIError> runArguments(
    const QStringList &arguments, bool argumentsAreText, const CLIEnvironment &environment)
{
    auto options = CLIOptions::parse(arguments);
    if (!options)
        return unexpected(options.error());
    if (options->showHelp) {
        environment.print(QuorvelleCLI::usage);
        return {};
    }
    if (!argumentsAreText)
        return unexpected(CLIError::of(CLIError::Kind::notUTF8));
    return runParsed(*options, environment);
}

// For "--nope" this prints two lines to the error output, the message and the hint, and returns
// 64; the other kinds get no hint.
int report(const Expected<void, CLIError> &result, const CLIEnvironment &environment)
{
    if (result)
        return 0;
    const CLIError &error = result.error();
    environment.printError(QStringLiteral("quorvelle: ") + error.message());
    if (error.kind == CLIError::Kind::usage)
        environment.printError(QStringLiteral("Run 'quorvelle --help' for usage."));
    return error.exitCode();
}

} // namespace

Expected<void, CLIError> QuorvelleCLI::run(const QStringList &arguments, const CLIEnvironment &environment)
{
    return runArguments(arguments, true, environment);
}

int QuorvelleCLI::main(const QStringList &arguments, const CLIEnvironment &environment)
{
    return report(run(arguments, environment), environment);
}

int QuorvelleCLI::mainWithArgumentBytes(const QList<QByteArray> &arguments, const CLIEnvironment &environment)
{
    QStringList texts;
    texts.reserve(arguments.size());
    bool allText = true;
    for (const QByteArray &argument : arguments) {
        // Decoding goes on after a bad argument, so the parser still sees every argument in its
        // place; the flag, once false, stays false.
        allText = allText && Unicode::isValidUtf8(argument);
        texts << QString::fromUtf8(argument);
    }
    return report(runArguments(texts, allText, environment), environment);
}
