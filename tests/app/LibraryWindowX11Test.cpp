// The library window in the real application on Xvfb with jwm: what lands while it is open shows
// in its list, and the panel's new-snippet request opens it with one new snippet, served once.
// The list is read as a screen reader reads it, through AT-SPI.
#include "tests/app/AppProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString runXdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(30000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

class LibraryWindowEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(bus.isValid() && sandbox.isValid()); }

    void setOnboardingDone(bool done)
    {
        QSettings preferences(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat);
        preferences.setValue(QStringLiteral("hasCompletedOnboarding"), done);
        preferences.setValue(QStringLiteral("showWelcomeAtLaunch"), false);
        preferences.sync();
    }

    QProcessEnvironment environment()
    {
        QProcessEnvironment environment = sandbox.environment(&bus);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        return environment;
    }

    std::unique_ptr<AppRun> startApplication()
    {
        auto run = std::make_unique<AppRun>(environment());
        EXPECT_TRUE(waitUntil(
            [&] { return run->output().contains(QStringLiteral("Quorvelle is running")) || !run->isRunning(); }));
        return run;
    }

    bool libraryWindowShows()
    {
        return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Quorvelle Library$")})
                    .isEmpty();
    }

    // The accessible names of the application's objects.
    QStringList accessibleNames()
    {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/atspi-names.py")});
        if (!reader.waitForFinished(30000))
            reader.kill();
        return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList storedTitles()
    {
        QStringList titles;
        auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
        if (!container)
            return titles;
        const auto snippets = container.value()->mainContext().fetch<Snippet>();
        if (snippets)
            for (const Snippet *snippet : *snippets)
                titles << snippet->title();
        return titles;
    }

    PrivateBus bus;
    AppSandbox sandbox;
};

} // namespace

TEST_F(LibraryWindowEndToEnd, APushLandingWhileTheWindowIsOpenAppearsInItsList)
{
    // Onboarding not done: the launch opens the library window.
    setOnboardingDone(false);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Search snippets")); }))
        << "the window's controls are not read through AT-SPI";

    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(builtProgram(QStringLiteral("quorvelle")),
        {QStringLiteral("--title"), QStringLiteral("<b>Pushed while open</b>"), QStringLiteral("pushed text")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);
    // Listed without any user action, its markup as text.
    EXPECT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("<b>Pushed while open</b>")); }))
        << qPrintable(accessibleNames().join(QLatin1Char('|')));
    const QStringList names = accessibleNames();
    for (const char *control : {"New snippet", "New from clipboard", "Library actions", "Snippets", "Library scopes"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(control))) << control;
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
}

TEST_F(LibraryWindowEndToEnd, ThePanelsNewSnippetOpensTheWindowWithOneNewSnippet)
{
    setOnboardingDone(true);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    EXPECT_FALSE(libraryWindowShows());
    runXdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil([&] {
        return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Quick Insert$")})
                    .isEmpty();
    })) << qPrintable(app->output());
    runXdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")});
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return storedTitles().count(QStringLiteral("New Snippet")) == 1; }))
        << qPrintable(storedTitles().join(QLatin1Char('|')));
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
    EXPECT_EQ(storedTitles().count(QStringLiteral("New Snippet")), 1) << "served once";
}
