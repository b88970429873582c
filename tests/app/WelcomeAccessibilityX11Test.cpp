// The welcome window as a screen reader meets it: the built application on Xvfb with jwm, read
// and pressed through AT-SPI.
#include "tests/app/AppProcess.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// What the AT-SPI probe printed after reading the window of that name and pressing the control of
// that name: its exit code, every control's name, and whether the press was made.
struct ProbeRun
{
    int exitCode = -1;
    QStringList names;
    bool pressed = false;
    QString output;
};

ProbeRun probe(const QProcessEnvironment &environment, const QString &window, const QString &press)
{
    QProcess reader;
    reader.setProcessEnvironment(environment);
    // The system interpreter, which has the AT-SPI bindings.
    reader.start(QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/atspi_probe.py"), window, press});
    ProbeRun run;
    if (reader.waitForFinished(120000) && reader.exitStatus() == QProcess::NormalExit)
        run.exitCode = reader.exitCode();
    else
        reader.kill();
    run.output = QString::fromUtf8(reader.readAllStandardOutput());
    if (run.exitCode != 0)
        run.output += QString::fromUtf8(reader.readAllStandardError());
    for (const QString &line : run.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line == QLatin1String("pressed\t") + press)
            run.pressed = true;
        else if (!line.startsWith(QLatin1String("pressed")))
            run.names << line.section(u'\t', 1);
    }
    return run;
}

} // namespace

TEST(WelcomeAccessibility, EveryControlHasANameAndPressingOneWorks)
{
    PrivateBus bus;
    AppSandbox sandbox;
    ASSERT_TRUE(bus.isValid() && sandbox.isValid());
    const QString preferencesFile = sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf"));
    {
        QSettings preferences(preferencesFile, QSettings::IniFormat);
        preferences.setValue(QStringLiteral("hasCompletedOnboarding"), true);
        preferences.sync();
    }
    QProcessEnvironment environment = sandbox.environment(&bus);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    AppRun app(environment);
    ASSERT_TRUE(waitUntil([&] { return app.output().contains(QStringLiteral("Quorvelle is running")); }))
        << qPrintable(app.output());

    const ProbeRun run
        = probe(environment, QStringLiteral("Welcome to Quorvelle"), QStringLiteral("Show welcome at launch"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_FALSE(run.names.contains(QString())) << qPrintable(run.output);
    for (const QString &expected : {QStringLiteral("Open library"), QStringLiteral("New snippet"),
             QStringLiteral("Show welcome at launch"), QStringLiteral("Settings")})
        EXPECT_TRUE(run.names.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(run.output);
    EXPECT_TRUE(run.pressed) << qPrintable(run.output);

    // The press went through: the choice is in the settings file at once.
    EXPECT_TRUE(waitUntil([&] {
        return QSettings(preferencesFile, QSettings::IniFormat).value(QStringLiteral("showWelcomeAtLaunch")).toString()
            == QLatin1String("false");
    })) << qPrintable(app.output());

    app.signal(SIGTERM);
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
}

// The onboarding view as the library window shows it.
TEST(OnboardingAccessibility, EveryControlHasANameAndTheClosingButtonCloses)
{
    PrivateBus bus;
    AppSandbox sandbox;
    ASSERT_TRUE(bus.isValid() && sandbox.isValid());
    QProcessEnvironment environment = sandbox.environment(&bus);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QProcess view;
    view.setProcessEnvironment(environment);
    view.start(qEnvironmentVariable("QUORVELLE_BUILD_DIR") + QStringLiteral("/tests/app/app_show_onboarding"));
    ASSERT_TRUE(view.waitForStarted(30000));

    // Xvfb offers XTEST: direct paste is available, and the closing button says "Done".
    const ProbeRun run = probe(environment, QStringLiteral("Welcome to Quorvelle"), QStringLiteral("Done"));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_FALSE(run.names.contains(QString())) << qPrintable(run.output);
    for (const QString &expected : {QStringLiteral("Search practice snippets"),
             QStringLiteral("Thanks for the update!"), QStringLiteral("Practice result"), QStringLiteral("Done")})
        EXPECT_TRUE(run.names.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(run.output);
    EXPECT_TRUE(waitUntil([&] { return view.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(view.readAllStandardOutput().contains("finished"));
    if (view.state() != QProcess::NotRunning)
        view.kill();
    view.waitForFinished(10000);
}
