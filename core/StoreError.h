#pragma once

#include <QString>

// Why the library store could not do what was asked. The detail is what the file system or the
// database engine said (a path, an SQLite message); it never carries snippet or scratchpad text,
// because every value reaches SQLite as a bound parameter and is never echoed back.
class StoreError
{
public:
    enum class Kind {
        // The product folder or the store file could not be created.
        CannotCreateFolder,
        CannotCreateFile,
        // The database engine could not open the file at all.
        CannotOpen,
        // The file is not a library of ours (not SQLite, truncated, or foreign tables).
        NotALibrary,
        // The file is a library of ours with damaged pages.
        Damaged,
        // The file can be read but not written by this user.
        ReadOnly,
        // The library was written by a newer version of the program.
        NewerVersion,
        MigrationFailed,
        FetchFailed,
        SaveFailed,
        // A snippet refers to a folder that is not part of the same context, or was deleted.
        InvalidRelationship,
    };

    StoreError(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }
    // The message shown to the user and logged: what went wrong, then the detail.
    QString localizedDescription() const;

private:
    Kind m_kind;
    QString m_detail;
};
