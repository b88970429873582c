// The built application, started as a user would: one instance per session, quitting on a
// termination signal, and plain words when it cannot run.
#include "tests/app/AppProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "kit/AppIdentity.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees another's bus, store or
// inbox. An AppRun held in a test body is destroyed before these members, so the application is
// gone before its bus and folders are.
class AppLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(sandbox.isValid());
    }

    // Starts the application and waits until it owns its bus name.
    std::unique_ptr<AppRun> startOwning()
    {
        auto run = std::make_unique<AppRun>(sandbox.environment(&bus));
        // The wait also ends when the process dies, so a failed launch is reported at once instead
        // of after the 60 s bound.
        const bool owned = waitUntil([&] { return bus.isNameOwned(AppIdentity::busName) || !run->isRunning(); });
        // ASSERT_ macros need a function returning void, so a failure here is only recorded. That
        // is why callers assert isRunning() again before they go on.
        EXPECT_TRUE(owned && run->isRunning()) << qPrintable(run->output());
        return run;
    }

    PrivateBus bus;
    AppSandbox sandbox;
};

TEST_F(AppLaunch, ASecondLaunchReopensTheFirstAndLeaves)
{
    auto first = startOwning();
    ASSERT_TRUE(first->isRunning());

    // Same environment as the first run, so both share one bus and one set of folders. Only the
    // bus name can tell the second that it is not alone.
    AppRun second(sandbox.environment(&bus));
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.output());
    EXPECT_TRUE(second.exitedNormally());
    EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.output());

    // The first answered the reopen and runs on. Without a tray it showed the welcome window at
    // launch, so the reopen brings that forward.
    EXPECT_TRUE(waitUntil([&] { return first->output().contains(QStringLiteral("Asked to reopen: bringing")); }))
        << qPrintable(first->output());
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(bus.isNameOwned(AppIdentity::busName));
}

TEST_F(AppLaunch, TerminationSignalsQuitWithStatusZero)
{
    // A hang-up ignored here (a run under nohup) would be inherited, and kept, by the application.
    ::signal(SIGHUP, SIG_DFL);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        // Each round launches again in the same sandbox, so the second and third launches also
        // show that the previous quit left nothing that stops a start.
        auto run = startOwning();
        ASSERT_TRUE(run->isRunning());
        run->signal(signalNumber);
        ASSERT_TRUE(run->waitForExit()) << qPrintable(run->output());
        // QProcess reports death by an unhandled signal as CrashExit. This check tells a handled
        // signal, with an orderly quit, from the default action; the exit code alone means nothing
        // after a crash.
        EXPECT_TRUE(run->exitedNormally()) << "signal " << signalNumber;
        EXPECT_EQ(run->exitCode(), 0) << qPrintable(run->output());
        // The name is free again at once: the next launch becomes the running instance.
        EXPECT_TRUE(waitUntil([&] { return !bus.isNameOwned(AppIdentity::busName); }));
    }
}

TEST_F(AppLaunch, PushesArriveAtTheNextStartAndWhileRunning)
{
    // Runs the command-line tool to its end with the application's own bus and inbox. The text
    // serves as both title and content, so a stored snippet can be found by its title.
    const auto pushWithTool = [&](const QString &text) {
        QProcess tool;
        tool.setProcessEnvironment(sandbox.environment(&bus));
        tool.start(builtProgram(QStringLiteral("quorvelle")), {QStringLiteral("--title"), text, text});
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << qPrintable(QString::fromUtf8(tool.readAllStandardError()));
    };
    // No application runs yet, so this item has to wait until the launch below picks it up.
    pushWithTool(QStringLiteral("pushed while stopped"));

    auto run = startOwning();
    ASSERT_TRUE(run->isRunning());
    // Waiting for the import before pushing again keeps the two routes apart: the first item comes
    // in at startup, the second while running.
    EXPECT_TRUE(waitUntil([&] {
        return run->output().contains(QStringLiteral("Imported 1 item from the command line"));
    })) << qPrintable(run->output());
    pushWithTool(QStringLiteral("pushed while running"));
    EXPECT_TRUE(waitUntil([&] { return run->output().contains(QStringLiteral("Added snippet")); }))
        << qPrintable(run->output());
    // The application has to end before the test opens the same store file in its own process.
    run->signal(SIGTERM);
    ASSERT_TRUE(run->waitForExit());
    EXPECT_EQ(run->exitCode(), 0);

    auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
    ASSERT_TRUE(container.hasValue());
    QStringList titles;
    const auto stored = container.value()->mainContext().fetch<Snippet>();
    ASSERT_TRUE(stored.hasValue());
    for (const Snippet *snippet : stored.value())
        titles << snippet->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("pushed while stopped"))) << qPrintable(titles.join(u','));
    EXPECT_TRUE(titles.contains(QStringLiteral("pushed while running"))) << qPrintable(titles.join(u','));
    // Both items must have left the inbox as well as reached the store; a file left behind would
    // show up here.
    EXPECT_TRUE(QDir(sandbox.inbox()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
}

TEST_F(AppLaunch, RunsWithoutASessionBusAndSaysWhatIsMissing)
{
    AppRun run(sandbox.environment(nullptr));
    // With no bus there is no name to wait for, so the output is the only sign of progress. An
    // early exit ends the wait too, and the next assertion tells the two apart.
    ASSERT_TRUE(waitUntil(
        [&] { return run.output().contains(QStringLiteral("without the session bus")) || !run.isRunning(); }));
    ASSERT_TRUE(run.isRunning()) << qPrintable(run.output());
    ASSERT_TRUE(waitUntil([&] { return run.output().contains(QStringLiteral("Quorvelle is running")); }));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(AppLaunch, AWaylandSessionWithoutX11IsToldPlainly)
{
    QProcessEnvironment environment = sandbox.environment(&bus);
    // A platform plugin forced by the test run would be inherited and would hide the missing
    // display, so this goes as well as DISPLAY.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    AppRun run(environment);
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitCode(), 1);
    const QString output = run.output();
    EXPECT_TRUE(output.contains(QStringLiteral("Quorvelle needs an X11 session"))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("global shortcuts"))) << qPrintable(output);
    EXPECT_FALSE(bus.isNameOwned(AppIdentity::busName));
}

} // namespace
