#pragma once

#include "core/SnippetSummary.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTimeZone>

// A generated library of the size that shows ranking faults: titles that tie (equal, differing
// only in case, or in canonical form), triggers with and without "/", tags, long bodies, some
// with non-ASCII words, in NFC and NFD, CR LF line ends, use counts and dates that tie.
inline QList<SnippetSummary> generatedLibrary(int count, quint32 seed = 15)
{
    static const QStringList words = {"docker", "deploy", "list", "containers", "review", "prompt", "commit", "git",
        "message", "meeting", "follow", "up", "notes", "server", "release", "query", "select", "from", "email", "reply",
        "thanks", "invoice", "customer", "ticket", "report", "summary", "branch", "merge", "debug", "agenda"};
    static const QStringList unusual = {QStringLiteral("caf\u00e9"), QStringLiteral("cafe\u0301"),
        QStringLiteral("na\u00efve"), QStringLiteral("\u6771\u4eac"), QStringLiteral("\U0001F44D"),
        QStringLiteral("stra\u00dfe"), QStringLiteral("\u0130zmir"), QStringLiteral("\u00c9t\u00e9")};
    static const QStringList tags = {"cli", "git", "email", "sql", "ai", "Docs", "work", "ops", "caf\u00e9"};
    QRandomGenerator random(seed);
    auto text = [&](int minWords, int maxWords, int unusualOneIn) {
        QStringList parts;
        for (int w = 0, n = random.bounded(minWords, maxWords + 1); w < n; ++w) {
            if (random.bounded(unusualOneIn) == 0)
                parts.append(unusual.at(random.bounded(unusual.size())));
            else
                parts.append(words.at(random.bounded(words.size())));
        }
        return parts.join(random.bounded(5) == 0 ? QStringLiteral("-") : QStringLiteral(" "));
    };
    const QDateTime epoch(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    QList<SnippetSummary> library;
    library.reserve(count);
    for (int i = 0; i < count; ++i) {
        SnippetSummary s;
        s.id = QUuid::createUuid();
        switch (random.bounded(6)) {
        case 0: // a title many share, in either case
            s.title = random.bounded(2) ? QStringLiteral("Docker notes") : QStringLiteral("docker Notes");
            break;
        case 1:
            s.title = text(1, 5, 12);
            break;
        default:
            s.title = text(2, 6, 40);
            s.title[0] = s.title.at(0).toUpper();
        }
        if (random.bounded(10) < 7)
            s.trigger = (random.bounded(4) ? QStringLiteral("/") : QString()) + words.at(random.bounded(words.size()))
                + QString::number(i % 37);
        for (int t = random.bounded(4); t > 0; --t)
            s.tags.append(tags.at(random.bounded(tags.size())));
        s.body = text(20, 200, random.bounded(10) == 0 ? 30 : 100000);
        // A word that no title, trigger or tag holds.
        if (random.bounded(50) == 0)
            s.body += QStringLiteral(" zebrafish");
        if (random.bounded(20) == 0)
            s.body.replace(QLatin1Char('-'), QStringLiteral("\r\n"));
        s.useCount = random.bounded(3) == 0 ? 0 : random.bounded(8);
        if (random.bounded(3) == 0)
            s.lastUsedAt = epoch.addSecs(random.bounded(50) * 3600);
        s.isMonospaced = random.bounded(4) == 0;
        library.append(s);
    }
    return library;
}
