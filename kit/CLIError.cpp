/*
 * Turns a failed run into what the caller reports, a status number and a message. Both are chosen
 * by kind alone; text and reason are only pasted into the message, so a kind built through of()
 * needs neither.
 */
#include "kit/CLIError.h"

#include "kit/QuorvelleInbox.h"

int CLIError::exitCode() const
{
    switch (kind) {
    case Kind::usage:
        return 64;
    case Kind::unreadableFile:
    case Kind::unreadableStandardInput:
        return 66;
    case Kind::inboxWriteFailed:
        return 74;
    case Kind::emptyText:
    case Kind::textTooLarge:
    case Kind::containsNUL:
    case Kind::notUTF8:
        return 65;
    }
    // Reached only for a value outside the enumerators, which then counts as bad input data.
    return 65;
}

QString CLIError::message() const
{
    switch (kind) {
    case Kind::usage:
        return text;
    case Kind::unreadableFile:
        return QStringLiteral("Could not read ") + text + QStringLiteral(". ") + reason;
    case Kind::unreadableStandardInput:
        return QStringLiteral("Could not read standard input. ") + reason;
    case Kind::inboxWriteFailed:
        return QStringLiteral("Could not write to the Quorvelle inbox. ") + reason;
    case Kind::emptyText:
        return QStringLiteral("There is no text to send.");
    case Kind::textTooLarge:
        return QuorvelleInbox::textTooLargeMessage;
    case Kind::containsNUL:
        return QStringLiteral(
            "The input contains a NUL byte, so it looks like binary data. Quorvelle takes text only.");
    case Kind::notUTF8:
        return QStringLiteral("The input is not valid UTF-8 text.");
    }
    return {};
}
