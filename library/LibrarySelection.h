#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>

// What the library's sidebar shows: every snippet, one folder or one tag. Tags compare as text,
// case-sensitively, with canonically equivalent forms equal.
class LibrarySelection
{
public:
    enum class Kind { all, folder, tag };

    static LibrarySelection all() { return LibrarySelection(Kind::all, {}, {}); }
    static LibrarySelection folder(const QUuid &id) { return LibrarySelection(Kind::folder, id, {}); }
    static LibrarySelection tag(const QString &text);

    Kind kind() const { return m_kind; }
    // The folder's uuid, null for the other kinds.
    QUuid folderId() const { return m_folderId; }
    // The tag as given (unchanged, for headings and new snippets).
    QString tagText() const { return m_tag; }

    friend bool operator==(const LibrarySelection &a, const LibrarySelection &b);
    friend size_t qHash(const LibrarySelection &selection, size_t seed);

private:
    LibrarySelection(Kind kind, const QUuid &id, const QString &tag);

    Kind m_kind;
    QUuid m_folderId;
    QString m_tag;
    // The tag in NFC, which equality and hashing use.
    QString m_tagKey;
};

size_t qHash(const LibrarySelection &selection, size_t seed = 0);
