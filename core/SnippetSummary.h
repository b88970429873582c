#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A plain copy of the fields of a snippet that searching and listing need.
struct SnippetSummary {
    QUuid id;
    QString title;
    QString trigger;
    QStringList tags;
    QString body;
    qint64 useCount = 0;
    std::optional<QDateTime> lastUsedAt;
    bool isMonospaced = false;

    // Texts compare by canonical equivalence, tags element by element, dates exactly.
    friend bool operator==(const SnippetSummary &a, const SnippetSummary &b);
};
