/*
 * Builds sidebar selections and compares them by kind, folder id and an NFC tag key computed once
 * at construction.
 */
#include "library/LibrarySelection.h"

#include "kit/Unicode.h"

LibrarySelection::LibrarySelection(Kind kind, const QUuid &id, const QString &tag)
    : m_kind(kind)
    , m_folderId(id)
    , m_tag(tag)
    , m_tagKey(tag.isEmpty() ? QString() : Unicode::nfc(tag))
{
}

LibrarySelection LibrarySelection::tag(const QString &text)
{
    return LibrarySelection(Kind::tag, {}, text);
}

bool operator==(const LibrarySelection &a, const LibrarySelection &b)
{
    return a.m_kind == b.m_kind && a.m_folderId == b.m_folderId && a.m_tagKey == b.m_tagKey;
}

size_t qHash(const LibrarySelection &selection, size_t seed)
{
    // Must hash exactly what equality compares: hashing m_tag instead would separate "é" from "e"
    // plus U+0301, though they are equal.
    return qHashMulti(seed, int(selection.m_kind), selection.m_folderId, selection.m_tagKey);
}
