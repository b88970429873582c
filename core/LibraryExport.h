#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The exported library. These records are the JSON format itself: each field is written under
// its own name.
struct ExportedSnippet
{
    QUuid id;
    QString title;
    QString trigger;
    QString body;
    QStringList tags;
    bool isMonospaced = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> sourceAppName;

    friend bool operator==(const ExportedSnippet &, const ExportedSnippet &) = default;
};

struct ExportedFolder
{
    QString name;
    QList<ExportedSnippet> snippets;

    friend bool operator==(const ExportedFolder &, const ExportedFolder &) = default;
};

struct ExportedLibrary
{
    QDateTime exportedAt;
    QList<ExportedFolder> folders;
    QList<ExportedSnippet> unfiled;

    friend bool operator==(const ExportedLibrary &, const ExportedLibrary &) = default;
};

// The library as read from the store, in no particular order: plain values, so that ordering
// and rendering need no store.
struct LibrarySnapshot
{
    struct Snippet
    {
        qint64 sortIndex = 0;
        ExportedSnippet fields;
    };
    struct Folder
    {
        QString name;
        qint64 sortIndex = 0;
        QList<Snippet> snippets;
    };

    QList<Folder> folders;
    QList<Snippet> unfiled;
};
