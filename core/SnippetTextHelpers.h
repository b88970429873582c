#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>

// Small pure operations on snippet texts and ids, shared by the snippet creators, the library
// window and the export. Counts and cuts are in Characters (grapheme clusters).
namespace SnippetText {

// The non-empty lines of a text, as slices of it. Every newline Character (U+000A..U+000D,
// U+0085, U+2028, U+2029; CR LF counts as one) ends a line and belongs to none.
QList<QStringView> splitLines(QStringView text);

// The first line that is not blank, trimmed of tabs and Zs spaces and cut to its first 60
// Characters; "Untitled" when there is none.
QString derivedTitle(QStringView text);
// The title shown for a snippet: its own, or "Untitled" when it is empty (only shown; the
// stored title stays empty).
QString shownTitle(const QString &title);
// The one "Untitled" of the library, in the application's language.
QString untitled();
constexpr qsizetype derivedTitleMaxCharacters = 60;

// A comma-separated tag text: pieces trimmed, one leading "#" dropped, empties and repeats
// (canonically equivalent texts) left out, in the order of first appearance.
QStringList parseTagList(QStringView text);

// The order after moving `moving` (as one block, in their current relative order) before
// `target`, or to the end when the target is none or not in the list.
QList<QUuid> reorderIDs(const QList<QUuid> &current, const QList<QUuid> &moving, const std::optional<QUuid> &target);

} // namespace SnippetText
