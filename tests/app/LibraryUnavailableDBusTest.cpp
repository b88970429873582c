// A library file that cannot be opened stops the launch with its alert and exit status 1, and the
// file stays exactly as it was.
#include "tests/app/AppProcess.h"

#include "kit/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened reads as empty, the same as an empty file, so the test checks
    // that its first reading is not empty before comparing against it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRandomBytes(const QString &path)
{
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same 65536 bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20260301);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeNewerLibrary(const QString &path)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE ZSNIPPET (Z_PK INTEGER PRIMARY KEY, ZTITLE TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO ZSNIPPET (ZTITLE) VALUES ('kept')")));
        // SQLite keeps user_version inside the database file, so the number is still there for the
        // application after this connection has gone.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 3")));
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
}

TEST(LibraryUnavailable, AlertsExitsWithOneAndLeavesTheFileAlone)
{
    struct Case
    {
        const char *name;
        void (*write)(const QString &);
    };
    for (const Case &c : {Case {"random bytes", writeRandomBytes}, Case {"a newer version", writeNewerLibrary}}) {
        // Each case gets its own bus and sandbox, so neither the file nor the process of one case
        // reaches the next.
        PrivateBus bus;
        AppSandbox sandbox;
        ASSERT_TRUE(bus.isValid() && sandbox.isValid());
        ASSERT_TRUE(QDir().mkpath(sandbox.supportFolder()));
        c.write(sandbox.storeFile());
        const QByteArray before = readAll(sandbox.storeFile());
        ASSERT_FALSE(before.isEmpty()) << c.name;

        AppRun run(sandbox.environment(&bus));
        // The alert is up once the failure has been logged; closing it (here by a termination
        // signal, as a logout would) ends the launch.
        ASSERT_TRUE(waitUntil([&] {
            // A launch that ends early also ends the wait; the check below then fails at once and
            // prints the output.
            return run.output().contains(QStringLiteral("Could not open the data store")) || !run.isRunning();
        })) << c.name;
        ASSERT_TRUE(run.isRunning()) << c.name << qPrintable(run.output());
        run.signal(SIGTERM);
        ASSERT_TRUE(run.waitForExit()) << c.name;
        // Status 1 counts as the application's own exit, not as a death by the signal.
        EXPECT_TRUE(run.exitedNormally()) << c.name;
        EXPECT_EQ(run.exitCode(), 1) << c.name << qPrintable(run.output());

        EXPECT_EQ(readAll(sandbox.storeFile()), before) << c.name;
        // SQLite puts its write-ahead log and rollback journal beside the database, so comparing
        // the main file's bytes alone would miss them.
        EXPECT_FALSE(QFile::exists(sandbox.storeFile() + QStringLiteral("-wal"))) << c.name;
        EXPECT_FALSE(QFile::exists(sandbox.storeFile() + QStringLiteral("-journal"))) << c.name;
    }
}

} // namespace
