// The real programs on Xvfb with jwm: the application, the quorvelle tool and a Qt target window,
// driven with the keyboard as a user would.
#include "tests/app/AppProcess.h"

#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "tests/support/TargetProcess.h"
#include "tests/support/Xdotool.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QHash>
#include <QRect>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

namespace {

// Starting a target beside the sanitized application on a loaded machine: a bound against a hang.
constexpr int startBound = 60000;

// Whether the Quick Insert panel is on screen.
bool panelShown()
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QStringLiteral("^Quick Insert$")})
                .isEmpty();
}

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

    // Pushes the "Signature block" snippet with the built tool and waits until the application took it.
    void pushSignature(AppRun &app)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(builtProgram(QStringLiteral("quorvelle")),
            {QStringLiteral("--title"), QStringLiteral("Signature block"), QStringLiteral("Best regards, Ada")});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0);
        ASSERT_TRUE(waitUntil([&] { return app.output().contains(QStringLiteral("Added snippet")); }))
            << qPrintable(app.output());
    }

    // With the panel open over the target: picks the signature by typing, pastes it with Return,
    // and checks that it reached the target and that the user's clipboard came back once the
    // target had fetched the pasted text.
    void pasteTheSignature(AppRun &app, TargetProcess &target, const QByteArray &usersClipboard)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("signa")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(waitUntil([&] { return target.text == QStringLiteral("Best regards, Ada"); }))
            << qPrintable(app.output());
        EXPECT_EQ(target.clipboardWhen(restoredTo(usersClipboard), startBound).value(QStringLiteral("text/plain")),
            usersClipboard);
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
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

        xdotool({QStringLiteral("key"), QStringLiteral("alt+super+c")});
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
    ASSERT_NO_FATAL_FAILURE(pushSignature(*app));

    TargetProcess target({});
    ASSERT_TRUE(target.waitReady(startBound));
    const QString window = QString::number(target.window);
    const QByteArray usersClipboard = QByteArrayLiteral("the user's own clipboard");
    ASSERT_TRUE(target.setClipboard({{QStringLiteral("text/plain"), usersClipboard}}));
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil(panelShown)) << qPrintable(app->output());
    pasteTheSignature(*app, target, usersClipboard);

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
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
    ASSERT_TRUE(waitUntil(panelShown)) << qPrintable(app->output());
    // A query typed and selected in the panel's own field, which then owns the selection and
    // would take a copy keystroke through the panel's grab.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("panelquery")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+super+c")});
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
    ASSERT_NO_FATAL_FAILURE(pushSignature(*app));
    const QString root = xdotool({QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("0"),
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
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

        const qsizetype outputBefore = app->output().size();
        xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
        ASSERT_TRUE(waitUntil(panelShown)) << qPrintable(app->output());
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("signa")});
        if (c.meanwhile == Meanwhile::otherActivated)
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), otherWindow});
        if (c.meanwhile == Meanwhile::focusFellToRoot)
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), root});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});

        if (c.pasted) {
            EXPECT_TRUE(waitUntil([&] { return target.text == QStringLiteral("Best regards, Ada"); }))
                << qPrintable(app->output());
            EXPECT_EQ(xdotool({QStringLiteral("getwindowfocus")}), window);
        } else {
            EXPECT_TRUE(waitUntil([&] {
                return app->output().mid(outputBefore).contains(QStringLiteral("Paste stopped"));
            })) << qPrintable(app->output());
            EXPECT_EQ(xdotool({QStringLiteral("getwindowfocus")}), otherWindow);
            other.readPending();
            target.readPending();
            EXPECT_EQ(other.stateReports, otherStates) << "the other window received nothing";
            EXPECT_EQ(target.stateReports, targetStates) << "nor did the target";
        }
        EXPECT_FALSE(panelShown());
        EXPECT_EQ(target.clipboardWhen(restoredTo(usersClipboard), startBound).value(QStringLiteral("text/plain")),
            usersClipboard);
    }

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0) << qPrintable(app->output());
}

} // namespace

namespace {

// The application's visible windows of one name on a display, with their geometry.
struct ShownWindow
{
    QString id;
    QRect frame;
};

QList<ShownWindow> shownWindows(const QStringList &search, const QString &display = QString())
{
    QList<ShownWindow> found;
    const QString ids
        = xdotool(QStringList {QStringLiteral("search"), QStringLiteral("--onlyvisible")} + search, display);
    for (const QString &id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, display);
        QHash<QString, int> values;
        for (const QString &line : geometry.split(u'\n'))
            values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
        found << ShownWindow {id,
            QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")))};
    }
    return found;
}

// The tray icon: the application's small window that the tray embeds.
std::optional<ShownWindow> trayIcon(const QString &display = QString())
{
    for (const ShownWindow &window :
        shownWindows({QStringLiteral("--classname"), QStringLiteral("^quorvelle-app$")}, display)) {
        if (window.frame.width() > 0 && window.frame.width() <= 64 && window.frame.height() <= 64)
            return window;
    }
    return std::nullopt;
}

// The tray window's popup (the icon carries the application's name too, but is small).
std::optional<ShownWindow> trayPopup()
{
    for (const ShownWindow &window : shownWindows({QStringLiteral("--name"), QStringLiteral("^Quorvelle$")})) {
        if (window.frame.width() >= 300)
            return window;
    }
    return std::nullopt;
}

void clickAt(QPoint at, const QString &display = QString())
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")},
        display);
}

bool welcomeShown(const QString &display = QString())
{
    return !shownWindows({QStringLiteral("--name"), QStringLiteral("^Welcome to Quorvelle$")}, display).isEmpty();
}

// A display of the test's own, for a desktop that starts without a tray.
class BareDisplay
{
public:
    BareDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        waitUntil([&] {
            m_number += m_server.readAllStandardOutput();
            return m_number.contains('\n') || m_server.state() == QProcess::NotRunning;
        });
        m_number = m_number.trimmed();
    }
    ~BareDisplay()
    {
        for (QProcess *process : {&m_windowManager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
        }
    }
    QString name() const { return m_number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromUtf8(m_number); }
    // jwm with the tests' configuration, and its tray.
    void startWindowManager()
    {
        m_windowManager.start(QStringLiteral("jwm"),
            {QStringLiteral("-display"), name(), QStringLiteral("-f"),
                qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/support/jwmrc")});
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QByteArray m_number;
};

} // namespace

TEST_F(EndToEnd, TheTrayIconOpensAndClosesTheTrayWindow)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    std::optional<ShownWindow> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); })) << qPrintable(app->output());
    const QPoint iconCentre = icon->frame.center();

    clickAt(iconCentre);
    std::optional<ShownWindow> popup;
    ASSERT_TRUE(waitUntil([&] { return (popup = trayPopup()).has_value(); })) << qPrintable(app->output());
    // Anchored at the icon, in the bottom tray: above it, and on the screen.
    EXPECT_LE(popup->frame.bottom(), icon->frame.top());
    EXPECT_GE(popup->frame.top(), 0);

    // An outside click closes it.
    clickAt(QPoint(900, 300));
    EXPECT_TRUE(waitUntil([&] { return !trayPopup(); }));

    // A click on the icon while it is open closes it, and does not open it again.
    clickAt(iconCentre);
    ASSERT_TRUE(waitUntil([&] { return trayPopup().has_value(); }));
    clickAt(iconCentre);
    EXPECT_TRUE(waitUntil([&] { return !trayPopup(); }));
    clickAt(QPoint(900, 300));
    EXPECT_FALSE(trayPopup().has_value());

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0);
}

TEST_F(EndToEnd, QuickInsertFromTheTrayWindowPastesIntoTheUsersWindow)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_NO_FATAL_FAILURE(pushSignature(*app));

    TargetProcess target({});
    ASSERT_TRUE(target.waitReady(startBound));
    const QString window = QString::number(target.window);
    const QByteArray usersClipboard = QByteArrayLiteral("the user's own clipboard");
    ASSERT_TRUE(target.setClipboard({{QStringLiteral("text/plain"), usersClipboard}}));
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    std::optional<ShownWindow> icon;
    ASSERT_TRUE(waitUntil([&] { return (icon = trayIcon()).has_value(); })) << qPrintable(app->output());
    clickAt(icon->frame.center());
    std::optional<ShownWindow> popup;
    ASSERT_TRUE(waitUntil([&] { return (popup = trayPopup()).has_value(); })) << qPrintable(app->output());
    // The user's window stays in front while the popup shows.
    EXPECT_EQ(xdotool({QStringLiteral("getwindowfocus")}), window);
    // Without banners, Quick Insert is the first row.
    clickAt(popup->frame.topLeft() + QPoint(popup->frame.width() / 2, 30));
    ASSERT_TRUE(waitUntil(panelShown)) << qPrintable(app->output());
    EXPECT_FALSE(trayPopup().has_value());
    pasteTheSignature(*app, target, usersClipboard);

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0);
}

// With a tray and no window on screen, a second launch opens the welcome window: the tray icon's
// own widget is no window of the user's.
TEST_F(EndToEnd, ASecondLaunchWithATrayOpensTheWelcomeWindow)
{
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(waitUntil([&] { return trayIcon().has_value(); })) << qPrintable(app->output());
    EXPECT_FALSE(welcomeShown());

    AppRun second(environment);
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.output());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return welcomeShown(); })) << qPrintable(app->output());

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0);
}

// A desktop without a tray gets the welcome window at launch and on a second launch; a tray that
// starts later (a panel restarted) gets the icon as soon as it appears.
TEST_F(EndToEnd, WithoutATrayTheWelcomeWindowShowsAndALaterTrayGetsTheIcon)
{
    BareDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    EXPECT_TRUE(app->output().contains(QStringLiteral("No system tray is available"))) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return welcomeShown(display.name()); })) << qPrintable(app->output());

    // Closed, then asked for again by a second launch.
    const QList<ShownWindow> welcome
        = shownWindows({QStringLiteral("--name"), QStringLiteral("^Welcome to Quorvelle$")}, display.name());
    ASSERT_FALSE(welcome.isEmpty());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), welcome.first().id, QStringLiteral("key"),
                QStringLiteral("Escape")},
        display.name());
    ASSERT_TRUE(waitUntil([&] { return !welcomeShown(display.name()); }));
    AppRun second(environment);
    ASSERT_TRUE(second.waitForExit()) << qPrintable(second.output());
    EXPECT_TRUE(waitUntil([&] { return welcomeShown(display.name()); })) << qPrintable(app->output());

    display.startWindowManager();
    EXPECT_TRUE(waitUntil([&] { return trayIcon(display.name()).has_value(); })) << qPrintable(app->output());
    EXPECT_TRUE(waitUntil([&] { return app->output().contains(QStringLiteral("A system tray appeared")); }))
        << qPrintable(app->output());

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0);
}

// A panel that shows StatusNotifierItems (a stand-in watcher on the test's bus): activating the
// item opens the tray window at the pointer, the item giving no geometry.
TEST_F(EndToEnd, ActivatingTheStatusNotifierItemOpensTheTrayWindowAtThePointer)
{
    QProcess watcher;
    watcher.setProcessEnvironment(environment);
    watcher.start(QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("QUORVELLE_SOURCE_DIR") + QStringLiteral("/tests/app/sni_watcher.py")});
    QByteArray said;
    const auto watcherSaid = [&](const QByteArray &prefix) {
        return waitUntil([&] {
            said += watcher.readAllStandardOutput();
            return said.contains(prefix) || watcher.state() == QProcess::NotRunning;
        }) && said.contains(prefix);
    };
    ASSERT_TRUE(watcherSaid("ready")) << watcher.readAllStandardError().constData();

    // Qt's StatusNotifierItem keeps one D-Bus object to the end of the process (its stack lies
    // wholly inside Qt): leaks are not counted for this run.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    auto app = startApplication();
    ASSERT_TRUE(app->isRunning()) << qPrintable(app->output());
    ASSERT_TRUE(watcherSaid("item ")) << qPrintable(app->output());
    const QList<QByteArray> item = said.mid(said.indexOf("item ")).split('\n').first().split(' ');
    ASSERT_EQ(item.size(), 3) << said.constData();

    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("700"), QStringLiteral("400")});
    QDBusConnection connection = bus.connect(QStringLiteral("panel"));
    QDBusMessage activate = QDBusMessage::createMethodCall(QString::fromUtf8(item[1]), QString::fromUtf8(item[2]),
        QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 700 << 400;
    const QDBusMessage reply = connection.call(activate);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << qPrintable(reply.errorMessage());

    std::optional<ShownWindow> popup;
    ASSERT_TRUE(waitUntil([&] { return (popup = trayPopup()).has_value(); })) << qPrintable(app->output());
    EXPECT_LE(popup->frame.left(), 700);
    EXPECT_GE(popup->frame.right(), 700);
    EXPECT_LE(std::abs(popup->frame.top() - 400), 8) << popup->frame.top();
    // An outside click closes it.
    clickAt(QPoint(1400, 900));
    EXPECT_TRUE(waitUntil([&] { return !trayPopup(); }));

    app->signal(SIGTERM);
    ASSERT_TRUE(app->waitForExit());
    EXPECT_EQ(app->exitCode(), 0) << qPrintable(app->output());
    watcher.kill();
    watcher.waitForFinished(10000);
}
