// The real programs on Xvfb with jwm: the application, the quorvelle tool and a Qt target window,
// driven with the keyboard as a user would.
#include "tests/app/AppProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "tests/support/TargetProcess.h"

#include <QDir>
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

// Starting a target beside the sanitized application on a loaded machine: a bound against a hang.
constexpr int startBound = 60000;

std::function<bool(const QMap<QString, QByteArray> &)> restoredTo(const QByteArray &text)
{
    return [text](const QMap<QString, QByteArray> &formats) {
        return formats.value(QStringLiteral("text/plain")) == text;
    };
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid() && sandbox.isValid());
        QSettings preferences(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat);
        preferences.setValue(QStringLiteral("hasCompletedOnboarding"), true);
        preferences.setValue(QStringLiteral("showWelcomeAtLaunch"), false);
        preferences.sync();
        environment = sandbox.environment(&bus);
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }

    std::unique_ptr<AppRun> startApplication()
    {
        auto run = std::make_unique<AppRun>(environment);
        EXPECT_TRUE(waitUntil(
            [&] { return run->output().contains(QStringLiteral("Quorvelle is running")) || !run->isRunning(); }));
        EXPECT_FALSE(run->output().contains(QStringLiteral("Could not register"))) << qPrintable(run->output());
        return run;
    }

    QStringList storedBodies()
    {
        QStringList bodies;
        auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
        if (!container)
            return bodies;
        const auto snippets = container.value()->mainContext().fetch<Snippet>();
        for (const Snippet *snippet : snippets.value())
            if (snippet->folder() && snippet->folder()->isInbox())
                bodies << snippet->body();
        return bodies;
    }

    PrivateBus bus;
    AppSandbox sandbox;
    QProcessEnvironment environment;
};

TEST_F(EndToEnd, TheCaptureShortcutKeepsTheTargetsSelectionWhereTheSettingSays)
{
    struct Case
    {
        const char *name;
        std::optional<QString> destination;
        QString toast;
    };
    for (const Case &c : {Case {"the scratchpad by default", std::nullopt, QStringLiteral("Captured to Scratchpad")},
             Case {"the Captured folder", QStringLiteral("inbox"), QStringLiteral("Saved to Captured folder")}}) {
        QSettings preferences(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat);
        if (c.destination)
            preferences.setValue(QStringLiteral("captureDestination"), *c.destination);
        else
            preferences.remove(QStringLiteral("captureDestination"));
        preferences.sync();

        auto app = startApplication();
        ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
        TargetProcess target({});
        ASSERT_TRUE(target.waitReady(startBound));
        const QString window = QString::number(target.window);
        const QString selected = QStringLiteral("captured into ") + QString::fromUtf8(c.name);
        target.setText(QStringLiteral("before ") + selected);
        ASSERT_TRUE(target.select(7, int(selected.size()), true));
        runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

        runXdotool({QStringLiteral("key"), QStringLiteral("alt+super+c")});
        ASSERT_TRUE(waitUntil([&] { return app->output().contains(c.toast); })) << c.name << qPrintable(app->output());

        // A logout: the quit saves without asking.
        app->signal(SIGTERM);
        ASSERT_TRUE(app->waitForExit());
        EXPECT_EQ(app->exitCode(), 0) << c.name;
        auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
        ASSERT_TRUE(container.hasValue());
        if (c.destination) {
            EXPECT_TRUE(storedBodies().contains(selected)) << qPrintable(storedBodies().join(u'|'));
        } else {
            auto note = QuorvelleStore::scratchpadNote(container.value()->mainContext());
            ASSERT_TRUE(note.hasValue());
            EXPECT_EQ(note.value()->text(), selected);
        }
    }
}

TEST_F(EndToEnd, QuickInsertPastesAPushedSnippetIntoTheTargetAndGivesTheClipboardBack)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(builtProgram(QStringLiteral("quorvelle")),
        {QStringLiteral("--title"), QStringLiteral("Signature block"), QStringLiteral("Best regards, Ada")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Added snippet")); }))
        << qPrintable(app->output());

    TargetProcess target({});
    ASSERT_TRUE(target.waitReady(startBound));
    const QString window = QString::number(target.window);
    const QByteArray usersClipboard = QByteArrayLiteral("the user's own clipboard");
    ASSERT_TRUE(target.setClipboard({{QStringLiteral("text/plain"), usersClipboard}}));
    runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    runXdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil([&] {
        return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Quick Insert$")})
                    .isEmpty();
    })) << qPrintable(app->output());
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("signa")});
    runXdotool({QStringLiteral("key"), QStringLiteral("Return")});

    EXPECT_TRUE(waitUntil([&] { return target.text == QStringLiteral("Best regards, Ada"); }))
        << qPrintable(app->output());
    // The user's clipboard comes back once the target has fetched the pasted text.
    EXPECT_EQ(target.clipboardWhen(restoredTo(usersClipboard), startBound).value(QStringLiteral("text/plain")),
        usersClipboard);

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(EndToEnd, ACaptureWithThePanelOpenTakesTheTargetsSelectionNeverThePanelsText)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    TargetProcess target({});
    ASSERT_TRUE(target.waitReady(startBound));
    const QString window = QString::number(target.window);
    const QString selected = QStringLiteral("the target's words");
    target.setText(QStringLiteral("before ") + selected);
    ASSERT_TRUE(target.select(7, int(selected.size()), false));
    runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    runXdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil([&] {
        return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Quick Insert$")})
                    .isEmpty();
    })) << qPrintable(app->output());
    // A query typed and selected in the panel's own field, which then owns the selection and
    // would take a copy keystroke through the panel's grab.
    runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("panelquery")});
    runXdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    runXdotool({QStringLiteral("key"), QStringLiteral("alt+super+c")});
    ASSERT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Captured to Scratchpad")); }))
        << qPrintable(app->output());

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
    ASSERT_TRUE(container.hasValue());
    auto note = QuorvelleStore::scratchpadNote(container.value()->mainContext());
    ASSERT_TRUE(note.hasValue());
    EXPECT_FALSE(note.value()->text().contains(QStringLiteral("panelquery"))) << qPrintable(note.value()->text());
    EXPECT_EQ(note.value()->text(), selected);
}

// The paste goes only where the user still is: the recorded target when it stayed in front, or when
// the focus fell to the root window and is handed back; never into a window activated meanwhile,
// and that window keeps the focus.
TEST_F(EndToEnd, QuickInsertPastesOnlyIntoTheTargetStillInFront)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(builtProgram(QStringLiteral("quorvelle")),
        {QStringLiteral("--title"), QStringLiteral("Signature block"), QStringLiteral("Best regards, Ada")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Added snippet")); }))
        << qPrintable(app->output());
    const QString root = runXdotool({QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("0"),
                                        QStringLiteral("--name"), QStringLiteral("")})
                             .section(u'\n', 0, 0);
    ASSERT_FALSE(root.isEmpty());

    enum class Meanwhile { nothing, otherActivated, focusFellToRoot };
    struct Case
    {
        const char *name;
        Meanwhile meanwhile;
        bool pasted;
    };
    for (const Case &c : {Case {"the target still in front", Meanwhile::nothing, true},
             Case {"another window activated after the panel showed", Meanwhile::otherActivated, false},
             Case {"the focus fell to the root", Meanwhile::focusFellToRoot, true}}) {
        SCOPED_TRACE(c.name);
        TargetProcess target({});
        TargetProcess other({QStringLiteral("--class"), QStringLiteral("OtherEditor")});
        ASSERT_TRUE(target.waitReady(startBound));
        ASSERT_TRUE(other.waitReady(startBound));
        const QString window = QString::number(target.window);
        const QString otherWindow = QString::number(other.window);
        const QByteArray usersClipboard = QByteArrayLiteral("the user's own clipboard");
        ASSERT_TRUE(target.setClipboard({{QStringLiteral("text/plain"), usersClipboard}}));
        const int targetStates = target.stateReports;
        const int otherStates = other.stateReports;
        runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

        const qsizetype outputBefore = app->output().size();
        runXdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
        ASSERT_TRUE(waitUntil([&] {
            return !runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("^Quick Insert$")})
                        .isEmpty();
        })) << qPrintable(app->output());
        runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("signa")});
        if (c.meanwhile == Meanwhile::otherActivated)
            runXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow});
        if (c.meanwhile == Meanwhile::focusFellToRoot)
            runXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), root});
        runXdotool({QStringLiteral("key"), QStringLiteral("Return")});

        if (c.pasted) {
            EXPECT_TRUE(waitUntil([&] { return target.text == QStringLiteral("Best regards, Ada"); }))
                << qPrintable(app->output());
            EXPECT_EQ(runXdotool({QStringLiteral("getwindowfocus")}), window);
        } else {
            EXPECT_TRUE(waitUntil([&] {
                return app->output().mid(outputBefore).contains(QStringLiteral("Paste stopped"));
            })) << qPrintable(app->output());
            EXPECT_EQ(runXdotool({QStringLiteral("getwindowfocus")}), otherWindow);
            other.readPending();
            target.readPending();
            EXPECT_EQ(other.stateReports, otherStates) << "the other window received nothing";
            EXPECT_EQ(target.stateReports, targetStates) << "nor did the target";
        }
        EXPECT_FALSE(runXdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Quick Insert$")})
                         .size());
        EXPECT_EQ(target.clipboardWhen(restoredTo(usersClipboard), startBound).value(QStringLiteral("text/plain")),
            usersClipboard);
    }

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0) << qPrintable(app->output());
}

} // namespace
