#include "core/SnippetTextHelpers.h"

#include "kit/Unicode.h"

#include <QCoreApplication>
#include <QSet>

QList<QStringView> SnippetText::splitLines(QStringView text)
{
    // Newline scalars are grapheme Controls: each stands alone as a Character, CR LF being the one
    // pair, so a scan of code units finds exactly the newline Characters.
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Unicode::isNewlineScalar(text[i].unicode()))
            continue;
        if (i > start)
            lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QString SnippetText::derivedTitle(QStringView text)
{
    for (QStringView line : splitLines(text)) {
        const QStringView trimmed = Unicode::trimmedBlank(line);
        if (!trimmed.isEmpty())
            return Unicode::leftGraphemes(trimmed, derivedTitleMaxCharacters).toString();
    }
    return untitled();
}

QString SnippetText::shownTitle(const QString &title)
{
    return title.isEmpty() ? untitled() : title;
}

QString SnippetText::untitled()
{
    return QCoreApplication::translate("SnippetText", "Untitled");
}

QStringList SnippetText::parseTagList(QStringView text)
{
    // Split at Characters that are exactly ",": a comma carrying a combining mark is a
    // different Character and stays inside its piece.
    QList<QStringView> pieces;
    qsizetype start = 0;
    qsizetype position = 0;
    for (QStringView character : Unicode::graphemes(text)) {
        if (character == u",") {
            pieces.append(text.sliced(start, position - start));
            start = position + 1;
        }
        position += character.size();
    }
    pieces.append(text.sliced(start));

    QStringList tags;
    QSet<QString> seen;
    for (QStringView piece : pieces) {
        QStringView tag = Unicode::trimmedBlank(piece);
        if (Unicode::leftGraphemes(tag, 1) == u"#")
            tag = tag.sliced(1);
        if (tag.isEmpty())
            continue;
        QString normalized = Unicode::nfc(tag);
        if (seen.contains(normalized))
            continue;
        seen.insert(std::move(normalized));
        tags.append(tag.toString());
    }
    return tags;
}

QList<QUuid> SnippetText::reorderIDs(
    const QList<QUuid> &current, const QList<QUuid> &moving, const std::optional<QUuid> &target)
{
    const QSet<QUuid> moved(moving.cbegin(), moving.cend());
    QList<QUuid> block;
    QList<QUuid> rest;
    for (const QUuid &id : current)
        (moved.contains(id) ? block : rest).append(id);
    if (block.isEmpty())
        return current;

    std::optional<QUuid> anchor = target;
    if (target && moved.contains(*target)) {
        // Dropping onto a moving row lands before the first row after it that stays.
        anchor.reset();
        const qsizetype targetIndex = current.indexOf(*target);
        if (targetIndex >= 0) {
            for (qsizetype i = targetIndex; i < current.size(); ++i) {
                if (!moved.contains(current[i])) {
                    anchor = current[i];
                    break;
                }
            }
        }
    }
    qsizetype insertAt = anchor ? rest.indexOf(*anchor) : -1;
    if (insertAt < 0)
        insertAt = rest.size();
    QList<QUuid> result = rest.first(insertAt);
    result += block;
    result += rest.sliced(insertAt);
    return result;
}
