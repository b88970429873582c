#pragma once

#include "core/Schema.h"
#include "core/StoreError.h"
#include "kit/Expected.h"

#include <QString>

#include <memory>

class ModelContext;

// One SQLite connection (a file, or an in-memory database of its own) and the one main context
// over it. The schema is current once open() returns: a version-1 file has been migrated.
//
// Opening a file never writes to something that is not a library of ours: the header is checked
// without SQLite, then the version and tables are read on a read-only connection, and only then
// is the file opened for writing (WAL, foreign keys on, synchronous FULL, so that every save that
// returned survives a crash of the process and of the machine).
class ModelContainer
{
public:
    // What an opening checks beyond the header and the schema: `full` reads every page of an
    // existing file (SQLite's quick_check) and tries a write that changes nothing, so a damaged
    // or read-only library fails at once; `none` is there to measure what that costs.
    enum class Check { full, none };

    static Expected<std::unique_ptr<ModelContainer>, StoreError> openInMemory(const SchemaVersion &schema);
    static Expected<std::unique_ptr<ModelContainer>, StoreError> openFile(const QString &path,
        const SchemaVersion &schema, const QList<MigrationStage> &stages, Check check = Check::full);
    ~ModelContainer();
    ModelContainer(const ModelContainer &) = delete;
    ModelContainer &operator=(const ModelContainer &) = delete;

    ModelContext &mainContext() { return *m_mainContext; }
    // The QSqlDatabase connection name, for tests and diagnostics.
    QString connectionName() const { return m_connectionName; }
    // The store file; empty for an in-memory container.
    QString storeFile() const { return m_storeFile; }

private:
    ModelContainer(QString connectionName, QString storeFile);

    QString m_connectionName;
    QString m_storeFile;
    std::unique_ptr<ModelContext> m_mainContext;
};
