/*
 * Supplies the sample snippets as plain SnippetSummary values, so that tests can use them without
 * opening a store. summaries() combines the body constants with titles, triggers and tags through
 * summary(). The bodies are separate constants so that a test can also compare against a single
 * one.
 */
#pragma once

#include "core/SnippetSummary.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The four first-run sample snippets, as the search, template and export tests use them.
namespace SampleSnippets {

inline const QString dockerBody = QStringLiteral("docker ps");
inline const QString reviewBody = QStringLiteral(
    "Review the following change for correctness, edge cases, and naming. List findings by severity.\n\n"
    "{{clipboard}}");
inline const QString gitBody = QStringLiteral("git commit -m \"{{cursor}}\"");
inline const QString meetingBody = QStringLiteral(
    "Hi {{name=Sam}},\n\nThanks for the {{meeting|planning session|check-in}} on {{date}}. My notes:\n\n"
    "{{notes:multiline}}\n\nTell me if I missed anything.");

// Builds one summary with a repeatable uuid. The number is padded to two decimal digits, so 3
// becomes "03" and completes the last group of twelve. It must stay within 0 to 99, since a third
// digit would make the text invalid and the uuid null. Fields not set here keep their defaults.
inline SnippetSummary summary(int n, QString title, QString trigger, QStringList tags, QString body)
{
    SnippetSummary s;
    s.id = QUuid(QStringLiteral("00000000-0000-4000-8000-0000000000%1").arg(n, 2, 10, QLatin1Char('0')));
    s.title = std::move(title);
    s.trigger = std::move(trigger);
    s.tags = std::move(tags);
    s.body = std::move(body);
    return s;
}

// In seeding order (sort index 0 to 3), all unused.
inline QList<SnippetSummary> summaries()
{
    // The number only shapes the uuid; the order comes from the position in this list.
    return {
        summary(0, QStringLiteral("Docker: list containers"), QStringLiteral("/docker"),
            {QStringLiteral("docker"), QStringLiteral("cli")}, dockerBody),
        summary(1, QStringLiteral("Code review prompt"), QStringLiteral("/review"),
            {QStringLiteral("ai"), QStringLiteral("prompt")}, reviewBody),
        summary(2, QStringLiteral("Git commit with message"), QStringLiteral("/gc"),
            {QStringLiteral("git"), QStringLiteral("cli")}, gitBody),
        summary(3, QStringLiteral("Meeting follow-up"), QStringLiteral("/followup"), {QStringLiteral("email")},
            meetingBody),
    };
}

} // namespace SampleSnippets
