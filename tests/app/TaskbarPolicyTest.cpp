/*
 * Shows real widgets and flips the setting, then compares the full list of window id and flag
 * pairs that a fake recorded. Comparing whole lists catches extra and repeated calls as well as
 * missing ones.
 */
#include "app/TaskbarPolicy.h"
#include "core/AppSettings.h"
#include "tests/support/FakeTaskbarPresence.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: each is built from those above it, and they are destroyed in
// reverse, so the policy goes first and the folder last.
struct Policy
{
    QTemporaryDir folder;
    QSettings store {folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat};
    AppSettings settings {&store};
    FakeTaskbarPresence presence;
    TaskbarPolicy policy {settings, presence};
};

using Applied = QList<std::pair<quint64, bool>>;

TEST(TaskbarPolicy, everyChangeReachesEachOpenWindowAndNothingElse)
{
    Policy app;
    QWidget window;
    QWidget neverShown;
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    // The popup is on screen by now and must not have been touched.
    EXPECT_TRUE(app.presence.applied.isEmpty());
    window.show();
    const quint64 id = quint64(window.winId());
    EXPECT_EQ(app.presence.applied, (Applied {{id, false}}));

    app.settings.setShowDockIcon(true);
    app.settings.setShowDockIcon(false);
    // Had the popup or the window that was never shown been reached, their ids would appear here
    // too.
    EXPECT_EQ(app.presence.applied, (Applied {{id, false}, {id, true}, {id, false}}));
}

TEST(TaskbarPolicy, aWindowShownLaterTakesTheCurrentSetting)
{
    Policy app;
    app.settings.setShowDockIcon(true);
    // With no window open the change applies to nothing; the value is picked up when the window is
    // shown.
    EXPECT_TRUE(app.presence.applied.isEmpty());
    QWidget window;
    window.show();
    EXPECT_EQ(app.presence.applied, (Applied {{quint64(window.winId()), true}}));
}

} // namespace
