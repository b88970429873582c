/*
 * Tests the model behind the tray popup: the rows and texts it offers, and what its commands set
 * off. It runs on a real SQLite store and settings file in a temporary folder, while desktop
 * trust, updates and time are fakes under the test's control. Commands leave through the Actions
 * callbacks, which here write names into one list, so a test can compare both what was called and
 * in which order. State flows the other way, from the sources through the model's changed signal.
 * Timers do not fire by themselves: a test has to advance the scheduler.
 */
#include "app/TrayWindowModel.h"
#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/WindowRequests.h"
#include "tests/support/FakeDesktopTrust.h"
#include "tests/support/ManualScheduler.h"

#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Row = TrayWindowModel::Row;
using MoreItem = TrayWindowModel::MoreItem;

namespace {

// Counts the checks asked for and lets a test announce a pending version. Only setPending emits
// changed; canCheck is written directly and sends no signal, so a test that flips it sees whether
// the model asks the service anew.
class FakeUpdateService final : public UpdateService
{
public:
    bool canCheckForUpdates() const override { return canCheck; }
    bool checksAutomatically() const override { return false; }
    void setChecksAutomatically(bool) override { }
    std::optional<QString> pendingUpdateVersion() const override { return pending; }
    void checkForUpdates() override { ++checks; }
    void setPending(std::optional<QString> version)
    {
        pending = std::move(version);
        emit changed();
    }
    bool canCheck = true;
    std::optional<QString> pending;
    int checks = 0;
};

// Reads the row through the container's connection and not from the controller, whose text in
// memory may be ahead of the store. "<no row>" keeps a missing note apart from a stored empty one.
QString storedScratchpad(const ModelContainer &container)
{
    QSqlQuery query(QSqlDatabase::database(container.connectionName()));
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT text FROM scratchpad_note")));
    return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
}

} // namespace

// Builds the model with its sources for each test. A failed ASSERT in SetUp keeps the test body
// from running, so the tests can use the pointers without checking them.
class TrayWindowModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences
            = std::make_unique<QSettings>(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
        settings = std::make_unique<AppSettings>(preferences.get());
        auto opened = QuorvelleStore::makeContainer(folder.filePath(QStringLiteral("Quorvelle.store")));
        ASSERT_TRUE(opened.hasValue());
        container = std::move(opened.value());
        // The 500 ms pause runs on the manual scheduler, so typed text stays unsaved until a test
        // advances the time, saves or hides the popup.
        auto created = ScratchpadController::create(container->mainContext(), 500ms, scheduler);
        ASSERT_TRUE(created.hasValue());
        scratchpad = std::move(created.value());
        monitor = std::make_unique<DirectPasteMonitor>(trust, scheduler);

        TrayWindowModel::Actions actions;
        // Makes a callback that adds its name to calls. The name is captured by value because the
        // argument is a temporary that is gone long before the callback runs.
        const auto record = [this](const QString &name) { return [this, name] { calls << name; }; };
        actions.hidePopup = record(QStringLiteral("hide"));
        // One callback serves both ways of opening the panel; the flag becomes "scratchpad" or
        // "launcher" in the log.
        actions.showPanel
            = [this](bool pad) { calls << (pad ? QStringLiteral("scratchpad") : QStringLiteral("launcher")); };
        actions.openLibrary = record(QStringLiteral("library"));
        actions.openWelcome = record(QStringLiteral("welcome"));
        actions.openSettings = record(QStringLiteral("settings"));
        actions.retryInterruptedPaste = record(QStringLiteral("copy stopped"));
        actions.copyScratchpadDraft = record(QStringLiteral("copy draft"));
        // Keeps the selection as well as the name, so a test can tell that it arrived unchanged.
        actions.saveScratchpadAsSnippet = [this](std::optional<TextSelection> selection) {
            calls << QStringLiteral("save as snippet");
            savedSelection = selection;
        };
        actions.showUserGuide = record(QStringLiteral("guide"));
        actions.showPrivacy = record(QStringLiteral("privacy"));
        actions.showDirectPasteHelp = record(QStringLiteral("direct paste help"));
        actions.quit = record(QStringLiteral("quit"));
        model = std::make_unique<TrayWindowModel>(
            TrayWindowModel::Sources {&updates, &requests, scratchpad.get(), settings.get(), monitor.get()},
            std::move(actions));
    }

    // Makes saving fail inside SQLite itself: the trigger aborts every UPDATE of the note with an
    // error, while reading still works. It lasts as long as this test's store.
    void refuseScratchpadWrites()
    {
        QSqlQuery query(QSqlDatabase::database(container->connectionName()));
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON scratchpad_note "
                                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")))
            << query.lastError().text().toStdString();
    }

    // Members are destroyed from the last to the first, so the model goes before the scratchpad,
    // monitor, settings, requests and updates that it was given by pointer, and the folder goes
    // after the store and settings files in it are closed.
    QTemporaryDir folder;
    ManualScheduler scheduler;
    FakeDesktopTrust trust;
    FakeUpdateService updates;
    WindowRequests requests;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ScratchpadController> scratchpad;
    std::unique_ptr<DirectPasteMonitor> monitor;
    std::unique_ptr<TrayWindowModel> model;
    QStringList calls;
    std::optional<TextSelection> savedSelection;
};

TEST_F(TrayWindowModelTest, BannersStandAboveQuickInsertInTheirOrder)
{
    // The rows with nothing to report. The banners are added in front of this list and its own
    // order stays as it is.
    const QList<Row> plain {
        Row::quickInsert, Row::panelButtons, Row::scratchpadEditor, Row::captureHint, Row::bottomRow};
    EXPECT_EQ(model->rows(), plain);
    EXPECT_EQ(model->updateText(), QString());

    QSignalSpy changed(model.get(), &TrayWindowModel::changed);
    updates.setPending(QStringLiteral("2.1"));
    requests.setInterruptedPaste(ExpandedSnippet {QStringLiteral("stopped"), 0});
    // Has to come before the save, which would otherwise succeed and leave no failed draft to
    // show.
    refuseScratchpadWrites();
    scratchpad->setText(QStringLiteral("draft"));
    EXPECT_FALSE(scratchpad->saveNow());
    // A lower bound: the update, the interrupted paste and the failed save must each be announced,
    // and further signals do no harm.
    EXPECT_GE(changed.count(), 3);

    EXPECT_EQ(model->rows(), (QList<Row> {Row::updateBanner, Row::stoppedPaste, Row::draftSaveFailed} + plain));
    EXPECT_EQ(model->updateText(), QStringLiteral("Quorvelle 2.1 is available"));
    // A feed's version is shown as it came, markup and all; the view shows it as plain text.
    updates.setPending(QStringLiteral("<b>3</b>"));
    EXPECT_EQ(model->updateText(), QStringLiteral("Quorvelle <b>3</b> is available"));
}

TEST_F(TrayWindowModelTest, TextsFollowTheSettings)
{
    EXPECT_EQ(model->quickInsertShortcut(), QStringLiteral("Alt+Space"));
    EXPECT_EQ(model->captureShortcut(), QStringLiteral("Alt+Super+C"));
    EXPECT_EQ(model->captureCaption(), QStringLiteral("Saves to Scratchpad"));

    QSignalSpy changed(model.get(), &TrayWindowModel::changed);
    // commandMask reads as Ctrl in the texts, so key 40 with commandMask and shiftMask becomes
    // "Ctrl+Shift+K".
    settings->setLauncherHotkey({40, KeyCombo::commandMask | KeyCombo::shiftMask, QStringLiteral("K")});
    settings->setCaptureHotkey({8, KeyCombo::commandMask, QStringLiteral("C")});
    settings->setCaptureDestination(CaptureDestination::inbox);
    // Exactly one signal for each of the three setters.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model->quickInsertShortcut(), QStringLiteral("Ctrl+Shift+K"));
    EXPECT_EQ(model->captureShortcut(), QStringLiteral("Ctrl+C"));
    EXPECT_EQ(model->captureCaption(), QStringLiteral("Saves to Captured folder"));
}

TEST_F(TrayWindowModelTest, SaveAsSnippetNeedsAVisibleCharacterAndPassesTheEditorsSelection)
{
    // The last sample holds a no-break space and a line separator, both outside ASCII, so a check
    // for plain spaces, tabs and line ends would wrongly take it for text.
    for (const QString &blank : {QString(), QStringLiteral("  \t\n\r\n "), QStringLiteral("\u00a0\u2028")}) {
        scratchpad->setText(blank);
        EXPECT_FALSE(model->canSaveAsSnippet()) << blank.toStdString();
        // Called although saving is not offered: the model has to refuse by itself, and calls
        // staying empty shows that it does not even hide the popup.
        model->saveAsSnippet(std::nullopt);
    }
    EXPECT_TRUE(calls.isEmpty());

    scratchpad->setText(QStringLiteral(" \nx"));
    EXPECT_TRUE(model->canSaveAsSnippet());
    model->saveAsSnippet(TextSelection {2, 3});
    EXPECT_EQ(calls, (QStringList {QStringLiteral("hide"), QStringLiteral("save as snippet")}));
    EXPECT_EQ(savedSelection, (TextSelection {2, 3}));
    // The callback must now receive no selection; the one from the call before may not linger.
    model->saveAsSnippet(std::nullopt);
    EXPECT_EQ(savedSelection, std::nullopt);
}

TEST_F(TrayWindowModelTest, EverySurfaceOpensAfterThePopupHides)
{
    // A command and the complete list of calls it must cause. "hide" stands first wherever a
    // surface opens, so the popup is gone before the new window comes up.
    struct Case
    {
        std::function<void()> command;
        QStringList calls;
    };
    const QString hide = QStringLiteral("hide");
    const QList<Case> cases {
        {[&] { model->quickInsert(); }, {hide, QStringLiteral("launcher")}},
        {[&] { model->scratchpad(); }, {hide, QStringLiteral("scratchpad")}},
        {[&] { model->library(); }, {hide, QStringLiteral("library")}},
        {[&] { model->enableDirectPaste(); }, {hide, QStringLiteral("direct paste help")}},
        {[&] { model->trigger(MoreItem::welcome); }, {hide, QStringLiteral("welcome")}},
        {[&] { model->trigger(MoreItem::userGuide); }, {hide, QStringLiteral("guide")}},
        {[&] { model->trigger(MoreItem::privacy); }, {hide, QStringLiteral("privacy")}},
        {[&] { model->trigger(MoreItem::settings); }, {hide, QStringLiteral("settings")}},
        {[&] { model->trigger(MoreItem::quit); }, {hide, QStringLiteral("quit")}},
        // The banners' copies stay in the popup: they open nothing.
        {[&] { model->copyStoppedText(); }, {QStringLiteral("copy stopped")}},
        {[&] { model->copyDraft(); }, {QStringLiteral("copy draft")}},
    };
    for (const Case &c : cases) {
        // The commands share one model and one log, so what the row before left has to go first.
        calls.clear();
        c.command();
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(TrayWindowModelTest, TheMoreMenuInItsOrderWithTheUpdateCheckFollowingTheService)
{
    // Fetches the entries anew at each call, which is how the changed canCheck below is noticed.
    // The entry is returned as a copy, since the list lives only as long as the loop; an item not
    // found gives a default entry.
    const auto entry = [&](MoreItem item) {
        for (const TrayWindowModel::MoreEntry &e : model->moreEntries())
            if (e.item == item)
                return e;
        return TrayWindowModel::MoreEntry {};
    };
    QList<MoreItem> order;
    for (const TrayWindowModel::MoreEntry &e : model->moreEntries())
        order << e.item;
    EXPECT_EQ(order,
        (QList<MoreItem> {MoreItem::welcome, MoreItem::userGuide, MoreItem::privacy, MoreItem::checkForUpdates,
            MoreItem::settings, MoreItem::quit}));
    EXPECT_TRUE(entry(MoreItem::quit).separatorBefore);
    EXPECT_EQ(entry(MoreItem::quit).shortcut, QStringLiteral("Ctrl+Q"));

    EXPECT_TRUE(entry(MoreItem::checkForUpdates).enabled);
    model->trigger(MoreItem::checkForUpdates);
    EXPECT_EQ(updates.checks, 1);
    updates.canCheck = false;
    EXPECT_FALSE(entry(MoreItem::checkForUpdates).enabled);
    // Disabling the entry is not enough: triggering it anyway must not reach the service, so the
    // count stays at 1.
    model->trigger(MoreItem::checkForUpdates);
    EXPECT_EQ(updates.checks, 1);
}

TEST_F(TrayWindowModelTest, DirectPasteIsFollowedOnlyWhileVisible)
{
    trust.trusted = false;
    model->setVisible(true);
    EXPECT_FALSE(model->isDirectPasteAvailable());
    // Showing the popup has to ask at least once without any time passing, as the scheduler has
    // not moved yet.
    const int asked = trust.queries;
    EXPECT_GE(asked, 1);

    QSignalSpy changed(model.get(), &TrayWindowModel::changed);
    // The fake merely changes its answer and tells nobody, so the model can learn of it only by
    // asking again within the second that follows.
    trust.trusted = true;
    scheduler.advance(1s);
    EXPECT_TRUE(model->isDirectPasteAvailable());
    EXPECT_EQ(changed.count(), 1);

    model->setVisible(false);
    // Taken after hiding, so a last query made while hiding is allowed; the ten seconds after it
    // may add none.
    const int afterHide = trust.queries;
    scheduler.advance(10s);
    EXPECT_EQ(trust.queries, afterHide);
}

// Leaving the screen right after typing stores the text without waiting for the autosave pause.
TEST_F(TrayWindowModelTest, HidingStoresTheScratchpadAtOnce)
{
    model->setVisible(true);
    scratchpad->setText(QStringLiteral("typed just now"));
    // Without this check the test could pass on a text that had been stored while typing, and
    // hiding would prove nothing.
    EXPECT_NE(storedScratchpad(*container), QStringLiteral("typed just now"));
    model->setVisible(false);
    EXPECT_EQ(storedScratchpad(*container), QStringLiteral("typed just now"));
    EXPECT_FALSE(scratchpad->saveFailed());
}
