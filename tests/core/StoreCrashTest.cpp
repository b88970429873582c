#include "StoreFixture.h"

#include "core/Snippet.h"

#include <QProcess>

namespace {

QString childProgram()
{
    return qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/core/core_store_crash_child");
}

// Reads the child's output until it has reported `saves` saves (or has ended); returns the
// last save it reported, 0 for none.
qint64 waitForSaves(QProcess &child, int saves, QByteArray &output)
{
    auto lastSaved = [&output] {
        qint64 last = 0;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("saved "))
                last = line.mid(6).toLongLong();
        }
        return last;
    };
    auto savedLines = [&output] { return output.count("saved "); };
    while (savedLines() < saves && child.state() == QProcess::Running) {
        if (!child.waitForReadyRead(30000))
            break;
        output += child.readAllStandardOutput();
    }
    return lastSaved();
}

} // namespace

class StoreCrashTest : public StoreFixture
{
};

// A library survives its process being killed at any moment: it opens, passes the integrity
// check, holds every save that had returned, and no save is kept in part.
TEST_F(StoreCrashTest, EveryReturnedSaveSurvivesAKill)
{
    ASSERT_TRUE(QFileInfo::exists(childProgram())) << qPrintable(childProgram());
    qint64 reported = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.setProgram(childProgram());
        child.setArguments({storePath()});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        // Varied moments: while opening (the first round creates the library) and after a varying
        // number of saves.
        const int saves = round % 5 == 0 ? 0 : (round * 7) % 13;
        waitForSaves(child, saves, output);
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        output += child.readAllStandardOutput();
        const qint64 last = waitForSaves(child, 0, output);
        reported = std::max(reported, last);

        auto container = QuorvelleStore::makeContainer(storePath());
        ASSERT_TRUE(container.hasValue()) << qPrintable(container.error().localizedDescription());
        EXPECT_EQ(
            scalar(*container.value(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        FetchDescriptor<Snippet> counterOnly;
        counterOnly.predicate = [](const Snippet &snippet) { return snippet.title() == QLatin1String("counter"); };
        auto counter = container.value()->mainContext().fetch(counterOnly);
        ASSERT_TRUE(counter.hasValue());
        const qint64 stored = counter->isEmpty() ? 0 : counter->first()->useCount();
        EXPECT_GE(stored, reported);
        // The counter and the entries are written in one transaction: never one without the other.
        EXPECT_EQ(scalar(*container.value(), QStringLiteral("SELECT count(*) FROM snippet WHERE title LIKE 'entry %'"))
                      .toLongLong(),
            stored);
        EXPECT_EQ(
            scalar(*container.value(), QStringLiteral("SELECT max(sort_index) FROM snippet")).toLongLong(), stored);
    }
    EXPECT_GT(reported, 20);
}
