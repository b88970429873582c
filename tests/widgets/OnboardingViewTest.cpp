/*
 * Walks one onboarding window through practice search, insertion, help and closing, in a single
 * test whose steps build on each other. Keys and clicks go to the real widgets, while trust and
 * time come from fakes that the test changes by hand.
 */
#include "core/AppSettings.h"
#include "tests/support/FakeDesktopTrust.h"
#include "tests/support/ManualScheduler.h"
#include "widgets/OnboardingView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(OnboardingView, PracticeReturnAndTheClosingButton)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    ManualScheduler scheduler;
    FakeDesktopTrust trust;
    trust.trusted = false;
    DirectPasteMonitor monitor(trust, scheduler);
    int helps = 0;
    // Declared last and so destroyed first, before the monitor, settings and counter it was given.
    OnboardingView view(&settings, &monitor, OnboardingModel::defaultSample(), [&] { ++helps; });
    view.open();
    ASSERT_TRUE(view.isVisible());

    EXPECT_FALSE(view.sampleButton()->isHidden());
    QTest::keyClick(view.searchField(), Qt::Key_Return);
    EXPECT_EQ(view.resultField()->text(), QStringLiteral("Thanks for the update!"));
    // Emptied here so that the later check for an empty field proves the second Return inserted
    // nothing.
    view.resultField()->clear();
    QTest::keyClicks(view.searchField(), QStringLiteral("THANKS"));
    EXPECT_FALSE(view.sampleButton()->isHidden());
    // These keys add to what is already typed: the query is now "THANKSgiving", which the sample
    // does not contain.
    QTest::keyClicks(view.searchField(), QStringLiteral("giving"));
    EXPECT_TRUE(view.sampleButton()->isHidden());
    EXPECT_FALSE(view.noMatches()->isHidden());
    QTest::keyClick(view.searchField(), Qt::Key_Return);
    EXPECT_EQ(view.resultField()->text(), QString());
    // Return in the field never closes the guide.
    EXPECT_TRUE(view.isVisible());

    EXPECT_EQ(view.closeButton()->text(), QStringLiteral("Continue without access"));
    EXPECT_FALSE(view.helpButton()->isHidden());
    view.helpButton()->click();
    EXPECT_EQ(helps, 1);
    // The new answer reaches the window only once the scheduler has moved on; then the help button
    // goes and the closing text changes together.
    trust.trusted = true;
    scheduler.advance(1s);
    EXPECT_EQ(view.closeButton()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(view.helpButton()->isHidden());

    for (QWidget *control : {static_cast<QWidget *>(view.searchField()), static_cast<QWidget *>(view.resultField())})
        EXPECT_FALSE(control->accessibleName().isEmpty());
    QSignalSpy finished(&view, &QDialog::finished);
    // Closing must end the dialog exactly once and also hide it, which is what stops the polling
    // checked below.
    view.closeButton()->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(view.isVisible());
    // Off screen it no longer asks.
    const int asked = trust.queries;
    scheduler.advance(5s);
    EXPECT_EQ(trust.queries, asked);
}
