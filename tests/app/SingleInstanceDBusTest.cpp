// The built application and tool finding each other and guarding their one library: a bus found
// through XDG_RUNTIME_DIR alone, and two instances started on one store.
#include "tests/app/AppProcess.h"

#include "kit/AppIdentity.h"
#include "kit/QuorvelleInbox.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// What the running application has committed: a read-only connection of its own, opened and
// closed for every look, sees the application's WAL.
struct StoreContents
{
    QStringList titles;
    QString scratchpad;
    // Stays -1 when the store could not be opened or the count query failed, which keeps "could
    // not look" apart from a true count of 0.
    int deliveries = -1;
};

// Gives the default contents when the store cannot be opened, so a caller polling with waitUntil
// simply looks again. Each of the three queries stands alone: one that fails leaves its own field
// at the default and the others still run.
StoreContents readStore(const QString &path)
{
    StoreContents contents;
    // Qt keeps connections in a process-wide registry by name, and adding a name already in use
    // replaces the connection that had it. A fresh UUID keeps repeated looks apart.
    const QString name = QStringLiteral("look.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The inner scope ends the lives of the database handle and the query before
        // removeDatabase runs below. With either still alive, Qt warns that the connection is in
        // use and its queries stop working.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        // Has to be set before open() to take effect. Read-only also means that SQLite refuses a
        // missing file instead of creating an empty one, so looking too early cannot leave a store
        // behind.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("SELECT title FROM snippet"))) {
                while (query.next())
                    contents.titles << query.value(0).toString();
            }
            if (query.exec(QStringLiteral("SELECT text FROM scratchpad_note")) && query.next())
                contents.scratchpad = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM scratchpad_delivery")) && query.next())
                contents.deliveries = query.value(0).toInt();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return contents;
}

QStringList pendingPayloads(const QString &inbox)
{
    // A missing folder gives an empty list as well, so "nothing pending" does not prove that the
    // inbox was ever created.
    return QDir(inbox).entryList({QStringLiteral("*.json")}, QDir::Files);
}

TEST(SingleInstance, APushThroughTheRuntimeBusIsStoredAtOnce)
{
    AppSandbox sandbox;
    ASSERT_TRUE(sandbox.isValid());
    // The user's bus where a systemd user manager puts it; nobody names its address.
    PrivateBus bus(sandbox.path(QStringLiteral("runtime/bus")));
    ASSERT_TRUE(bus.isValid());
    // Without a bus passed in, the environment carries no session bus address, which the next
    // assertion makes sure of. An inherited address would let the test pass without the lookup
    // under test.
    const QProcessEnvironment environment = sandbox.environment(nullptr);
    ASSERT_FALSE(environment.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));

    AppRun run(environment);
    // Waits for the bus name and the output line together, as either may come first. The wait ends
    // too when the application dies, so a crash is reported at once rather than after the full
    // timeout; the assertion that follows tells the two endings apart.
    ASSERT_TRUE(waitUntil([&] {
        return (bus.isNameOwned(AppIdentity::busName) && run.output().contains(QStringLiteral("Quorvelle is running")))
            || !run.isRunning();
    })) << qPrintable(run.output());
    ASSERT_TRUE(run.isRunning()) << qPrintable(run.output());
    EXPECT_FALSE(run.output().contains(QStringLiteral("without the session bus"))) << qPrintable(run.output());

    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(builtProgram(QStringLiteral("quorvelle")),
        {QStringLiteral("--title"), QStringLiteral("runtime bus"), QStringLiteral("pushed through the runtime bus")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << qPrintable(QString::fromUtf8(tool.readAllStandardError()));
    // The count is that of the content alone: "pushed through the runtime bus" has 30 characters,
    // and the title is not added.
    EXPECT_EQ(tool.readAllStandardOutput(), "Sent a snippet to Quorvelle (30 characters).\n");

    // Stored by the running application, not left for its next start.
    EXPECT_TRUE(waitUntil([&] {
        return readStore(sandbox.storeFile()).titles.contains(QStringLiteral("runtime bus"));
    })) << qPrintable(run.output());
    EXPECT_TRUE(pendingPayloads(sandbox.inbox()).isEmpty());
    // An exit code of 0 after SIGTERM needs the application to catch the signal and shut down in
    // order; the signal's default action would kill the process instead.
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitCode(), 0) << qPrintable(run.output());
}

TEST(SingleInstance, TwoInstancesOnOneStoreTakeEveryQueuedPushInOnce)
{
    // Even numbers become snippets and odd ones scratchpad lines, 500 of each. The numbers run
    // from 0 to 999, so they fit the four digits of the mark.
    constexpr int pushes = 1000;
    for (const bool busFirst : {true, false}) {
        SCOPED_TRACE(busFirst ? "the instance on the bus starts first" : "the instance without a bus starts first");
        PrivateBus bus;
        AppSandbox sandbox;
        ASSERT_TRUE(bus.isValid() && sandbox.isValid());

        // Half new snippets, half scratchpad lines, each with a mark no other one contains.
        for (int i = 0; i < pushes; ++i) {
            InboxPayload payload;
            payload.id = QUuid::createUuid();
            payload.createdAt = QDateTime::currentDateTimeUtc();
            payload.source = QStringLiteral("cli");
            // Zero padding and the closing bracket keep one mark from being part of another: 7
            // gives "<push 0007>", which is not found inside "<push 0070>". The scratchpad is
            // searched by substring below, so this matters there.
            const QString mark = QStringLiteral("<push %1>").arg(i, 4, 10, QLatin1Char('0'));
            payload.content = mark;
            if (i % 2 == 0) {
                payload.destination = InboxPayload::Destination::snippet;
                payload.title = mark;
            } else {
                payload.destination = InboxPayload::Destination::scratchpad;
            }
            // The whole queue is on disk before either process starts, so whichever of them keeps
            // running finds all 1000 files waiting.
            ASSERT_TRUE(QuorvelleInbox::write(payload, sandbox.inbox()).hasValue());
        }

        auto onBus = std::make_unique<AppRun>(sandbox.environment(&bus));
        auto withoutBus = std::make_unique<AppRun>(sandbox.environment(nullptr));
        if (!busFirst)
            std::swap(onBus, withoutBus);
        AppRun *first = onBus.get();
        AppRun *second = withoutBus.get();

        // One of the two is the second launch: it says so and leaves, whichever got there first.
        ASSERT_TRUE(waitUntil([&] { return !first->isRunning() || !second->isRunning(); }));
        // If both have exited, the first counts as the one that left and the second as the running
        // one; the isRunning assertion further down then fails the test.
        AppRun *left = first->isRunning() ? second : first;
        AppRun *running = left == first ? second : first;
        EXPECT_TRUE(left->exitedNormally());
        EXPECT_EQ(left->exitCode(), 0) << qPrintable(left->output());
        EXPECT_TRUE(left->output().contains(QStringLiteral("Quorvelle is already running")))
            << qPrintable(left->output());
        // The instance that leaves has to turn back before it opens the store, not merely before
        // it imports something.
        EXPECT_FALSE(left->output().contains(QStringLiteral("Opened the library"))) << qPrintable(left->output());

        // Importing 1000 files gets a longer limit than the other waits. An application that dies
        // ends the wait as well, and the next assertion reports it with its output.
        ASSERT_TRUE(
            waitUntil([&] { return pendingPayloads(sandbox.inbox()).isEmpty() || !running->isRunning(); }, 240000));
        ASSERT_TRUE(running->isRunning()) << qPrintable(running->output());
        running->signal(SIGTERM);
        // The store is read after the process has ended, so the counts below are final and no
        // import can still be under way.
        ASSERT_TRUE(running->waitForExit());
        EXPECT_EQ(running->exitCode(), 0) << qPrintable(running->output());
        EXPECT_FALSE(running->output().contains(QStringLiteral("could not be imported")))
            << qPrintable(running->output());

        const StoreContents stored = readStore(sandbox.storeFile());
        // One delivery row is expected for each scratchpad push, 500 in all; snippet pushes add
        // none.
        EXPECT_EQ(stored.deliveries, pushes / 2);
        int missing = 0;
        int repeated = 0;
        for (int i = 0; i < pushes; ++i) {
            const QString mark = QStringLiteral("<push %1>").arg(i, 4, 10, QLatin1Char('0'));
            // Two different counts: for titles, the list entries equal to the mark; for the
            // scratchpad, the occurrences of the mark within one long text.
            const qsizetype count = i % 2 == 0 ? stored.titles.count(mark) : stored.scratchpad.count(mark);
            // Each comparison adds 0 or 1, so these count pushes and not copies: a mark found
            // three times raises repeated by 1. Adding up first gives one number on failure
            // instead of up to a thousand messages.
            missing += count == 0;
            repeated += count > 1;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(repeated, 0);
    }
}

} // namespace
