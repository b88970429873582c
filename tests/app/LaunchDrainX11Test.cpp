// The built application on Xvfb with jwm, launched onto an inbox of 10,000 waiting pushes: while
// it takes them in, a second launch hands over to it and the launcher hot key opens the panel.
#include "tests/app/AppProcess.h"

#include "kit/AppIdentity.h"
#include "kit/QuorvelleInbox.h"
#include "tests/support/Xdotool.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The search prints the ids of matching windows, so empty output means no panel. The anchors keep
// out windows whose title merely contains the words, and --onlyvisible keeps out a panel that
// exists but is hidden.
bool panelIsVisible()
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^Quick Insert$")})
                .isEmpty();
}

// A payload file leaves the inbox once it is taken in, so this count falls to 0 as the drain goes
// on. A missing folder also gives 0.
qsizetype pendingPayloads(const QString &inbox)
{
    return QDir(inbox).entryList({QStringLiteral("*.json")}, QDir::Files).size();
}

// Counts the stored snippets that came from the command line. It stays at -1 when the file cannot
// be opened or queried, so a failure is not mistaken for an empty library.
qint64 storedPushes(const QString &path)
{
    qint64 count = -1;
    // Connection names are global to the process; a unique one keeps this look from replacing
    // another connection.
    const QString name = QStringLiteral("look.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        // Read-only, so that looking neither creates a missing file nor changes the library.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM snippet WHERE source_app_name = 'Command Line'"))
                && query.next())
                count = query.value(0).toLongLong();
        }
        database.close();
    }
    // The database and query objects have to be gone by now, hence the block above; Qt warns about
    // removing a connection that is still in use.
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace

TEST(LaunchDrain, ASecondLaunchAndTheHotKeyAreAnsweredWhileTenThousandPushesAreTakenIn)
{
    PrivateBus bus;
    AppSandbox sandbox;
    ASSERT_TRUE(bus.isValid() && sandbox.isValid());
    QSettings preferences(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat);
    preferences.setValue(QStringLiteral("hasCompletedOnboarding"), true);
    preferences.setValue(QStringLiteral("showWelcomeAtLaunch"), false);
    // QSettings writes lazily, and the application is another process: without this it could start
    // before the file holds the two values.
    preferences.sync();
    QProcessEnvironment environment = sandbox.environment(&bus);
    // A platform named here would count as the user's choice, and the application would not pick
    // X11 for itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // Written as the tool writes them, without its flush to disk: only the contents matter here.
    constexpr int pushes = 10000;
    for (int i = 0; i < pushes; ++i) {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i);
        payload.source = QStringLiteral("cli");
        payload.title = QStringLiteral("push %1").arg(i);
        // Lengths run from 300 to 1799 characters, so the payloads are not all alike.
        payload.content = QString(300 + i % 1500, QLatin1Char('x'));
        // Every second push names a folder. For i = 0, 2, 4, 6, 8 the remainders are 0, 2, 4, 1,
        // 3, so all five folders are used.
        if (i % 2 == 0)
            payload.folder = QStringLiteral("Folder %1").arg(i % 5);
        QFile file(QDir(sandbox.inbox()).filePath(QuorvelleInbox::fileName(payload.id)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QuorvelleInbox::encode(payload));
    }

    AppRun app(environment);
    // The wait also ends when the application dies, so a crash shows at the next check and not
    // after the full time limit.
    ASSERT_TRUE(
        waitUntil([&] { return app.output().contains(QStringLiteral("Quorvelle is running")) || !app.isRunning(); }));
    ASSERT_TRUE(app.isRunning()) << qPrintable(app.output());
    // The test proves something only while payloads are still waiting, so this is checked again
    // after the second launch and after the hot key.
    ASSERT_GT(pendingPayloads(sandbox.inbox()), 0) << "the drain ended before the test could look";

    AppRun second(environment);
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.output());
    EXPECT_FALSE(second.output().contains(QStringLiteral("did not answer"))) << qPrintable(second.output());
    EXPECT_GT(pendingPayloads(sandbox.inbox()), 0) << "the second launch was answered only after the drain";

    xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    EXPECT_TRUE(waitUntil(panelIsVisible)) << qPrintable(app.output());
    EXPECT_GT(pendingPayloads(sandbox.inbox()), 0) << "the panel opened only after the drain";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});

    ASSERT_TRUE(waitUntil([&] { return pendingPayloads(sandbox.inbox()) == 0 || !app.isRunning(); }, 280000));
    // The summary toast may come after the last file has left the inbox, so it gets a wait of its
    // own.
    ASSERT_TRUE(waitUntil([&] { return app.output().contains(QStringLiteral("from the command line")); }))
        << qPrintable(app.output().right(2000));
    // The number may be written with or without a thousands separator. The two counts together
    // must give 1: one summary for the whole drain, not one per batch.
    EXPECT_EQ(app.output().count(QStringLiteral("Toast: Imported 10,000 items from the command line"))
            + app.output().count(QStringLiteral("Toast: Imported 10000 items from the command line")),
        1)
        << qPrintable(app.output().right(2000));
    app.signal(SIGTERM);
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
    // Read after the application has exited, so the count is what really reached the file.
    EXPECT_EQ(storedPushes(sandbox.storeFile()), pushes);
}
