#pragma once

#include <QString>

// Why a run of the command-line tool failed; exitCode() follows the sysexits convention.
struct CLIError
{
    enum class Kind {
        usage,
        unreadableFile,
        unreadableStandardInput,
        inboxWriteFailed,
        emptyText,
        textTooLarge,
        containsNUL,
        notUTF8,
    };

    Kind kind = Kind::usage;
    // The usage message; for the other kinds, the path of an unreadable file.
    QString text;
    QString reason;

    static CLIError usage(const QString &message) { return {Kind::usage, message, {}}; }
    static CLIError unreadableFile(const QString &path, const QString &reason)
    {
        return {Kind::unreadableFile, path, reason};
    }
    static CLIError unreadableStandardInput(const QString &reason)
    {
        return {Kind::unreadableStandardInput, {}, reason};
    }
    static CLIError inboxWriteFailed(const QString &reason) { return {Kind::inboxWriteFailed, {}, reason}; }
    static CLIError of(Kind kind) { return {kind, {}, {}}; }

    int exitCode() const;
    QString message() const;

    friend bool operator==(const CLIError &, const CLIError &) = default;
};
