// A drain killed at any moment loses no push and stores none twice: a child process drains a
// large inbox through the coordinator and is killed with SIGKILL, again and again; the next run
// takes in what is left.
#include "tests/app/AppProcess.h"

#include "kit/QuorvelleInbox.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QString childProgram()
{
    return qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/app/app_drain_crash_child");
}

QString mark(int i)
{
    return QStringLiteral("<push %1>").arg(i, 5, 10, QLatin1Char('0'));
}

struct Stored
{
    QStringList titles;
    QString scratchpad;
};

Stored readStore(const QString &path)
{
    Stored stored;
    const QString name = QStringLiteral("look.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("SELECT title FROM snippet"))) {
                while (query.next())
                    stored.titles << query.value(0).toString();
            }
            if (query.exec(QStringLiteral("SELECT text FROM scratchpad_note")) && query.next())
                stored.scratchpad = query.value(0).toString();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return stored;
}

// Runs the child until it has reported `commits` commits, then kills it; with -1 it runs to the end.
QByteArray runChild(const QString &store, const QString &inbox, int commits)
{
    QProcess child;
    child.setProgram(childProgram());
    child.setArguments({store, inbox});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    EXPECT_TRUE(child.waitForStarted());
    QByteArray output;
    while (child.state() == QProcess::Running && (commits < 0 || output.count("stored ") < commits)) {
        if (!child.waitForReadyRead(60000))
            break;
        output += child.readAllStandardOutput();
    }
    if (commits >= 0)
        child.kill();
    if (child.state() != QProcess::NotRunning) {
        EXPECT_TRUE(child.waitForFinished(120000));
    }
    return output + child.readAllStandardOutput();
}

} // namespace

TEST(DrainCrash, AKilledDrainLosesNothingAndStoresNothingTwice)
{
    ASSERT_TRUE(QFileInfo::exists(childProgram())) << qPrintable(childProgram());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString store = folder.filePath(QStringLiteral("Quorvelle.store"));
    const QString inbox = folder.filePath(QStringLiteral("Inbox"));
    ASSERT_TRUE(QDir().mkpath(inbox));

    // Mostly snippets, in folders found or made; one in ten for the scratchpad.
    constexpr int pushes = 2000;
    QStringList names;
    for (int i = 0; i < pushes; ++i) {
        InboxPayload payload;
        payload.id = QUuid::createUuid();
        payload.createdAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i);
        payload.source = QStringLiteral("cli");
        payload.content = mark(i) + QString(200 + i % 700, QLatin1Char('x'));
        if (i % 10 == 9) {
            payload.destination = InboxPayload::Destination::scratchpad;
        } else {
            payload.title = mark(i);
            if (i % 3 != 0)
                payload.folder = QStringLiteral("Folder %1").arg(i % 7);
        }
        const Expected<QString, QString> written = QuorvelleInbox::write(payload, inbox);
        ASSERT_TRUE(written.hasValue());
        names << written.value();
    }

    const auto check = [&](bool whole) {
        const Stored stored = readStore(store);
        const QStringList waiting = QDir(inbox).entryList({QStringLiteral("*.json")}, QDir::Files);
        int lost = 0;
        int twice = 0;
        int taken = 0;
        for (int i = 0; i < pushes; ++i) {
            const qsizetype count = i % 10 == 9 ? stored.scratchpad.count(mark(i)) : stored.titles.count(mark(i));
            twice += count > 1;
            taken += count == 1;
            lost += count == 0;
            // Not stored yet: its file still waits (a stored one may wait too, until deleted).
            EXPECT_TRUE(count > 0 || waiting.contains(names.at(i))) << i;
        }
        EXPECT_EQ(twice, 0);
        if (whole) {
            EXPECT_EQ(lost, 0);
            EXPECT_TRUE(waiting.isEmpty()) << waiting.size();
        }
        return taken;
    };

    // Killed while opening, and after varied numbers of commits.
    int previous = 0;
    int progressed = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        runChild(store, inbox, round % 4 == 0 ? 0 : 1 + (round * 5) % 9);
        const int taken = check(false);
        progressed += taken > previous;
        previous = taken;
    }
    EXPECT_GT(progressed, 3);

    const QByteArray output = runChild(store, inbox, -1);
    EXPECT_TRUE(output.contains("drained")) << output.right(2000).constData();
    EXPECT_FALSE(output.contains("could not be imported")) << output.right(2000).constData();
    check(true);
}
