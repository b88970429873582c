/*
 * Checks the tray window's view and its popup against a hand-moved clock, a desktop trust flag and
 * a chosen update service. SetUp() builds settings, scratchpad and direct paste monitor, and
 * make() then puts the model and the view on top. Tests change settings, requests, trust or text
 * afterwards and read the widgets, so a pass means the change reached a view that was already
 * built. The TrayPopup tests need no fixture: three call its static functions with plain numbers,
 * and the last opens and closes a real popup.
 */
#include "app/InactiveUpdateService.h"
#include "app/TrayPopup.h"
#include "app/TrayWindowModel.h"
#include "app/TrayWindowView.h"
#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/WindowRequests.h"
#include "tests/support/FakeDesktopTrust.h"
#include "tests/support/ManualScheduler.h"
#include "widgets/DirectPasteStatusView.h"
#include "widgets/ScratchpadEditor.h"
#include "widgets/ShortcutButton.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Offers manual checks and reports whatever version the test stores. Storing one announces
// nothing, so it has to be set before make() builds the view.
class PendingUpdate final : public UpdateService
{
public:
    bool canCheckForUpdates() const override { return true; }
    bool checksAutomatically() const override { return false; }
    void setChecksAutomatically(bool) override { }
    std::optional<QString> pendingUpdateVersion() const override { return version; }
    void checkForUpdates() override { }
    std::optional<QString> version;
};

} // namespace

class TrayWindowViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        auto opened = QuorvelleStore::makeContainer(true);
        // Checked before value() is taken. A fatal failure in SetUp() also keeps the test body
        // from running.
        ASSERT_TRUE(opened.hasValue());
        container = std::move(opened.value());
        // The 500 ms are counted by the manual scheduler, so they pass when a test advances it,
        // not in real time.
        auto created = ScratchpadController::create(container->mainContext(), 500ms, scheduler);
        ASSERT_TRUE(created.hasValue());
        scratchpad = std::move(created.value());
        monitor = std::make_unique<DirectPasteMonitor>(trust, scheduler);
    }
    // Separate from SetUp() so that a test can first choose its update service and set the state
    // the view starts from, such as trust.trusted.
    void make(UpdateService *updates)
    {
        TrayWindowModel::Actions actions;
        actions.saveScratchpadAsSnippet = [this](std::optional<TextSelection> selection) { saved << selection; };
        model = std::make_unique<TrayWindowModel>(
            TrayWindowModel::Sources {updates, &requests, scratchpad.get(), settings.get(), monitor.get()},
            std::move(actions));
        view = std::make_unique<TrayWindowView>(*model, scratchpad.get(), monitor.get());
    }
    // Compares the whole label, including the single "…" character, and returns null when nothing
    // matches, so callers assert before using the result.
    QAction *moreAction(const QString &text)
    {
        for (QAction *action : view->moreMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // The order matters: members are destroyed in reverse, so the view goes before the model it
    // refers to, and both go before the monitor, scratchpad, settings and scheduler they were
    // built on.
    QTemporaryDir folder;
    ManualScheduler scheduler;
    FakeDesktopTrust trust;
    WindowRequests requests;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ScratchpadController> scratchpad;
    std::unique_ptr<DirectPasteMonitor> monitor;
    std::unique_ptr<TrayWindowModel> model;
    std::unique_ptr<TrayWindowView> view;
    // One entry for each save. A nullopt entry is a save without a selection, which differs from
    // an empty list, where nothing was saved.
    QList<std::optional<TextSelection>> saved;
};

TEST_F(TrayWindowViewTest, AllBannersAtOnceAboveQuickInsertWithTheVersionAsPlainText)
{
    PendingUpdate updates;
    // The markup makes the difference visible: a label that interpreted it would show a bold 2.1
    // instead of the tags.
    updates.version = QStringLiteral("<b>2.1</b>");
    make(&updates);
    requests.setInterruptedPaste(ExpandedSnippet {QStringLiteral("stopped"), 0});
    // Compared as a whole list, so the order counts and an extra row fails too.
    EXPECT_EQ(view->shownRows(),
        (QStringList {QStringLiteral("updateBanner"), QStringLiteral("stoppedPaste"), QStringLiteral("quickInsert"),
            QStringLiteral("panelButtons"), QStringLiteral("scratchpadEditor"), QStringLiteral("captureHint"),
            QStringLiteral("bottomRow")}));
    EXPECT_EQ(view->updateLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view->updateLabel()->text(), QStringLiteral("Quorvelle <b>2.1</b> is available"));
    requests.setInterruptedPaste(std::nullopt);
    EXPECT_TRUE(view->stoppedBanner()->isHidden());
}

TEST_F(TrayWindowViewTest, HotKeysAndDestinationReachBothRowsThroughSignals)
{
    InactiveUpdateService updates;
    make(&updates);
    EXPECT_EQ(view->quickInsertButton()->keyCap(), QStringLiteral("Alt+Space"));
    EXPECT_EQ(view->captureShortcutLabel()->text(), QStringLiteral("Alt+Super+C"));
    // commandMask is shown as Ctrl, so commandMask with K gives Ctrl+K, and adding shiftMask with
    // C gives Ctrl+Shift+C.
    settings->setLauncherHotkey({40, KeyCombo::commandMask, QStringLiteral("K")});
    settings->setCaptureHotkey({8, KeyCombo::commandMask | KeyCombo::shiftMask, QStringLiteral("C")});
    EXPECT_EQ(view->quickInsertButton()->keyCap(), QStringLiteral("Ctrl+K"));
    EXPECT_EQ(view->captureShortcutLabel()->text(), QStringLiteral("Ctrl+Shift+C"));
    EXPECT_EQ(view->captureCaptionLabel()->text(), QStringLiteral("Saves to Scratchpad"));
    settings->setCaptureDestination(CaptureDestination::inbox);
    EXPECT_EQ(view->captureCaptionLabel()->text(), QStringLiteral("Saves to Captured folder"));
}

TEST_F(TrayWindowViewTest, CheckForUpdatesIsDisabledWithTheInactiveService)
{
    InactiveUpdateService updates;
    make(&updates);
    QAction *check = moreAction(QStringLiteral("Check for Updates…"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isEnabled());
    ASSERT_NE(moreAction(QStringLiteral("Quit Quorvelle")), nullptr);
    EXPECT_EQ(moreAction(QStringLiteral("Quit Quorvelle"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(view->moreButton()->toolTip(), QStringLiteral("Help, updates, settings, and quit"));
}

TEST_F(TrayWindowViewTest, TheBottomRowFollowsDirectPaste)
{
    InactiveUpdateService updates;
    trust.trusted = false;
    make(&updates);
    model->setVisible(true);
    // isHidden() and not isVisible(): nothing here shows the view itself, and a child of an
    // unshown window is not visible even when the row wants it.
    EXPECT_FALSE(view->enableDirectPasteButton()->isHidden());
    EXPECT_TRUE(view->directPasteStatus()->isHidden());
    trust.trusted = true;
    // Setting the flag notifies nobody. The monitor shares this scheduler and picks the change up
    // as the clock moves.
    scheduler.advance(1s);
    EXPECT_TRUE(view->enableDirectPasteButton()->isHidden());
    EXPECT_FALSE(view->directPasteStatus()->isHidden());
    EXPECT_EQ(view->directPasteStatus()->shownText(), QStringLiteral("Direct paste available"));
}

// The panel's editor and this one share the scratchpad: an editor that made the change keeps
// its caret and its undo history.
TEST_F(TrayWindowViewTest, TwoEditorsOnOneScratchpadKeepTheirCaretAndUndo)
{
    InactiveUpdateService updates;
    make(&updates);
    ScratchpadEditor panelEditor;
    // The two connections form a loop: an edit goes to the scratchpad, whose textChanged comes
    // back to the editor that made it. showText() therefore has to leave that editor's caret and
    // history alone.
    QObject::connect(&panelEditor, &ScratchpadEditor::textEdited, scratchpad.get(),
        [&](const QString &text) { scratchpad->setText(text); });
    QObject::connect(scratchpad.get(), &ScratchpadController::textChanged, &panelEditor,
        [&] { panelEditor.showText(scratchpad->text()); });

    ScratchpadEditor *tray = view->editor();
    QTest::keyClicks(tray, QStringLiteral("hello"));
    EXPECT_EQ(scratchpad->text(), QStringLiteral("hello"));
    EXPECT_EQ(panelEditor.text(), QStringLiteral("hello"));
    // Replacing the document with the returned text would reset the caret and empty the undo
    // history.
    EXPECT_EQ(tray->textCursor().position(), 5);
    EXPECT_TRUE(tray->document()->isUndoAvailable());
    // The caret steps from 5 to 4, and the X typed there brings it back to 5. Typing in the middle
    // is the stricter check, since a caret thrown to the end of "hellXo" would be at 6.
    QTest::keyClick(tray, Qt::Key_Left);
    QTest::keyClicks(tray, QStringLiteral("X"));
    EXPECT_EQ(scratchpad->text(), QStringLiteral("hellXo"));
    EXPECT_EQ(tray->textCursor().position(), 5);
    // Takes back the X alone, and has to travel to the scratchpad and the other editor just as
    // typing does.
    tray->undo();
    EXPECT_EQ(scratchpad->text(), QStringLiteral("hello"));
    EXPECT_EQ(panelEditor.text(), QStringLiteral("hello"));

    // "Save as snippet…" takes this editor's selection, none when nothing is selected.
    view->editorDisclosure()->click();
    EXPECT_TRUE(view->saveAsSnippetButton()->isEnabled());
    QTextCursor cursor = tray->textCursor();
    // The first call places the anchor at 1 and the second moves the caret to 3, which selects
    // "el". The expected {1, 3} is thus start and end, not start and length.
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    tray->setTextCursor(cursor);
    view->saveAsSnippetButton()->click();
    // textCursor() returned a copy, so the editor keeps its selection until the cleared cursor is
    // set back.
    cursor.clearSelection();
    tray->setTextCursor(cursor);
    view->saveAsSnippetButton()->click();
    EXPECT_EQ(saved, (QList<std::optional<TextSelection>> {TextSelection {1, 3}, std::nullopt}));
}

TEST(TrayPopup, AnchoredAtTheIconOrThePointerAndKeptOnScreen)
{
    // With this size x is the centre minus 180, held between 0 and 1240 (1600 - 360), and y leaves
    // a gap of 4. The icon at 800 has its integer centre at 811, so x is 631; y is 0 + 24 + 4 = 28
    // below it, or 972 - 4 - 400 = 568 above it.
    const QRect screen(0, 0, 1600, 1000);
    const QSize size(360, 400);
    struct Case
    {
        QRect icon;
        QPoint pointer;
        QPoint origin;
    };
    const QList<Case> cases {
        // A top tray: below the icon, centred on it.
        {QRect(800, 0, 24, 24), {}, QPoint(631, 28)},
        // A bottom tray: above it.
        {QRect(800, 972, 24, 24), {}, QPoint(631, 568)},
        // At the right edge: pulled back inside.
        {QRect(1580, 0, 20, 20), {}, QPoint(1240, 24)},
        // At the left edge of a bottom tray.
        {QRect(0, 976, 24, 24), {}, QPoint(0, 572)},
        // No geometry (a StatusNotifierItem host): at the pointer.
        {QRect(), QPoint(300, 10), QPoint(120, 14)},
        {QRect(), QPoint(1590, 990), QPoint(1240, 586)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrayPopup::origin(c.icon, c.pointer, size, screen), c.origin) << c.icon.x() << "," << c.pointer.x();
}

TEST(TrayPopup, AnActivationRightAfterACloseIsItsEcho)
{
    EXPECT_FALSE(TrayPopup::isEchoOfClose(std::nullopt, 1000));
    EXPECT_TRUE(TrayPopup::isEchoOfClose(1000, 1000));
    // The guard excludes its end: one millisecond less is still an echo, the full length is a new
    // click.
    EXPECT_TRUE(TrayPopup::isEchoOfClose(1000, 1000 + TrayPopup::reopenGuardMilliseconds - 1));
    EXPECT_FALSE(TrayPopup::isEchoOfClose(1000, 1000 + TrayPopup::reopenGuardMilliseconds));
}

TEST(TrayPopup, OnlyAClickOnTheIconLeavesAnEcho)
{
    const QRect icon(1, 973, 26, 26);
    EXPECT_TRUE(TrayPopup::closedOnTheIcon(icon, {}, QPoint(14, 986)));
    // One pixel left of and above the icon's corner at (1, 973), so the match allows a small
    // margin.
    EXPECT_TRUE(TrayPopup::closedOnTheIcon(icon, {}, QPoint(0, 972)));
    EXPECT_FALSE(TrayPopup::closedOnTheIcon(icon, {}, QPoint(900, 300)));
    // A tray without geometry: near the point it opened at.
    EXPECT_TRUE(TrayPopup::closedOnTheIcon(QRect(), QPoint(500, 10), QPoint(510, 20)));
    EXPECT_FALSE(TrayPopup::closedOnTheIcon(QRect(), QPoint(500, 10), QPoint(600, 400)));
}

TEST(TrayPopup, ToggleOpensClosesAndIgnoresTheClosingClick)
{
    ManualScheduler clock;
    auto *content = new QWidget;
    content->setFixedSize(100, 100);
    TrayPopup popup(content, clock);
    QList<bool> seen;
    popup.onVisibleChanged = [&](bool visible) { seen << visible; };
    // Anchored at the pointer, where it stays: a close counts as a click on the icon.
    popup.toggle(QRect());
    EXPECT_TRUE(popup.isVisible());
    // The click that closes it is followed at once by the icon's activation.
    popup.hide();
    // Still inside the reopen guard, so this toggle must do nothing; after the further second the
    // next one opens the popup again.
    clock.advance(50ms);
    popup.toggle(QRect());
    EXPECT_FALSE(popup.isVisible());
    clock.advance(1s);
    popup.toggle(QRect());
    EXPECT_TRUE(popup.isVisible());
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    // Three toggles but two openings: the ignored one reports nothing, while hide() and Escape
    // both report false.
    EXPECT_EQ(seen, (QList<bool> {true, false, true, false}));
}
