// The coordinator's half of the Quick Insert panel: commands, prompts, insertion outcomes and
// their toasts, over the real insertion service with recording fakes of the desktop.
#include "app/AppCoordinator.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "core/TemplateDateFormat.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "services/PasteboardBorrower.h"
#include "services/SnippetInsertionService.h"
#include "tests/support/AppHarness.h"
#include "widgets/VariablePrompt.h"

#include <QTimeZone>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Each test starts from a coordinator built by AppHarness over a container that already holds two
// saved snippets, one that pastes straight away and one with fields to fill in. Tests send it HUD
// commands or call startInsertion directly, then move the manual scheduler forward so that the
// delayed steps run. What happened is read back from the fakes: strokes posted, clipboard text and
// toasts shown. Time passes only when a test advances it, so a check placed before settle() sees
// an insertion that is still under way.
class PanelCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The snippets are saved before the container is handed to the harness. The move passes on
        // ownership of the container and leaves the context where it is, so plain and filled still
        // point to live objects once the coordinator has it.
        auto container = QuorvelleStore::makeContainer(true);
        ASSERT_TRUE(container.hasValue());
        ModelContext &context = container.value()->mainContext();
        // One character follows {{cursor}}, so a paste of this body has to move the caret back by
        // exactly one.
        plain = context.insert(Snippet::create(
            QStringLiteral("Greeting"), QStringLiteral("/hi"), QStringLiteral("Hello there{{cursor}}!"), {}, false, 0));
        // Two fields make this one need the prompt: a free value with the default Sam, and a
        // choice that starts at glad and has sad as its second entry.
        filled = context.insert(Snippet::create(
            QStringLiteral("Letter"), QString(), QStringLiteral("Dear {{name=Sam}}, {{mood|glad|sad}}"), {}, false, 1));
        ASSERT_TRUE(context.save().hasValue());

        AppHarness::Parts parts;
        parts.container = std::move(container.value());
        parts.scratchpad = true;
        parts.insertion = true;
        parts.insertionSettings = InsertionSettings {true, 150};
        parts.windows = true;
        parts.trustTest = true;
        parts.toastSymbols = true;
        parts.schedulerClock = true;
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use coordinator
        // without a null check.
        ASSERT_NE(harness.build(std::move(parts)), nullptr);
    }

    HUDModel &model() { return *coordinator->hudModel(); }
    // Can be called again while the panel is already up, which is how some tests change the query.
    // Paste availability is asked again at a showing, so a test that changes trusted calls this
    // before it checks the model.
    void showLauncherWith(const QString &query)
    {
        coordinator->hud().show(HUDMode::launcher);
        model().setQuery(query);
    }
    // For kinds that carry no argument. Those with an index or a step, such as insertResult(1), go
    // through their own factory and perform().
    void command(HUDCommand::Kind kind) { coordinator->perform(HUDCommand::of(kind)); }
    // Five seconds of scheduler time, enough for an insertion to finish, including giving the
    // clipboard back. Text that is on the clipboard just for the paste therefore has to be caught
    // in keys.onPost, not read after this call.
    void settle() { scheduler.advance(5000ms); }

    // Must stay above the references: members are initialised in order of declaration, and these
    // bind to fields of the harness. As coordinator refers to the harness's pointer, it sees the
    // object that build() puts there later.
    AppHarness harness;
    ManualScheduler &scheduler = harness.scheduler;
    FakeClipboardPort &clipboard = harness.clipboard;
    FakeKeystrokeSink &keys = harness.keys;
    FakeFrontWindowProvider &windows = harness.windows;
    bool &trusted = harness.trusted;
    std::unique_ptr<AppCoordinator> &coordinator = harness.coordinator;
    // The fixture does not delete these. A test that removes one from the context must not use the
    // pointer afterwards.
    Snippet *plain = nullptr;
    Snippet *filled = nullptr;
    QStringList &toasts = harness.toasts;
};

TEST_F(PanelCommands, ReturnPastesTheSnippetRecordsItsUseAndShowsNothing)
{
    // Something of the user's has to be on the clipboard beforehand, or the check that it comes
    // back after the paste would prove nothing.
    clipboard.userCopiesText(QStringLiteral("the user's"));
    const QDateTime editedAt = plain->updatedAt();
    showLauncherWith(QStringLiteral("greet"));
    // With a single match the selected row is certain to be plain, which the use count below
    // relies on.
    ASSERT_EQ(model().results().size(), 1);
    // The panel is gone before the keystroke, so the paste reaches the target, not the panel.
    std::optional<bool> panelShownAtPaste;
    // The state is taken at the moment of the stroke. The optional stays empty if Ctrl+v is not
    // posted at all, so the comparison with optional(false) fails both for a visible panel and for
    // a paste that did not happen.
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            panelShownAtPaste = coordinator->hud().isVisible();
    };
    command(HUDCommand::Kind::insertSelected);
    // Checked before settle(): the panel hides within the command itself, not in a delayed step.
    EXPECT_FALSE(coordinator->hud().isVisible());
    settle();
    EXPECT_TRUE(keys.strokes.contains(QStringLiteral("Ctrl+v"))) << qPrintable(keys.strokes.join(u','));
    EXPECT_EQ(panelShownAtPaste, std::optional(false));
    // The caret goes back before the "!" that followed {{cursor}}.
    EXPECT_EQ(keys.strokes.count(QStringLiteral("Left")), 1);
    EXPECT_EQ(clipboard.text(), QStringLiteral("the user's"));
    EXPECT_EQ(plain->useCount(), 1);
    EXPECT_TRUE(plain->lastUsedAt().has_value());
    // A use is no edit, and it is stored at once.
    EXPECT_EQ(plain->updatedAt(), editedAt);
    // No unsaved changes are left after the use was counted, so the count reached the store
    // without waiting for a later save.
    EXPECT_FALSE(coordinator->container()->mainContext().hasChanges());
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u'\n'));
}

// The "now" of an expansion and the time of a use come from the application's clock, not the
// system's (the test clock stands months away from today).
TEST_F(PanelCommands, ExpansionsAndUsesReadTheApplicationsClock)
{
    ModelContext &context = coordinator->container()->mainContext();
    Snippet *stamp = context.insert(
        Snippet::create(QStringLiteral("Stamp"), QString(), QStringLiteral("at {{datetime}}"), {}, false, 2));
    ASSERT_TRUE(context.save().hasValue());
    // More than a day, so both the date and the time differ from those at setup; a time remembered
    // from then would show up in the text.
    scheduler.advance(std::chrono::hours(30));
    const QDateTime expanded = scheduler.now();
    std::optional<QDateTime> now;
    // This template does not need the clipboard, so the callback has run by the time the call
    // returns and now can be checked without settle().
    coordinator->withExpansionContext(
        QStringLiteral("{{datetime}}"), [&](const ExpansionContext &context) { now = context.now; });
    EXPECT_EQ(now, expanded);

    showLauncherWith(QStringLiteral("stamp"));
    command(HUDCommand::Kind::copySelected);
    settle();
    EXPECT_EQ(
        clipboard.text(), QStringLiteral("at ") + TemplateDateFormat::dateTime(expanded, QTimeZone::systemTimeZone()));
    ASSERT_TRUE(stamp->lastUsedAt().has_value());
    // settle() moves the clock on by five seconds and the use is recorded somewhere in that span,
    // so the test checks a range and not one instant.
    EXPECT_GE(*stamp->lastUsedAt(), expanded);
    EXPECT_LE(*stamp->lastUsedAt(), scheduler.now());
}

// Four ways to end up with a copy, told apart by their toasts: a copy that was asked for, Return
// on a panel that knows it cannot paste, a paste request the service has to turn into a copy, and
// the scratchpad. The first three count as uses of the snippet.
TEST_F(PanelCommands, CopyingAndMissingDirectPasteSayWhatHappened)
{
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::copySelected);
    settle();
    // The {{cursor}} marker is taken out of a copy as well; there is no caret to move here.
    EXPECT_EQ(clipboard.text(), QStringLiteral("Hello there!"));
    EXPECT_EQ(plain->useCount(), 1);

    // Without an X11 session with XTEST the panel copies on Return.
    trusted = false;
    showLauncherWith(QStringLiteral("greet"));
    // trusted was switched off before this showing, so the model already knows and Return becomes
    // an ordinary copy with the ordinary toast.
    EXPECT_FALSE(model().isPasteAvailable());
    command(HUDCommand::Kind::insertSelected);
    settle();
    // Paste asked of the service while it cannot paste.
    showLauncherWith(QStringLiteral("greet"));
    // Calling the coordinator directly skips the panel's own choice of mode, so the request still
    // says paste. The service falls back to copying, and this is the one case whose toast explains
    // why.
    coordinator->startInsertion({QStringLiteral("x"), 0, InsertionMode::paste, true, plain->uuid()});
    settle();
    // The scratchpad, too, only copies when the panel showed without direct paste.
    coordinator->scratchpad()->setText(QStringLiteral("draft"));
    command(HUDCommand::Kind::insertScratchpadLiterally);
    settle();
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Copied to Clipboard | doc.on.doc.fill"),
            QStringLiteral("Copied to Clipboard | doc.on.doc.fill"),
            QStringLiteral("Copied. Direct paste needs an X11 session. | exclamationmark.shield.fill"),
            QStringLiteral("Copied to Clipboard | doc.on.doc.fill")}));
    // Two copies of the greeting and the fallback that carried plain's uuid make three. The
    // scratchpad copy belongs to no snippet and adds nothing.
    EXPECT_EQ(plain->useCount(), 3);
}

// The coordinator's info lines, as a user who turned its category on would read them.
class CoordinatorLog
{
public:
    // s_current is set before the handler is installed, so the first message to arrive already
    // finds the object it is collected in.
    CoordinatorLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&CoordinatorLog::handler);
    }
    // The reverse order of the constructor: the earlier handler is back in place before the
    // pointer is cleared.
    ~CoordinatorLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    // Qt takes a plain function pointer here, so the handler is static and reaches its object
    // through s_current. Messages of other types or categories are dropped while the log lives;
    // they are not passed on to the previous handler.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && type == QtInfoMsg && qstrcmp(context.category, "dev.orbin.Quorvelle.coordinator") == 0)
            s_current->lines << message;
    }
    // There is room for one instance. A second log alive at the same time would take over the
    // lines of the first, and destroying either would stop the collecting.
    static inline CoordinatorLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Four insertions cover four outcomes in turn: stopped, pasted, copied on request, and copied
// because pasting was not possible. The note about a library snippet appears for the one request
// that carries a snippet's uuid.
TEST_F(PanelCommands, EveryInsertionLogsWhetherItWasDeliveredButNeverItsText)
{
    CoordinatorLog log;
    showLauncherWith(QStringLiteral("greet"));
    coordinator->startInsertion({QStringLiteral("secret one"), 0, InsertionMode::paste, true, std::nullopt});
    // Short enough that the first paste is still under way when the second request arrives and
    // stops it.
    scheduler.advance(20ms);
    coordinator->startInsertion({QStringLiteral("secret two"), 0, InsertionMode::paste, true, plain->uuid()});
    settle();
    coordinator->startInsertion({QStringLiteral("secret three"), 0, InsertionMode::copyOnly, false, std::nullopt});
    trusted = false;
    coordinator->startInsertion({QStringLiteral("secret four"), 0, InsertionMode::paste, true, std::nullopt});
    settle();
    const QStringList ended = log.lines.filter(QStringLiteral("Insertion ended"));
    EXPECT_EQ(ended,
        (QStringList {QStringLiteral("Insertion ended: stopped (paste)"),
            QStringLiteral("Insertion ended: pasted (paste, a library snippet)"),
            QStringLiteral("Insertion ended: copied (copy only)"),
            QStringLiteral("Insertion ended: copiedNeedsAccess (paste)")}));
    // The four texts share the word secret, so one filter covers them. It runs over all collected
    // lines, not just those about the end of an insertion.
    EXPECT_TRUE(log.lines.filter(QStringLiteral("secret")).isEmpty()) << qPrintable(log.lines.join(u'\n'));
}

// Traces the fields from prompt to paste: name becomes Ada, the first advance moves on to mood,
// one step of the choice goes from glad to sad, and the second advance submits. The pasted text is
// then "Dear Ada, sad".
TEST_F(PanelCommands, AFilledInSnippetAsksFirstThenPastesTheValues)
{
    showLauncherWith(QStringLiteral("letter"));
    command(HUDCommand::Kind::insertSelected);
    // An ASSERT, because the lines below dereference the prompt.
    ASSERT_NE(model().prompt(), nullptr);
    EXPECT_EQ(model().mode(), HUDMode::prompt);
    EXPECT_EQ(model().prompt()->title(), QStringLiteral("Letter"));
    EXPECT_TRUE(keys.strokes.isEmpty());
    model().prompt()->setValue(QStringLiteral("name"), QStringLiteral("Ada"));
    command(HUDCommand::Kind::promptAdvance);
    coordinator->perform(HUDCommand::promptCycleChoice(1));
    // At the last field, advancing submits.
    command(HUDCommand::Kind::promptAdvance);
    EXPECT_EQ(model().prompt(), nullptr);
    EXPECT_FALSE(coordinator->hud().isVisible());
    bool sawText = false;
    // The hook can be set after submitting because the paste keystroke waits for scheduler time,
    // and none has passed yet.
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            sawText = clipboard.text() == QStringLiteral("Dear Ada, sad");
    };
    settle();
    EXPECT_TRUE(sawText);
    EXPECT_EQ(filled->useCount(), 1);

    // Cancelling goes back to the launcher and pastes nothing.
    showLauncherWith(QStringLiteral("letter"));
    command(HUDCommand::Kind::insertSelected);
    command(HUDCommand::Kind::cancelPrompt);
    EXPECT_EQ(model().mode(), HUDMode::launcher);
    // Still the one use from the paste above: opening the prompt and cancelling it does not count.
    EXPECT_EQ(filled->useCount(), 1);
}

// Follows an interrupted paste through its life: it is kept with its caret offset, a repeat of the
// same stop changes nothing, unrelated copies leave it alone, and retryInterruptedPaste() copies
// it and clears it.
TEST_F(PanelCommands, TwoPastesWithin60msStopTheFirstWhoseTextWaitsForTheCopyEntry)
{
    QSignalSpy interruptedChanged(&coordinator->requests(), &WindowRequests::interruptedPasteChanged);
    showLauncherWith(QStringLiteral("greet"));
    coordinator->startInsertion({QStringLiteral("first"), 2, InsertionMode::paste, true, plain->uuid()});
    // 20 ms lies inside the 60 ms window, so the first paste has not been completed when the
    // second begins.
    scheduler.advance(20ms);
    coordinator->startInsertion({QStringLiteral("second"), 0, InsertionMode::paste, true, std::nullopt});
    settle();
    // Guards the dereferences of the optional below.
    ASSERT_TRUE(coordinator->requests().interruptedPaste().has_value());
    EXPECT_EQ(coordinator->requests().interruptedPaste()->text, QStringLiteral("first"));
    EXPECT_EQ(coordinator->requests().interruptedPaste()->caretRewind, 2);
    EXPECT_EQ(toasts,
        QStringList {QStringLiteral("Paste stopped. Copy the text from Quorvelle. | exclamationmark.triangle.fill")});
    // A stopped paste records no use.
    EXPECT_EQ(plain->useCount(), 0);

    // The same stop again tells nobody.
    coordinator->startInsertion({QStringLiteral("first"), 2, InsertionMode::paste, true, std::nullopt});
    coordinator->startInsertion({QStringLiteral("third"), 0, InsertionMode::copyOnly, false, std::nullopt});
    settle();
    // One change in all, from the first stop; the repeat gave no second signal.
    EXPECT_EQ(interruptedChanged.count(), 1);

    // A copy of another text, or of the same text with another caret, leaves it; the copy
    // entry's own copy clears it.
    coordinator->startInsertion({QStringLiteral("other"), 0, InsertionMode::copyOnly, false, std::nullopt});
    // Same text, but with caret offset 0 where the held paste has 2. A match needs both, so the
    // entry stays.
    coordinator->startInsertion({QStringLiteral("first"), 0, InsertionMode::copyOnly, false, std::nullopt});
    EXPECT_TRUE(coordinator->requests().interruptedPaste().has_value());
    coordinator->retryInterruptedPaste();
    settle();
    EXPECT_FALSE(coordinator->requests().interruptedPaste().has_value());
    EXPECT_EQ(clipboard.text(), QStringLiteral("first"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Copied to Clipboard | doc.on.doc.fill"));
}

// An index outside the list has no effect at all: the panel stays up, no prompt opens and the
// selection does not move. The rest covers switching modes, the launcher hot key and the request
// for a new snippet.
TEST_F(PanelCommands, ResultIndexesModesAndTheNewSnippetRequest)
{
    showLauncherWith(QString());
    // With the two snippets from setup the valid indexes are 0 and 1, so count is the first one
    // past the end and -1 lies just before the start.
    const int count = int(model().results().size());
    coordinator->perform(HUDCommand::insertResult(count));
    coordinator->perform(HUDCommand::insertResult(-1));
    EXPECT_TRUE(coordinator->hud().isVisible());
    EXPECT_EQ(model().prompt(), nullptr);
    EXPECT_EQ(model().selectedIndex(), 0);

    command(HUDCommand::Kind::toggleMode);
    EXPECT_EQ(model().mode(), HUDMode::scratchpad);
    command(HUDCommand::Kind::toggleMode);
    EXPECT_EQ(model().mode(), HUDMode::launcher);

    // The launcher hot key hides a panel that shows the scratchpad.
    command(HUDCommand::Kind::toggleMode);
    coordinator->handleHotkey(HotkeyAction::toggleLauncher);
    EXPECT_FALSE(coordinator->hud().isVisible());
    coordinator->handleHotkey(HotkeyAction::toggleLauncher);
    EXPECT_TRUE(coordinator->hud().isVisible());
    EXPECT_EQ(model().mode(), HUDMode::launcher);

    // The coordinator hides the panel and leaves a pending request; no snippet is made here.
    command(HUDCommand::Kind::newSnippet);
    EXPECT_FALSE(coordinator->hud().isVisible());
    EXPECT_TRUE(coordinator->requests().pendingNewSnippet());

    // A valid index selects its row before inserting it.
    showLauncherWith(QString());
    // Makes sure that index 1 exists, so that the next command tests a valid row.
    ASSERT_EQ(model().results().size(), 2);
    coordinator->perform(HUDCommand::insertResult(1));
    EXPECT_EQ(model().selectedIndex(), 1);
    settle();
}

// Reading the clipboard can wait for a slow owner: only a template with {{clipboard}} reads it,
// and the paste waits for that read.
TEST_F(PanelCommands, TheClipboardIsReadForATemplateOnlyWhenItUsesIt)
{
    clipboard.userCopiesText(QStringLiteral("the user's"));
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::insertSelected);
    settle();
    EXPECT_TRUE(keys.strokes.contains(QStringLiteral("Ctrl+v")));
    // The paste itself goes over the clipboard, yet no text read is counted, because the greeting
    // has no {{clipboard}}.
    EXPECT_EQ(clipboard.textReads, 0);

    ScratchpadController &scratchpad = *coordinator->scratchpad();
    showLauncherWith(QString());
    command(HUDCommand::Kind::toggleMode);
    scratchpad.setText(QStringLiteral("Quote: {{clipboard}}"));
    // From here on the fake leaves reads unanswered, playing the slow owner.
    clipboard.holdReads = true;
    // The greeting's Ctrl+v is still in the list and would break the check that nothing has been
    // pasted yet.
    keys.strokes.clear();
    command(HUDCommand::Kind::insertScratchpad);
    settle();
    EXPECT_EQ(clipboard.textReads, 1);
    EXPECT_EQ(clipboard.readTimeouts.last(), PasteboardSnapshot::readTimeout);
    EXPECT_TRUE(keys.strokes.isEmpty()) << "the paste waits for the read";
    QString pasted;
    // Set before the read is answered, since the answer is what lets the paste go on.
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            pasted = clipboard.text().value_or(QString());
    };
    // Lifted first, so that later reads are answered at once; answerReads() then releases the one
    // that was held.
    clipboard.holdReads = false;
    clipboard.answerReads();
    settle();
    EXPECT_EQ(pasted, QStringLiteral("Quote: the user's"));
}

TEST_F(PanelCommands, TheScratchpadPastesExpandsOrSavesAsItIsAsked)
{
    ScratchpadController &scratchpad = *coordinator->scratchpad();
    showLauncherWith(QString());
    command(HUDCommand::Kind::toggleMode);

    // A draft of nothing but whitespace counts as empty for both commands. Together they give one
    // toast, and no request to save a snippet is left behind.
    scratchpad.setText(QStringLiteral("   \n "));
    command(HUDCommand::Kind::insertScratchpad);
    command(HUDCommand::Kind::saveScratchpadAsSnippet);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Scratchpad is empty | exclamationmark.triangle.fill")});
    EXPECT_FALSE(coordinator->requests().pendingScratchpadSnippet().has_value());

    scratchpad.setText(QStringLiteral("Hi {{who}}"));
    // Start and end are equal, so this is a caret without selected text, and the prompt gets the
    // whole draft as its template.
    model().setScratchpadSelection(TextSelection {3, 3});
    command(HUDCommand::Kind::insertScratchpad);
    ASSERT_NE(model().prompt(), nullptr);
    EXPECT_EQ(model().prompt()->title(), QStringLiteral("Scratchpad"));
    EXPECT_EQ(model().prompt()->templateText(), QStringLiteral("Hi {{who}}"));
    command(HUDCommand::Kind::cancelPrompt);

    // The same draft that just needed a prompt now goes out with its braces, because this command
    // does not expand anything.
    command(HUDCommand::Kind::insertScratchpadLiterally);
    bool literal = false;
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            literal = clipboard.text() == QStringLiteral("Hi {{who}}");
    };
    settle();
    EXPECT_TRUE(literal);

    // Without fields the text is expanded at once, with the clipboard as it is now.
    clipboard.userCopiesText(QStringLiteral("the user's"));
    scratchpad.setText(QStringLiteral("Re: {{clipboard}}"));
    command(HUDCommand::Kind::insertScratchpad);
    bool expanded = false;
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            expanded = clipboard.text() == QStringLiteral("Re: the user's");
    };
    settle();
    EXPECT_TRUE(expanded);

    // The draft copy keeps the panel where it is, even for an empty draft.
    showLauncherWith(QString());
    scratchpad.setText(QString());
    command(HUDCommand::Kind::copyScratchpadDraft);
    EXPECT_TRUE(coordinator->hud().isVisible());
    EXPECT_EQ(clipboard.text(), QString());

    scratchpad.setText(QStringLiteral("keep this"));
    // Saving from the panel stores no snippet yet. It hides the panel and leaves a request that
    // holds the draft as the body.
    command(HUDCommand::Kind::saveScratchpadAsSnippet);
    ASSERT_TRUE(coordinator->requests().pendingScratchpadSnippet().has_value());
    EXPECT_EQ(coordinator->requests().pendingScratchpadSnippet()->body, QStringLiteral("keep this"));
    EXPECT_FALSE(coordinator->hud().isVisible());
}

// The snippet is appended as a template, with {{cursor}} left in, after a blank line that
// separates it from the notes already there.
TEST_F(PanelCommands, LoadingASnippetIntoTheScratchpadSelectsWhatWasAdded)
{
    coordinator->scratchpad()->setText(QStringLiteral("notes"));
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::loadSelectedIntoScratchpad);
    EXPECT_EQ(model().mode(), HUDMode::scratchpad);
    EXPECT_EQ(coordinator->scratchpad()->text(), QStringLiteral("notes\n\nHello there{{cursor}}!"));
    ASSERT_TRUE(model().scratchpadSelection().has_value());
    // "notes" has 5 characters and the separator 2, so the added text starts at 7. It is 22 long,
    // which puts the end at 29, the size of the whole text.
    EXPECT_EQ(model().scratchpadSelection()->start, 7);
    EXPECT_EQ(model().scratchpadSelection()->end, coordinator->scratchpad()->text().size());
}

TEST_F(PanelCommands, SelectionFocusAndDismissAreHandedToTheirModels)
{
    showLauncherWith(QString());
    ASSERT_GE(model().results().size(), 2);
    coordinator->perform(HUDCommand::moveSelection(1));
    EXPECT_EQ(model().selectedIndex(), 1);
    // Clamped at the ends, never wrapping.
    coordinator->perform(HUDCommand::moveSelection(-5));
    EXPECT_EQ(model().selectedIndex(), 0);

    showLauncherWith(QStringLiteral("letter"));
    command(HUDCommand::Kind::insertSelected);
    ASSERT_NE(model().prompt(), nullptr);
    EXPECT_EQ(model().prompt()->focusedName(), QStringLiteral("name"));
    coordinator->perform(HUDCommand::promptMoveFocus(1));
    EXPECT_EQ(model().prompt()->focusedName(), QStringLiteral("mood"));
    // Wraps around.
    coordinator->perform(HUDCommand::promptMoveFocus(1));
    EXPECT_EQ(model().prompt()->focusedName(), QStringLiteral("name"));

    command(HUDCommand::Kind::dismiss);
    EXPECT_FALSE(coordinator->hud().isVisible());
    EXPECT_TRUE(keys.strokes.isEmpty());
    // Once the prompt is cancelled, its commands do nothing.
    command(HUDCommand::Kind::cancelPrompt);
    coordinator->perform(HUDCommand::promptMoveFocus(1));
    command(HUDCommand::Kind::submitPrompt);
    // Gives an insertion that was started by mistake the time to post its strokes before the list
    // is checked.
    settle();
    EXPECT_TRUE(keys.strokes.isEmpty());
}

TEST_F(PanelCommands, EachShowingShowsWhatWasSavedMeanwhileAndAsksAgainWhetherItCanPaste)
{
    windows.front = FakeFrontWindowProvider::window(42, 4242);
    showLauncherWith(QString());
    // Under tests no target is recorded, whatever is in front.
    EXPECT_FALSE(coordinator->insertionTarget().has_value());
    EXPECT_TRUE(model().isPasteAvailable());
    const qsizetype before = model().snippets().size();
    // Saved while the panel is showing; the count is checked after it has been hidden and shown
    // again.
    coordinator->container()->mainContext().insert(
        Snippet::create(QStringLiteral("Added meanwhile"), QString(), QStringLiteral("new"), {}, false, 2));
    ASSERT_TRUE(coordinator->container()->mainContext().save().hasValue());
    trusted = false;
    command(HUDCommand::Kind::dismiss);
    showLauncherWith(QString());
    EXPECT_FALSE(model().isPasteAvailable());
    EXPECT_EQ(model().snippets().size(), before + 1);

    // Hiding the panel stores the scratchpad at once.
    coordinator->scratchpad()->setText(QStringLiteral("typed in the panel"));
    command(HUDCommand::Kind::dismiss);
    // Read without advancing the scheduler, so the text must have been stored by the hiding and
    // not by a delayed save.
    auto note = QuorvelleStore::scratchpadNote(coordinator->container()->mainContext());
    ASSERT_TRUE(note.hasValue());
    EXPECT_EQ(note.value()->text(), QStringLiteral("typed in the panel"));
}

// The panel keeps its list between showings: what is saved while it is closed shows at the next
// showing, and what is saved while it shows appears without a keystroke.
TEST_F(PanelCommands, SavedChangesReachTheListOpenOrClosed)
{
    ModelContext &context = coordinator->container()->mainContext();
    // Reads the model afresh at each call, so the same lambda serves before and after a save.
    auto titles = [&] {
        QStringList out;
        for (const SnippetSummary &s : model().results())
            out.append(s.title);
        return out;
    };
    showLauncherWith(QStringLiteral("greet"));
    EXPECT_EQ(titles(), QStringList({"Greeting"}));

    Snippet *added = context.insert(
        Snippet::create(QStringLiteral("Greetings, team"), QString(), QStringLiteral("hi all"), {}, false, 2));
    ASSERT_TRUE(context.save().hasValue());
    // The query was not set again after the save; the open list picked up the new match by itself.
    EXPECT_EQ(titles(), QStringList({"Greeting", "Greetings, team"}));
    // The title was the part that matched "greet", so the renamed snippet drops out of the list.
    plain->setTitle(QStringLiteral("Salute"));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(titles(), QStringList({"Greetings, team"}));

    command(HUDCommand::Kind::dismiss);
    // A removal and a rename go into one save while the panel is closed, and the next showing must
    // reflect both.
    context.remove(added);
    filled->setTitle(QStringLiteral("Greeting letter"));
    ASSERT_TRUE(context.save().hasValue());
    showLauncherWith(QStringLiteral("greet"));
    EXPECT_EQ(titles(), QStringList({"Greeting letter"}));
    showLauncherWith(QString());
    EXPECT_EQ(model().results().size(), model().snippets().size());
}

TEST_F(PanelCommands, ASnippetDeletedDuringItsPasteIsPastedAndNothingComplains)
{
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::insertSelected);
    ModelContext &context = coordinator->container()->mainContext();
    // Removed after the command and before any scheduler time has passed, so the paste must work
    // from text it already has. Recording the use then finds no snippet, which must neither show a
    // toast nor leave unsaved changes.
    context.remove(plain);
    ASSERT_TRUE(context.save().hasValue());
    settle();
    EXPECT_TRUE(keys.strokes.contains(QStringLiteral("Ctrl+v")));
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u'\n'));
    EXPECT_FALSE(context.hasChanges());
}

} // namespace
