/*
 * Tests the welcome window's model without a window. The four actions write to one list of calls,
 * so a test can compare which commands ran and in what order. Settings live in a temporary file,
 * and the new snippet request travels through the shared WindowRequests, which the library action
 * reads at the moment it is called.
 */
#include "app/WelcomeWindowModel.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class WelcomeWindowModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<QSettings>(file(), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        WelcomeWindowModel::Actions actions;
        actions.hideWelcome = [this] { calls << QStringLiteral("hide welcome"); };
        actions.hidePanel = [this] { calls << QStringLiteral("hide panel"); };
        // The entry depends on whether the request is already pending, so it shows that
        // newSnippet() sets the request before it opens the library.
        actions.openLibrary = [this] {
            calls << (requests.pendingNewSnippet() ? QStringLiteral("library, new snippet")
                                                   : QStringLiteral("library"));
        };
        actions.openSettings = [this] { calls << QStringLiteral("settings"); };
        model = std::make_unique<WelcomeWindowModel>(settings.get(), &requests, std::move(actions));
    }
    QString file() const { return folder.filePath(QStringLiteral("Quorvelle.conf")); }

    // The model holds pointers to the settings and requests, so it is declared after them and
    // destroyed first.
    QTemporaryDir folder;
    WindowRequests requests;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<WelcomeWindowModel> model;
    QStringList calls;
};

TEST_F(WelcomeWindowModelTest, FeatureShortcutsFollowTheHotKeysAndTheScratchpadCapIsFixed)
{
    const auto shortcuts = [&] {
        QStringList caps;
        for (const WelcomeWindowModel::Feature &feature : model->features())
            caps << feature.shortcut;
        return caps;
    };
    EXPECT_EQ(shortcuts(),
        (QStringList {QStringLiteral("Alt+Space"), QStringLiteral("Alt+Super+C"), QStringLiteral("Ctrl+E")}));
    QSignalSpy changed(model.get(), &WelcomeWindowModel::featuresChanged);
    settings->setLauncherHotkey({40, KeyCombo::commandMask, QStringLiteral("K")});
    settings->setCaptureHotkey({8, KeyCombo::shiftMask | KeyCombo::optionMask, QStringLiteral("C")});
    // One notice for each hot key set.
    EXPECT_EQ(changed.count(), 2);
    // The modifiers have a fixed order in the text: shiftMask | optionMask still reads Alt+Shift.
    EXPECT_EQ(
        shortcuts(), (QStringList {QStringLiteral("Ctrl+K"), QStringLiteral("Alt+Shift+C"), QStringLiteral("Ctrl+E")}));
}

TEST_F(WelcomeWindowModelTest, NewSnippetHidesBothThenAsksOnceAndOpensTheLibrary)
{
    QSignalSpy asked(&requests, &WindowRequests::pendingNewSnippetChanged);
    model->newSnippet();
    EXPECT_EQ(calls,
        (QStringList {
            QStringLiteral("hide welcome"), QStringLiteral("hide panel"), QStringLiteral("library, new snippet")}));
    EXPECT_EQ(asked.count(), 1);
    // Asked again before the library served it: still one request, no second notice.
    model->newSnippet();
    // The flag was already true, so setting it again changes nothing and emits nothing, though the
    // actions run again.
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(requests.pendingNewSnippet());

    calls.clear();
    // Stands in for the library serving the request; otherwise the next entry would again read
    // "library, new snippet".
    requests.setPendingNewSnippet(false);
    model->openLibrary();
    // Opening the library without a new snippet leaves the panel alone, unlike newSnippet().
    EXPECT_EQ(calls, (QStringList {QStringLiteral("hide welcome"), QStringLiteral("library")}));
}

TEST_F(WelcomeWindowModelTest, ShowAtLaunchIsInTheSettingsFileAtOnce)
{
    EXPECT_TRUE(model->showsAtLaunch());
    QSignalSpy changed(model.get(), &WelcomeWindowModel::showsAtLaunchChanged);
    model->setShowsAtLaunch(false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(model->showsAtLaunch());
    // Another reader of the file, as the next launch is.
    QSettings reread(file(), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("showWelcomeAtLaunch")).toString(), QStringLiteral("false"));
    // Reads the same key through AppSettings, so the stored form is also one it understands.
    EXPECT_FALSE(AppSettings(&reread).showWelcomeAtLaunch());
}
