#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// What an expansion needs besides the template and the values; nothing is read from the system
// while expanding.
struct ExpansionContext
{
    // The user's clipboard text; none when the clipboard holds no text.
    std::optional<QString> clipboard;
    QDateTime now;
    QTimeZone timeZone;
};

// The text to paste, and how many Characters the caret moves back afterwards to land where the
// first "{{cursor}}" stood.
struct ExpandedSnippet
{
    QString text;
    qint64 caretRewind = 0;

    // Never fails. Values and the clipboard are inserted verbatim; placeholders inside them are
    // not expanded.
    static ExpandedSnippet expand(
        QStringView text, const QHash<QString, QString> &values, const ExpansionContext &context);

    friend bool operator==(const ExpandedSnippet &, const ExpandedSnippet &) = default;
};
