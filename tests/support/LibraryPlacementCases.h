#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Where a new snippet and a new folder go, and which folder a pushed name means: one table of
// each, run through every caller (a push and a capture through the coordinator, and the library
// service called directly, as the library window will).
namespace LibraryPlacementCases {

// A new snippet goes last in its folder. The folder is the "Captured" one, beside a folder
// "Other" at sort index 1; `existing` are the sort indexes already filed there (or, when
// `unfiled`, held by snippets without a folder). A capture always files into "Captured", so it
// skips the unfiled rows.
struct SnippetPlace
{
    const char *name;
    QList<qint64> existing;
    bool unfiled;
    qint64 expected;
};

inline const QList<SnippetPlace> &snippetPlaces()
{
    static const QList<SnippetPlace> rows = {
        {"an empty folder", {}, false, 0},
        {"one snippet at 0", {0}, false, 1},
        {"after the highest", {0, 3, 4}, false, 5},
        {"the highest, not the last added", {0, 4, 2}, false, 5},
        {"after a gap", {0, 7}, false, 8},
        {"unfiled, whatever the unfiled hold", {5, 9}, true, 0},
    };
    return rows;
}

// A new folder goes after every folder, the inbox folder (the one at 0) included; 1, not 0, in
// a library without folders.
struct FolderPlace
{
    const char *name;
    QList<qint64> folders;
    qint64 expected;
};

inline const QList<FolderPlace> &folderPlaces()
{
    static const QList<FolderPlace> rows = {
        {"no folder at all", {}, 1},
        {"only the inbox folder at 0", {0}, 1},
        {"after the highest", {0, 1, 5}, 6},
        {"a lone folder at 3", {3}, 4},
    };
    return rows;
}

// The folder a pushed name means, among "Captured" (the inbox folder, at 0), "Work" (1) and
// "Ünïcode" (2): `found` names an existing folder, `made` a new one (last, at 3); both empty
// when no folder is chosen.
struct FolderName
{
    const char *name;
    std::optional<QString> pushedName;
    QString found;
    QString made;
};

inline const QList<FolderName> &folderNames()
{
    static const QList<FolderName> rows = {
        {"no name", std::nullopt, {}, {}},
        {"a blank name", QStringLiteral(" \t\u00a0"), {}, {}},
        {"the same name", QStringLiteral("Work"), QStringLiteral("Work"), {}},
        {"another case", QStringLiteral("wORK"), QStringLiteral("Work"), {}},
        {"blanks around it", QStringLiteral("\t Work \u2003"), QStringLiteral("Work"), {}},
        {"the inbox folder like any other", QStringLiteral("captured"), QStringLiteral("Captured"), {}},
        {"letters beyond ASCII", QStringLiteral("üNÏCODE"), QStringLiteral("Ünïcode"), {}},
        {"a new name, trimmed, its case kept", QStringLiteral("  New Stuff "), {}, QStringLiteral("New Stuff")},
        {"a line break is part of the name", QStringLiteral("Work\n"), {}, QStringLiteral("Work\n")},
        {"a prefix is not the name", QStringLiteral("Wor"), {}, QStringLiteral("Wor")},
    };
    return rows;
}

} // namespace LibraryPlacementCases
