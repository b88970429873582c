#include "core/ModelContainer.h"

#include "core/ModelContext.h"
#include "kit/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

const QString driverName = QStringLiteral("QSQLITE");

// Adding a connection under a name already in use would replace the existing one, so each call
// counts up. The counter is atomic, which keeps names distinct across threads; the first one ends
// in 1.
QString newConnectionName()
{
    static std::atomic<quint64> counter {0};
    return QStringLiteral("dev.orbin.Quorvelle.store.%1").arg(++counter);
}

// Closes and unregisters a connection; every QSqlDatabase copy must be gone by then.
void dropConnection(const QString &name)
{
    {
        // The false argument keeps the lookup from opening the connection again. The block ends
        // this handle before removeDatabase, which would otherwise warn that the connection is
        // still in use.
        QSqlDatabase database = QSqlDatabase::database(name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// SQLITE_READONLY: the file, or the folder that must take its WAL side files, cannot be written.
bool isReadOnly(const QSqlError &error)
{
    // The driver may give an extended code, whose low byte is the primary one.
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    // An extended code such as 264 is 0x108, and its low byte 8 matches. Empty or non-numeric text
    // leaves isNumber false and counts as some other error.
    return isNumber && (code & 0xff) == 8;
}

StoreError notALibrary(const QString &detail)
{
    return StoreError(StoreError::Kind::NotALibrary, detail);
}

// The schema version of an open database: 0 for an empty database (no tables at all), the
// version of a library of ours, or an error for anything else.
Expected<int, StoreError> inspect(QSqlDatabase &database, const SchemaVersion &current)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        // A WAL library in a read-only folder cannot even be read: its shared-memory file cannot
        // be made.
        if (isReadOnly(query.lastError()))
            return unexpected(StoreError(StoreError::Kind::ReadOnly, query.lastError().text()));
        return unexpected(notALibrary(query.lastError().text()));
    }
    const int version = query.value(0).toInt();
    query.finish();

    QStringList tables;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
        return unexpected(notALibrary(query.lastError().text()));
    while (query.next())
        tables.append(query.value(0).toString());
    // A false from next() means the end of the rows or an error; without this check a read broken
    // off halfway would pass for a short table list.
    if (query.lastError().type() != QSqlError::NoError)
        return unexpected(notALibrary(query.lastError().text()));
    query.finish();

    // Tested before the lookup below, so that a newer library is reported as newer and not as an
    // unknown format.
    if (version > current.userVersion)
        return unexpected(
            StoreError(StoreError::Kind::NewerVersion, QStringLiteral("Its format is version %1.").arg(version)));
    // SQLite gives a fresh database user_version 0, and so does any program that never sets it.
    // The table list tells the two apart.
    if (version == 0) {
        if (!tables.isEmpty())
            return unexpected(notALibrary(QStringLiteral("It holds other tables.")));
        return 0;
    }
    const SchemaVersion *known = nullptr;
    for (const SchemaVersion *schema : QuorvelleMigrationPlan::schemas()) {
        if (schema->userVersion == version)
            known = schema;
    }
    // The schema passed in takes precedence over a planned one of the same version and need not be
    // in the plan itself.
    if (version == current.userVersion)
        known = &current;
    if (!known)
        return unexpected(notALibrary(QStringLiteral("Its format version %1 is unknown.").arg(version)));
    // Extra tables are accepted, but a missing one refuses the file even when its version number
    // fits.
    for (const QString &table : known->tables) {
        if (!tables.contains(table))
            return unexpected(notALibrary(QStringLiteral("A table is missing.")));
    }
    return version;
}

// Checks what is on disk before SQLite sees it: an empty or missing file becomes a new library,
// anything else must start with the SQLite header.
Expected<bool, StoreError> isNewFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isFile())
        return unexpected(notALibrary(QStringLiteral("It is not a file.")));
    if (info.size() == 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unexpected(StoreError(StoreError::Kind::CannotOpen, file.errorString()));
    // The length is given because the sixteenth byte is a NUL, at which a plain C string would
    // end.
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = file.read(100);
    // A SQLite file starts with a 100-byte header, so a shorter file is refused even if its first
    // bytes match.
    if (header.size() < 100 || !header.startsWith(magic))
        return unexpected(notALibrary(QStringLiteral("It is not a database.")));
    return false;
}

// For statements whose rows are not needed. The error text is written only on failure and its
// pointer must not be null. The query ends on return, so it does not stay active into a later
// COMMIT or ROLLBACK.
bool run(QSqlDatabase &database, const QString &sql, QString *error)
{
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    *error = query.lastError().text();
    return false;
}

// Damaged pages in the middle of a file pass the header and schema checks and would show only
// when a later read or save fails, push by push.
Expected<void, StoreError> checkPages(QSqlDatabase &database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The argument 1 stops the check at the first problem, which is enough to refuse the file. An
    // intact database answers with the single row "ok".
    if (!query.exec(QStringLiteral("PRAGMA quick_check(1)")) || !query.next())
        return unexpected(StoreError(StoreError::Kind::Damaged, query.lastError().text()));
    const QString verdict = query.value(0).toString();
    if (verdict != QLatin1String("ok"))
        return unexpected(StoreError(StoreError::Kind::Damaged, verdict));
    return {};
}

// A write that changes nothing, rolled back: SQLite opens a file it may not write read-only
// without a word and refuses only the first real write.
Expected<void, StoreError> probeWrite(QSqlDatabase &database)
{
    // The update names the snippet table, so the probe has to run after prepareSchema. WHERE 0
    // matches no row, and a failure other than read-only, such as a lock held elsewhere, is
    // reported as CannotOpen.
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return unexpected(
            StoreError(isReadOnly(query.lastError()) ? StoreError::Kind::ReadOnly : StoreError::Kind::CannotOpen,
                query.lastError().text()));
    const bool wrote = query.exec(QStringLiteral("UPDATE snippet SET use_count = use_count WHERE 0"));
    const QSqlError error = query.lastError();
    QString ignored;
    run(database, QStringLiteral("ROLLBACK"), &ignored);
    if (!wrote)
        return unexpected(
            StoreError(isReadOnly(error) ? StoreError::Kind::ReadOnly : StoreError::Kind::CannotOpen, error.text()));
    return {};
}

// Brings an open read-write connection to `current`, in one transaction.
Expected<void, StoreError> prepareSchema(
    QSqlDatabase &database, const SchemaVersion &current, const QList<MigrationStage> &stages)
{
    QString error;
    // Takes the write lock before the version is read, so no other connection can change the
    // schema between inspect and the statements that depend on its answer.
    if (!run(database, QStringLiteral("BEGIN IMMEDIATE"), &error))
        return unexpected(StoreError(StoreError::Kind::CannotOpen, error));
    // Undoes the statements since BEGIN and passes on the failure it was given. The rollback
    // reports into its own text, so the reason for the failure is not overwritten.
    auto fail = [&](StoreError failure) -> Expected<void, StoreError> {
        QString ignored;
        run(database, QStringLiteral("ROLLBACK"), &ignored);
        return unexpected(std::move(failure));
    };

    auto version = inspect(database, current);
    if (!version)
        return fail(version.error());
    int at = *version;
    // An empty database gets the current schema directly and then skips the migration loop.
    if (at == 0) {
        for (const QString &statement : current.createStatements) {
            if (!run(database, statement, &error))
                return fail(StoreError(StoreError::Kind::CannotOpen, error));
        }
        at = current.userVersion;
    }
    // Climbs stage by stage: from version 1 to a current version 3, the stages 1 to 2 and 2 to 3
    // run in turn. Each stage must lead to a higher version, or the loop would not end. A gap in
    // the chain fails the whole transaction and leaves the file at its old version.
    while (at < current.userVersion) {
        const MigrationStage *stage = nullptr;
        for (const MigrationStage &candidate : stages) {
            if (candidate.from->userVersion == at)
                stage = &candidate;
        }
        if (!stage)
            return fail(
                StoreError(StoreError::Kind::MigrationFailed, QStringLiteral("No migration from version %1.").arg(at)));
        for (const QString &statement : stage->statements) {
            if (!run(database, statement, &error))
                return fail(StoreError(StoreError::Kind::MigrationFailed, error));
        }
        qCInfo(lcStore) << "Migrated the library from version" << at << "to" << stage->to->userVersion;
        at = stage->to->userVersion;
    }
    // The number is set inside the same transaction, so tables and version change together or not
    // at all. A library that was already current skips this.
    if (*version != at && !run(database, QStringLiteral("PRAGMA user_version=%1").arg(at), &error))
        return fail(StoreError(StoreError::Kind::MigrationFailed, error));
    // These run at each opening, also for a library that is already current, so the statements
    // have to tolerate indexes that exist.
    for (const QString &statement : current.lookupIndexes) {
        if (!run(database, statement, &error))
            return fail(StoreError(StoreError::Kind::CannotOpen, error));
    }
    if (!run(database, QStringLiteral("COMMIT"), &error))
        return fail(
            StoreError(*version == 0 ? StoreError::Kind::CannotOpen : StoreError::Kind::MigrationFailed, error));
    return {};
}

} // namespace

// The context is built from the member, because the parameter has been moved from by then. Members
// are initialised in declaration order, so m_connectionName has to be declared before
// m_mainContext.
ModelContainer::ModelContainer(QString connectionName, QString storeFile)
    : m_connectionName(std::move(connectionName))
    , m_storeFile(std::move(storeFile))
    , m_mainContext(std::make_unique<ModelContext>(m_connectionName))
{
}

ModelContainer::~ModelContainer()
{
    // The context was built on this connection, so it goes first; dropConnection needs the handles
    // gone.
    m_mainContext.reset();
    dropConnection(m_connectionName);
}

// An in-memory database lives as long as its connection, which the registry keeps open after the
// local handle goes and the container's destructor closes. It starts out empty, so prepareSchema
// gets no migration stages.
Expected<std::unique_ptr<ModelContainer>, StoreError> ModelContainer::openInMemory(const SchemaVersion &schema)
{
    const QString name = newConnectionName();
    Expected<void, StoreError> prepared;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driverName, name);
        database.setDatabaseName(QStringLiteral(":memory:"));
        QString error;
        if (!database.open())
            prepared = unexpected(StoreError(StoreError::Kind::CannotOpen, database.lastError().text()));
        else if (!run(database, QStringLiteral("PRAGMA foreign_keys=ON"), &error))
            prepared = unexpected(StoreError(StoreError::Kind::CannotOpen, error));
        else
            prepared = prepareSchema(database, schema, {});
    }
    if (!prepared) {
        dropConnection(name);
        return unexpected(prepared.error());
    }
    return std::unique_ptr<ModelContainer>(new ModelContainer(name, QString()));
}

Expected<std::unique_ptr<ModelContainer>, StoreError> ModelContainer::openFile(
    const QString &path, const SchemaVersion &schema, const QList<MigrationStage> &stages, Check check)
{
    auto isNew = isNewFile(path);
    if (!isNew)
        return unexpected(isNew.error());

    // A missing or empty file has nothing to inspect, and a read-only opening would not create it.
    if (!*isNew) {
        // Read-only first: nothing may write to a file before it is known to be ours.
        const QString probeName = newConnectionName();
        Expected<int, StoreError> version = 0;
        {
            QSqlDatabase probe = QSqlDatabase::addDatabase(driverName, probeName);
            probe.setDatabaseName(path);
            probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!probe.open())
                version = unexpected(StoreError(StoreError::Kind::CannotOpen, probe.lastError().text()));
            else
                version = inspect(probe, schema);
            // The page check reads through the database, so its cost grows with the file. It is
            // kept for a full check and for files that passed inspection.
            if (version && check == Check::full) {
                auto pages = checkPages(probe);
                if (!pages)
                    version = unexpected(pages.error());
            }
        }
        // The read-only connection is gone before the writable one opens the same file.
        dropConnection(probeName);
        if (!version) {
            qCWarning(lcStore) << "The library is not usable:" << version.error().localizedDescription();
            return unexpected(version.error());
        }
    }

    const QString name = newConnectionName();
    Expected<void, StoreError> prepared;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driverName, name);
        database.setDatabaseName(path);
        QString error;
        if (!database.open()) {
            prepared = unexpected(StoreError(StoreError::Kind::CannotOpen, database.lastError().text()));
        } else {
            QSqlQuery query(database);
            // SQLite holds both settings per connection, so each opening sets them again. They
            // come before prepareSchema because foreign_keys has no effect inside a transaction.
            if (!run(database, QStringLiteral("PRAGMA foreign_keys=ON"), &error)
                || !run(database, QStringLiteral("PRAGMA synchronous=FULL"), &error)) {
                prepared = unexpected(StoreError(StoreError::Kind::CannotOpen, error));
            } else if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()
                || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
                prepared = unexpected(StoreError(
                    isReadOnly(query.lastError()) ? StoreError::Kind::ReadOnly : StoreError::Kind::CannotOpen,
                    query.lastError().text()));
            } else {
                query.finish();
                prepared = prepareSchema(database, schema, stages);
                if (prepared && check == Check::full)
                    prepared = probeWrite(database);
            }
        }
    }
    // The block above has ended its handle and query, so the connection can now be unregistered.
    if (!prepared) {
        dropConnection(name);
        qCWarning(lcStore) << "The library could not be opened:" << prepared.error().localizedDescription();
        return unexpected(prepared.error());
    }
    return std::unique_ptr<ModelContainer>(new ModelContainer(name, path));
}
