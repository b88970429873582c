// Windows opened by id: each made once by its factory, raised on later asks, given only the
// services it uses; an id without a window yet only logs.
#include "app/AppCoordinator.h"
#include "app/InactiveUpdateService.h"
#include "app/WindowRouter.h"
#include "core/AppSettings.h"
#include "core/QuorvelleStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QStringList *capturedLog = nullptr;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (capturedLog)
        *capturedLog << message;
}

// The log lines written while `run` runs.
QStringList logOf(const std::function<void()> &run)
{
    QStringList lines;
    capturedLog = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    run();
    qInstallMessageHandler(previous);
    capturedLog = nullptr;
    return lines;
}

TEST(WindowRouter, MakesEachWindowOnceRaisesItLaterAndMakesItAgainWhenItIsGone)
{
    WindowRouter router({});
    int made = 0;
    router.registerWindow(WindowRouter::settingsWindowId, [&](const WindowRouter::Services &) {
        ++made;
        return new QWidget;
    });
    ASSERT_TRUE(router.open(WindowRouter::settingsWindowId, QString(), false));
    QWidget *first = router.window(WindowRouter::settingsWindowId);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    // Closed by the user, then asked for again: the same window comes back.
    first->close();
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(router.open(WindowRouter::settingsWindowId, QString(), false));
    EXPECT_EQ(router.window(WindowRouter::settingsWindowId), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(made, 1);

    // A window that deleted itself is made anew on the next ask.
    delete first;
    EXPECT_EQ(router.window(WindowRouter::settingsWindowId), nullptr);
    ASSERT_TRUE(router.open(WindowRouter::settingsWindowId, QString(), false));
    EXPECT_NE(router.window(WindowRouter::settingsWindowId), nullptr);
    EXPECT_EQ(made, 2);
}

TEST(WindowRouter, AnIdWithoutAWindowOnlyLogsItsMessage)
{
    WindowRouter router({});
    router.registerWindow(WindowRouter::welcomeWindowId, [](const WindowRouter::Services &) { return new QWidget; });
    bool opened = true;
    const QStringList lines
        = logOf([&] { opened = router.open(WindowRouter::libraryWindowId, QStringLiteral("no library yet"), false); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(lines, QStringList {QStringLiteral("no library yet")});
    EXPECT_EQ(router.window(WindowRouter::libraryWindowId), nullptr);
    // The coordinator's messages, word for word, while no window exists.
    AppCoordinator coordinator({});
    EXPECT_EQ(logOf([&] {
        coordinator.openLibrary();
        coordinator.openWelcome();
    }),
        (QStringList {QStringLiteral("No window opener is registered, so the library cannot open"),
            QStringLiteral("No window opener is registered, so the welcome window cannot open")}));
}

// A window gets the library, the requests, the settings and the update service of the running
// application, and nothing that leads back to the coordinator.
TEST(WindowRouter, HandsEachWindowTheCoordinatorsServices)
{
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    InactiveUpdateService updates;
    auto container = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(container.hasValue());
    AppCoordinator::Dependencies dependencies;
    dependencies.container = std::move(container.value());
    dependencies.settings = &settings;
    dependencies.updates = &updates;
    AppCoordinator coordinator(std::move(dependencies));

    WindowRouter::Services given;
    coordinator.router().registerWindow(WindowRouter::libraryWindowId, [&](const WindowRouter::Services &services) {
        given = services;
        return new QWidget;
    });
    coordinator.openLibrary();
    ASSERT_NE(coordinator.library(), nullptr);
    EXPECT_EQ(given.library, coordinator.library());
    EXPECT_EQ(&given.library->context(), &coordinator.container()->mainContext());
    EXPECT_EQ(given.requests, &coordinator.requests());
    EXPECT_EQ(given.settings, &settings);
    EXPECT_EQ(given.updates, &updates);
}

} // namespace
