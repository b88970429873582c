#pragma once

#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <QStringView>

// The one Unicode module. A "Character" is a user-perceived character (an extended grapheme
// cluster); counts shown to users and limits told in Characters count these. Ranges in editors
// are UTF-16 offsets. The white-space sets are kept apart by name, because the rules that use
// them differ: trimming a title uses Blank, trimming a trigger uses WhiteSpaceAndNewlines.
namespace Unicode {

// Tab and every character of general category Zs. Line breaks are not in this set.
bool isBlank(char32_t scalar);
// The Unicode White_Space property (which includes the line breaks).
bool isWhiteSpace(char32_t scalar);
// The scalars that start a newline Character: U+000A..U+000D, U+0085, U+2028, U+2029.
bool isNewlineScalar(char32_t scalar);
// Letters (the Alphabetic property) and numbers (Numeric_Type other than None), by ICU.
bool isAlphabetic(char32_t scalar);
bool isNumeric(char32_t scalar);

// The text with the Blank set removed at both ends.
QStringView trimmedBlank(QStringView text);
// The text with White_Space (line breaks included) removed at both ends.
QStringView trimmedWhiteSpace(QStringView text);

// Extended grapheme clusters, in order, as slices of the input (no copying).
QList<QStringView> graphemes(QStringView text);
qsizetype graphemeCount(QStringView text);
// The first `count` Characters of the text (the whole text when it has fewer).
QStringView leftGraphemes(QStringView text, qsizetype count);

// Full default lower-casing (no locale), by ICU: "İ" becomes "i̇", "ẞ" becomes "ß".
QString lowercased(QStringView text);
// Full default upper-casing (no locale), by ICU: "ß" becomes "SS".
QString uppercased(QStringView text);
// Canonical composition (NFC).
QString nfc(QStringView text);
// Canonical equivalence: the two texts are equal after NFC.
bool canonicallyEqual(QStringView a, QStringView b);
// Ordering by Unicode code points (QString's operator< orders UTF-16 units, which puts U+FF01
// after U+1F600).
int compareCodePoints(QStringView a, QStringView b);
// The one collation of every list sorted for users (titles, tags, folder names): the default
// locale's (the root collation in the C locale), case-insensitive, digit runs compared by numeric
// value ("Folder 2" before "Folder 10"), the order a file manager shows.
int localeCompare(QStringView a, QStringView b);
// The key of that same order: comparing two keys gives localeCompare's answer, far cheaper when
// one text is compared many times (sorting a long run of titles).
QCollatorSortKey localeSortKey(const QString &text);

// Every U+0000 removed, scalar by scalar; the text is returned unchanged when it holds none.
QString removingNul(const QString &text);
bool containsNul(QStringView text);

// Length of the UTF-8 form, without building it.
qsizetype utf8Length(QStringView text);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(QByteArrayView bytes);
// True when the text holds a high surrogate not followed by a low one, or a lone low surrogate.
bool hasLoneSurrogate(QStringView text);

} // namespace Unicode
