/*
 * Drives the onboarding model without a window, over settings kept in a temporary INI file and a
 * trust fake whose answer a test can set. Time passes through the manual scheduler's advance(), so
 * polling is tested without real waiting. The two actions given to the model append to a string
 * list, which shows both that they ran and in what order.
 */
#include "core/AppSettings.h"
#include "tests/support/FakeDesktopTrust.h"
#include "tests/support/ManualScheduler.h"
#include "widgets/OnboardingModel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

class OnboardingModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        monitor = std::make_unique<DirectPasteMonitor>(trust, scheduler);
    }
    std::unique_ptr<OnboardingModel> make()
    {
        // The lambdas capture the fixture, and the model gets plain pointers to settings and
        // monitor, so a model must not outlive the test that made it.
        OnboardingModel::Actions actions;
        actions.dismiss = [this] { calls << QStringLiteral("dismiss"); };
        actions.showDirectPasteHelp = [this] { calls << QStringLiteral("help"); };
        return std::make_unique<OnboardingModel>(
            settings.get(), monitor.get(), OnboardingModel::defaultSample(), std::move(actions));
    }

    // Members are destroyed in reverse order: the monitor goes before the trust and scheduler it
    // was built with, the settings before their QSettings, and the folder last.
    QTemporaryDir folder;
    ManualScheduler scheduler;
    FakeDesktopTrust trust;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<DirectPasteMonitor> monitor;
    QStringList calls;
};

TEST_F(OnboardingModelTest, PracticeMatching)
{
    auto model = make();
    ASSERT_EQ(model->sample(), QStringLiteral("Thanks for the update!"));
    // The query is looked for anywhere in the sample, ignoring case. "thanks " matches because a
    // space follows the word there, while nothing precedes it.
    const struct
    {
        QString query;
        bool matches;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("thanks"), true},
        {QStringLiteral("THANKS"), true},
        {QStringLiteral("for the"), true},
        {QStringLiteral("thanks "), true},
        // Not trimmed: the sample begins with the word.
        {QStringLiteral(" thanks"), false},
        {QStringLiteral("regards"), false},
    };
    for (const auto &c : cases) {
        model->setQuery(c.query);
        EXPECT_EQ(model->matchesPractice(), c.matches) << c.query.toStdString();
    }
}

TEST_F(OnboardingModelTest, ReturnInsertsTheSampleOnlyWhileItMatches)
{
    auto model = make();
    // No query has been set, and an empty one matches, so this insert goes through.
    model->insertPractice();
    EXPECT_EQ(model->practiceText(), QStringLiteral("Thanks for the update!"));
    // A second insert replaces the field: the sample once.
    model->setPracticeText(model->practiceText() + QStringLiteral(" edited"));
    model->insertPractice();
    EXPECT_EQ(model->practiceText(), QStringLiteral("Thanks for the update!"));

    // Text of its own in the field shows that a refused insert leaves it alone instead of clearing
    // it.
    model->setPracticeText(QStringLiteral("mine"));
    model->setQuery(QStringLiteral("no such words"));
    model->insertPractice();
    EXPECT_EQ(model->practiceText(), QStringLiteral("mine"));
}

TEST_F(OnboardingModelTest, TheClosingButtonFollowsDirectPasteWhileShown)
{
    trust.trusted = false;
    auto model = make();
    EXPECT_EQ(model->closeButtonText(), QStringLiteral("Continue without access"));
    model->setVisible(true);
    // Attached after setVisible(), so that a signal sent on becoming visible would not be counted.
    QSignalSpy changed(model.get(), &OnboardingModel::directPasteChanged);
    trust.trusted = true;
    scheduler.advance(1s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->closeButtonText(), QStringLiteral("Done"));
    trust.trusted = false;
    scheduler.advance(1s);
    EXPECT_EQ(model->closeButtonText(), QStringLiteral("Continue without access"));

    // Off screen nothing asks.
    model->setVisible(false);
    // The count is taken after hiding; one second was enough for a new answer above, so five would
    // reveal a poll still running.
    const int asked = trust.queries;
    scheduler.advance(5s);
    EXPECT_EQ(trust.queries, asked);

    model->close();
    model->showDirectPasteHelp();
    EXPECT_EQ(calls, (QStringList {QStringLiteral("dismiss"), QStringLiteral("help")}));
}

TEST_F(OnboardingModelTest, TheLauncherHintFollowsTheHotKey)
{
    auto model = make();
    EXPECT_EQ(model->launcherHint(), QStringLiteral("Open Quick Insert from any app with Alt+Space."));
    QSignalSpy changed(model.get(), &OnboardingModel::launcherHotkeyChanged);
    // The hint is built from the new combination: commandMask reads as "Ctrl" and the last member
    // supplies the "K".
    settings->setLauncherHotkey({40, KeyCombo::commandMask, QStringLiteral("K")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->launcherHint(), QStringLiteral("Open Quick Insert from any app with Ctrl+K."));
}
