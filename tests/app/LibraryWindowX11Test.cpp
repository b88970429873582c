// The library window in the real application on Xvfb with jwm: what lands while it is open shows
// in its list, the panel's new-snippet request opens it with one new snippet, served once, the
// scratchpad's "Save as snippet…" opens its save sheet with the draft, and the quit keeps the
// editor's typed tags. The windows are read as a screen reader reads them, through AT-SPI.
#include "tests/app/AppProcess.h"
#include "tests/support/TargetProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "tests/support/Xdotool.h"

#include <QMap>
#include <QTest>
#include <QRect>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// Starting a target beside the sanitized application on a loaded machine: a bound against a hang.
constexpr int startBound = 60000;

// A screen rectangle as the AT-SPI readers print it: "x y width height".
QRect rectFrom(const QString &box)
{
    const QStringList parts = box.split(QLatin1Char(' '));
    return QRect(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt(), parts.value(3).toInt());
}

// Follows the application's focus through AT-SPI, as a screen reader reaches the panel (a pop-up
// that is not among the application's windows in the accessible tree).
class FocusFollower
{
public:
    explicit FocusFollower(const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/atspi-focus.py")});
    }
    ~FocusFollower()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool isListening() { return output().contains(QStringLiteral("listening")); }
    // The named controls of the focused window as last read, each with its screen rectangle.
    QList<std::pair<QString, QRect>> controls()
    {
        QList<std::pair<QString, QRect>> found;
        const QString text = output();
        const QStringList blocks = text.split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
        if (!text.endsWith(QStringLiteral("--\n")) || blocks.isEmpty())
            return found;
        for (const QString &line : blocks.last().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            found.append({parts.value(0), rectFrom(parts.value(1))});
        }
        return found;
    }
    // Asks for the focused window to be read again: its controls change without a focus change.
    void readAgain()
    {
        m_process.write("\n");
        m_process.waitForBytesWritten();
    }
    // The rectangle of the widest control of that name as last read; empty when there is none.
    QRect widest(const QString &name)
    {
        QRect found;
        for (const auto &[controlName, rect] : controls())
            if (controlName == name && rect.width() > found.width())
                found = rect;
        return found;
    }
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};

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
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Quorvelle Library$")})
                    .isEmpty();
    }

    // Runs the AT-SPI reader with those arguments: its exit code and its lines.
    std::pair<int, QStringList> readAccessible(const QStringList &arguments)
    {
        QProcess reader;
        reader.setProcessEnvironment(environment());
        reader.start(QStringLiteral("/usr/bin/python3"),
            QStringList {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/atspi-names.py")}
                + arguments);
        if (!reader.waitForFinished(30000))
            reader.kill();
        return {reader.exitCode(),
            QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }
    // The accessible names of the application's objects.
    QStringList accessibleNames(bool withExtents = false)
    {
        return readAccessible(withExtents ? QStringList {QStringLiteral("--extents")} : QStringList {}).second;
    }
    // Runs the object's action through AT-SPI; false when no such object acts.
    bool pressAccessible(const QString &name) { return readAccessible({QStringLiteral("--press"), name}).first == 0; }
    // The texts of the objects of that name that hold text.
    QStringList textsOf(const QString &name) { return readAccessible({QStringLiteral("--text"), name}).second; }
    // The non-empty screen rectangles of the objects of that name.
    QList<QRect> allExtentsOf(const QString &name)
    {
        QList<QRect> found;
        for (const QString &line : accessibleNames(true)) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            const QRect rect = rectFrom(parts.value(1));
            if (parts.value(0) == name && rect.width() > 0 && rect.height() > 0)
                found << rect;
        }
        return found;
    }
    // The screen rectangle of the last object of that name with a non-empty one.
    QRect extentsOf(const QString &name)
    {
        const QList<QRect> found = allExtentsOf(name);
        return found.isEmpty() ? QRect() : found.last();
    }
    // Stores, before a launch, a folder of that name holding snippets of those titles in that order,
    // beside a folder named "R&D".
    void storeFolder(const QString &name, const QStringList &titles)
    {
        auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
        ASSERT_TRUE(container.hasValue());
        ModelContext &context = container.value()->mainContext();
        SnippetFolder *folder = context.insert(SnippetFolder::create(name, 1, false));
        context.insert(SnippetFolder::create(QStringLiteral("R&D"), 2, false));
        int index = 0;
        for (const QString &title : titles)
            context.insert(Snippet::create(title, QString(), QStringLiteral("text"), {}, true, index++, folder));
        ASSERT_TRUE(context.save().hasValue());
    }

    // Closes the first launch's onboarding sheet with its button, pressed as a screen reader's user
    // presses it.
    void dismissOnboarding()
    {
        const auto onboardingShows = [&] {
            const QStringList names = accessibleNames();
            return names.contains(QStringLiteral("Done")) || names.contains(QStringLiteral("Continue without access"));
        };
        ASSERT_TRUE(waitUntil(onboardingShows)) << qPrintable(accessibleNames().join(QLatin1Char('|')));
        EXPECT_TRUE(
            pressAccessible(QStringLiteral("Done")) || pressAccessible(QStringLiteral("Continue without access")));
        ASSERT_TRUE(waitUntil([&] { return !onboardingShows(); }));
    }

    // Calls `each` with every snippet stored in the file as it is now.
    void forEachStored(const std::function<void(const Snippet &)> &each)
    {
        auto container = QuorvelleStore::makeContainer(sandbox.storeFile());
        if (!container)
            return;
        const auto snippets = container.value()->mainContext().fetch<Snippet>();
        if (snippets)
            for (const Snippet *snippet : *snippets)
                each(*snippet);
    }
    // The sort index of every filed snippet, by title.
    QMap<QString, qint64> storedOrder()
    {
        QMap<QString, qint64> order;
        forEachStored([&](const Snippet &snippet) {
            if (snippet.folder())
                order.insert(snippet.title(), snippet.sortIndex());
        });
        return order;
    }
    // The stored snippets' bodies and tags, by title.
    QMap<QString, std::pair<QString, QStringList>> storedSnippets()
    {
        QMap<QString, std::pair<QString, QStringList>> found;
        forEachStored([&](const Snippet &snippet) { found.insert(snippet.title(), {snippet.body(), snippet.tags()}); });
        return found;
    }
    QStringList storedTitles()
    {
        QStringList titles;
        forEachStored([&](const Snippet &snippet) { titles << snippet.title(); });
        return titles;
    }

    void clickAt(const QPoint &point)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
            QString::number(point.y())});
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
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
    // Pressed as a screen reader's user presses it.
    EXPECT_TRUE(pressAccessible(QStringLiteral("New from clipboard")));
    EXPECT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Something went wrong")); }))
        << "the empty clipboard is reported in the alert";
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
}

// The panel's three ways to a new snippet.
enum class NewSnippetWay { controlN, plusButton, emptyStateButton };

class PanelNewSnippet : public LibraryWindowEndToEnd, public ::testing::WithParamInterface<NewSnippetWay>
{
};

TEST_P(PanelNewSnippet, OpensTheWindowWithOneNewSnippetSelected)
{
    setOnboardingDone(true);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    EXPECT_FALSE(libraryWindowShows());
    FocusFollower follower(environment());
    ASSERT_TRUE(waitUntil([&] { return follower.isListening(); }));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil([&] { return !follower.widest(QStringLiteral("Search snippets")).isEmpty(); }))
        << qPrintable(follower.output());
    if (GetParam() == NewSnippetWay::controlN) {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")});
    } else {
        if (GetParam() == NewSnippetWay::emptyStateButton)
            xdotool({QStringLiteral("type"), QStringLiteral("qqzzqq")});
        // The search field's "+" is the only one until the empty state shows its wider button.
        QRect button;
        ASSERT_TRUE(waitUntil([&] {
            follower.readAgain();
            button = follower.widest(QStringLiteral("New snippet"));
            return GetParam() == NewSnippetWay::plusButton ? !button.isEmpty() : button.width() > 40;
        })) << qPrintable(follower.output());
        clickAt(button.center());
    }
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return storedTitles().count(QStringLiteral("New Snippet")) == 1; }))
        << qPrintable(storedTitles().join(QLatin1Char('|')));
    // Selected: the editor shows it.
    EXPECT_TRUE(waitUntil([&] { return textsOf(QStringLiteral("Title")).contains(QStringLiteral("New Snippet")); }))
        << qPrintable(accessibleNames().join(QLatin1Char('|')));
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
    EXPECT_EQ(storedTitles().count(QStringLiteral("New Snippet")), 1) << "served once";
}

INSTANTIATE_TEST_SUITE_P(Ways, PanelNewSnippet,
    ::testing::Values(NewSnippetWay::controlN, NewSnippetWay::plusButton, NewSnippetWay::emptyStateButton),
    [](const ::testing::TestParamInfo<NewSnippetWay> &info) {
        switch (info.param) {
        case NewSnippetWay::controlN:
            return "ControlN";
        case NewSnippetWay::plusButton:
            return "PlusButton";
        case NewSnippetWay::emptyStateButton:
            return "EmptyStateButton";
        }
        return "";
    });

TEST_F(LibraryWindowEndToEnd, ARealDragReordersAFolderInTheStore)
{
    storeFolder(QStringLiteral("Work"), {"Alpha", "Bravo", "Charlie", "Delta"});
    setOnboardingDone(false);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    // The first launch shows the onboarding sheet over the window; closing it marks onboarding done.
    dismissOnboarding();
    EXPECT_TRUE(waitUntil([&] {
        return QSettings(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat)
            .value(QStringLiteral("hasCompletedOnboarding"))
            .toBool();
    }));

    EXPECT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("R&D")); })) << "shown literally";
    QRect folder;
    ASSERT_TRUE(waitUntil([&] { return !(folder = extentsOf(QStringLiteral("Work"))).isEmpty(); }));
    const auto at = [](const QPoint &point) {
        return QStringList {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
            QString::number(point.y())};
    };
    xdotool(at(folder.center()));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Manual order")); }));

    QRect delta;
    QRect bravo;
    ASSERT_TRUE(waitUntil([&] {
        delta = extentsOf(QStringLiteral("Delta"));
        bravo = extentsOf(QStringLiteral("Bravo"));
        return !delta.isEmpty() && !bravo.isEmpty() && delta.top() > bravo.top();
    }));
    // Pressed on Delta, moved in steps past the drag distance, dropped on Bravo's upper part.
    xdotool(at(delta.center()));
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    const QPoint target(bravo.center().x(), bravo.top() + bravo.height() / 4);
    for (int step = 1; step <= 8; ++step) {
        const QPoint point = delta.center() + (target - delta.center()) * step / 8;
        xdotool(at(point));
        QTest::qWait(30);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    const QMap<QString, qint64> expected {{"Alpha", 0}, {"Delta", 1}, {"Bravo", 2}, {"Charlie", 3}};
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == expected; })) << qPrintable(app->output());
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
}

TEST_F(LibraryWindowEndToEnd, ACaptureLandingWhileTheWindowIsOpenAppearsInItsList)
{
    {
        QSettings preferences(sandbox.path(QStringLiteral("config/Quorvelle/Quorvelle.conf")), QSettings::IniFormat);
        preferences.setValue(QStringLiteral("captureDestination"), QStringLiteral("inbox"));
        preferences.sync();
    }
    setOnboardingDone(false);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Search snippets")); }))
        << "the window's controls are not read through AT-SPI";

    TargetProcess target({});
    ASSERT_TRUE(target.waitReady(startBound));
    const QString selected = QStringLiteral("Captured while open");
    target.setText(QStringLiteral("before ") + selected);
    ASSERT_TRUE(target.select(7, int(selected.size()), true));
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(target.window)});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+super+c")});
    ASSERT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("Saved to Captured folder")); }))
        << qPrintable(app->output());
    // Listed without any user action.
    EXPECT_TRUE(waitUntil([&] { return accessibleNames().contains(selected); }))
        << qPrintable(accessibleNames().join(QLatin1Char('|')));
    EXPECT_TRUE(libraryWindowShows());
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
}

TEST_F(LibraryWindowEndToEnd, TheQuitKeepsTheEditorsTypedTags)
{
    storeFolder(QStringLiteral("Work"), {"Tagged at quit"});
    setOnboardingDone(false);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    dismissOnboarding();

    QRect folder;
    ASSERT_TRUE(waitUntil([&] { return !(folder = extentsOf(QStringLiteral("Work"))).isEmpty(); }));
    clickAt(folder.center());
    QRect row;
    ASSERT_TRUE(waitUntil([&] { return !(row = extentsOf(QStringLiteral("Tagged at quit"))).isEmpty(); }));
    clickAt(row.center());
    ASSERT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Details")); }))
        << qPrintable(accessibleNames().join(QLatin1Char('|')));
    // The editor's field (its label is narrower), right of the sidebar's "Tags" heading; shown with
    // the details.
    QRect title;
    ASSERT_TRUE(waitUntil([&] { return !(title = extentsOf(QStringLiteral("Title"))).isEmpty(); }));
    QRect tags;
    const auto editorTags = [&] {
        tags = QRect();
        for (const QRect &rect : allExtentsOf(QStringLiteral("Tags")))
            if (rect.left() >= title.left() && rect.width() > tags.width())
                tags = rect;
        return !tags.isEmpty();
    };
    EXPECT_TRUE(pressAccessible(QStringLiteral("Details")));
    ASSERT_TRUE(waitUntil(editorTags)) << qPrintable(accessibleNames(true).join(QLatin1Char('|')));
    clickAt(tags.center());
    // Typed and left in the field: no Return, no focus change before the quit.
    xdotool({QStringLiteral("type"), QStringLiteral("alpha, beta")});
    ASSERT_TRUE(waitUntil([&] { return textsOf(QStringLiteral("Tags")).contains(QStringLiteral("alpha, beta")); }))
        << qPrintable(accessibleNames(true).join(QLatin1Char('|')));
    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(storedSnippets().value(QStringLiteral("Tagged at quit")).second,
        (QStringList {QStringLiteral("alpha"), QStringLiteral("beta")}));
}

TEST_F(LibraryWindowEndToEnd, ThePanelsSaveAsSnippetOpensTheSaveSheetWithTheDraft)
{
    setOnboardingDone(true);
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());

    // The panel is reached as a screen reader reaches it: by following the focus.
    FocusFollower follower(environment());
    ASSERT_TRUE(waitUntil([&] { return follower.isListening(); }));
    xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil([&] { return !follower.widest(QStringLiteral("Search snippets")).isEmpty(); }))
        << qPrintable(follower.output());
    // Into the scratchpad, whose action bar offers the way back to Quick Insert.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+e")});
    QRect actions;
    ASSERT_TRUE(waitUntil([&] {
        follower.readAgain();
        actions = follower.widest(QStringLiteral("Actions"));
        return !follower.widest(QStringLiteral("Quick Insert Ctrl+E")).isEmpty() && !actions.isEmpty();
    })) << qPrintable(follower.output());
    const QString draft = QStringLiteral("Saved from the panel");
    xdotool({QStringLiteral("type"), draft});
    const auto visibleWindows = [&] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(app->pid())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    };
    const qsizetype before = visibleWindows();
    clickAt(actions.center());
    // The menu is open; its first entry is "Save as snippet…".
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > before; })) << qPrintable(app->output());
    xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});

    ASSERT_TRUE(waitUntil([&] { return libraryWindowShows(); })) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return accessibleNames().contains(QStringLiteral("Save snippet")); }))
        << qPrintable(accessibleNames().join(QLatin1Char('|')));
    EXPECT_EQ(textsOf(QStringLiteral("Snippet text")), QStringList {draft});
    EXPECT_EQ(textsOf(QStringLiteral("Title")), QStringList {draft});
    EXPECT_TRUE(pressAccessible(QStringLiteral("Save snippet")));
    EXPECT_TRUE(waitUntil([&] { return storedSnippets().value(draft).first == draft; }))
        << qPrintable(storedTitles().join(QLatin1Char('|')));
    app->signal(SIGTERM);
    EXPECT_TRUE(app->waitForExit());
    EXPECT_EQ(storedTitles().count(draft), 1) << "saved once";
}
