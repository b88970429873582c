// The library-unavailable alert on a real X server, answered with the keyboard as a user would.
#include "tests/app/AppProcess.h"
#include "tests/support/Xdotool.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(LibraryUnavailableOnX11, EscapeQuitsWithStatusOneAndTheFileStaysAsItWas)
{
    PrivateBus bus;
    AppSandbox sandbox;
    ASSERT_TRUE(bus.isValid() && sandbox.isValid());
    ASSERT_TRUE(QDir().mkpath(sandbox.supportFolder()));
    QByteArray garbage;
    // The bytes run through 0 to 250 in a fixed scrambled order that repeats after 251 bytes: i =
    // 0 gives 13, i = 1 gives 7932 % 251 = 151.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 251);
    QFile store(sandbox.storeFile());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(garbage);
    // Closing flushes the buffered bytes to disk before the application starts, and lets the same
    // object be reopened for reading at the end.
    store.close();

    QProcessEnvironment environment = sandbox.environment(&bus);
    // With this variable set, Qt would use the platform it names; without it, Qt chooses from the
    // session, here the X server.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    AppRun run(environment);
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        // The search prints one window id per line; the first is kept, and no match leaves the
        // string empty, so the wait goes on.
        window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(run.pid())})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty() || !run.isRunning();
    }));
    ASSERT_TRUE(run.isRunning()) << qPrintable(run.output());
    EXPECT_TRUE(run.output().contains(QStringLiteral("Could not open the data store")));
    // Both commands go in one call: --sync waits until the window is active, so Escape is not sent
    // while another window has the focus.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
        QStringLiteral("Escape")});
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitCode(), 1) << qPrintable(run.output());

    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), garbage);
    EXPECT_FALSE(QFile::exists(sandbox.storeFile() + QStringLiteral("-wal")));
}

} // namespace
