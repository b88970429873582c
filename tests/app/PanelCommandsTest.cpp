// The coordinator's half of the Quick Insert panel: commands, prompts, insertion outcomes and
// their toasts, over the real insertion service with recording fakes of the desktop.
#include "app/AppCoordinator.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadNote.h"
#include "core/Snippet.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "hud/ScratchpadController.h"
#include "services/PasteboardBorrower.h"
#include "services/SnippetInsertionService.h"
#include "tests/support/FakeClipboardPort.h"
#include "tests/support/FakeFrontWindowProvider.h"
#include "tests/support/FakeKeystrokeSink.h"
#include "tests/support/ManualScheduler.h"
#include "widgets/VariablePrompt.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class PanelCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto container = QuorvelleStore::makeContainer(true);
        ASSERT_TRUE(container.hasValue());
        ModelContext &context = container.value()->mainContext();
        plain = context.insert(Snippet::create(
            QStringLiteral("Greeting"), QStringLiteral("/hi"), QStringLiteral("Hello there{{cursor}}!"), {}, false, 0));
        filled = context.insert(Snippet::create(
            QStringLiteral("Letter"), QString(), QStringLiteral("Dear {{name=Sam}}, {{mood|glad|sad}}"), {}, false, 1));
        ASSERT_TRUE(context.save().hasValue());
        auto scratchpad = ScratchpadController::create(context, 500ms, scheduler);
        ASSERT_TRUE(scratchpad.hasValue());

        borrower = std::make_unique<PasteboardBorrower>(clipboard);
        SnippetInsertionService::Dependencies insertion;
        insertion.settings = [] { return InsertionSettings {true, 150}; };
        insertion.borrower = borrower.get();
        insertion.keystrokes = KeystrokePoster::live(keys);
        insertion.isTrusted = [this] { return trusted; };
        insertion.windows = &windows;
        insertion.scheduler = &scheduler;

        AppCoordinator::Dependencies dependencies;
        dependencies.container = std::move(container.value());
        dependencies.scratchpad = std::move(scratchpad.value());
        dependencies.insertionService = std::make_unique<SnippetInsertionService>(std::move(insertion));
        dependencies.borrower = borrower.get();
        dependencies.windows = &windows;
        dependencies.isTrusted = [this] { return trusted; };
        coordinator = std::make_unique<AppCoordinator>(std::move(dependencies));
        coordinator->injectedToast = [this](const QString &message, const QString &symbol) {
            toasts << message + QStringLiteral(" | ") + symbol;
        };
    }

    HUDModel &model() { return *coordinator->hudModel(); }
    void showLauncherWith(const QString &query)
    {
        coordinator->hud().show(HUDMode::launcher);
        model().setQuery(query);
    }
    void command(HUDCommand::Kind kind) { coordinator->perform(HUDCommand::of(kind)); }
    void settle() { scheduler.advance(5000ms); }

    ManualScheduler scheduler;
    FakeClipboardPort clipboard;
    FakeKeystrokeSink keys;
    FakeFrontWindowProvider windows;
    bool trusted = true;
    std::unique_ptr<PasteboardBorrower> borrower;
    std::unique_ptr<AppCoordinator> coordinator;
    Snippet *plain = nullptr;
    Snippet *filled = nullptr;
    QStringList toasts;
};

TEST_F(PanelCommands, ReturnPastesTheSnippetRecordsItsUseAndShowsNothing)
{
    clipboard.userCopiesText(QStringLiteral("the user's"));
    showLauncherWith(QStringLiteral("greet"));
    ASSERT_EQ(model().results().size(), 1);
    command(HUDCommand::Kind::insertSelected);
    EXPECT_FALSE(coordinator->hud().isVisible());
    settle();
    EXPECT_TRUE(keys.strokes.contains(QStringLiteral("Ctrl+v"))) << qPrintable(keys.strokes.join(u','));
    // The caret goes back before the "!" that followed {{cursor}}.
    EXPECT_EQ(keys.strokes.count(QStringLiteral("Left")), 1);
    EXPECT_EQ(clipboard.text(), QStringLiteral("the user's"));
    EXPECT_EQ(plain->useCount(), 1);
    EXPECT_TRUE(plain->lastUsedAt().has_value());
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u'\n'));
}

TEST_F(PanelCommands, CopyingAndMissingDirectPasteSayWhatHappened)
{
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::copySelected);
    settle();
    EXPECT_EQ(clipboard.text(), QStringLiteral("Hello there!"));
    EXPECT_EQ(plain->useCount(), 1);

    // Without an X11 session with XTEST the panel copies on Return.
    trusted = false;
    showLauncherWith(QStringLiteral("greet"));
    EXPECT_FALSE(model().isPasteAvailable());
    command(HUDCommand::Kind::insertSelected);
    settle();
    // Paste asked of the service while it cannot paste.
    showLauncherWith(QStringLiteral("greet"));
    coordinator->startInsertion({QStringLiteral("x"), 0, InsertionMode::paste, true, plain->uuid()});
    settle();
    EXPECT_EQ(toasts,
        (QStringList {QStringLiteral("Copied to Clipboard | doc.on.doc.fill"),
            QStringLiteral("Copied to Clipboard | doc.on.doc.fill"),
            QStringLiteral("Copied. Direct paste needs an X11 session. | exclamationmark.shield.fill")}));
    EXPECT_EQ(plain->useCount(), 3);
}

TEST_F(PanelCommands, AFilledInSnippetAsksFirstThenPastesTheValues)
{
    showLauncherWith(QStringLiteral("letter"));
    command(HUDCommand::Kind::insertSelected);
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
    EXPECT_EQ(filled->useCount(), 1);
}

TEST_F(PanelCommands, TwoPastesWithin60msStopTheFirstWhoseTextWaitsForTheCopyEntry)
{
    showLauncherWith(QStringLiteral("greet"));
    coordinator->startInsertion({QStringLiteral("first"), 2, InsertionMode::paste, true, plain->uuid()});
    scheduler.advance(20ms);
    coordinator->startInsertion({QStringLiteral("second"), 0, InsertionMode::paste, true, std::nullopt});
    settle();
    ASSERT_TRUE(coordinator->interruptedPaste().has_value());
    EXPECT_EQ(coordinator->interruptedPaste()->text, QStringLiteral("first"));
    EXPECT_EQ(coordinator->interruptedPaste()->caretRewind, 2);
    EXPECT_EQ(toasts,
        QStringList {QStringLiteral("Paste stopped. Copy the text from Quorvelle. | exclamationmark.triangle.fill")});
    // A stopped paste records no use.
    EXPECT_EQ(plain->useCount(), 0);

    // A copy of another text leaves it; the copy entry's own copy clears it.
    coordinator->startInsertion({QStringLiteral("other"), 0, InsertionMode::copyOnly, false, std::nullopt});
    EXPECT_TRUE(coordinator->interruptedPaste().has_value());
    coordinator->retryInterruptedPaste();
    settle();
    EXPECT_FALSE(coordinator->interruptedPaste().has_value());
    EXPECT_EQ(clipboard.text(), QStringLiteral("first"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Copied to Clipboard | doc.on.doc.fill"));
}

TEST_F(PanelCommands, ResultIndexesModesAndTheNewSnippetRequest)
{
    showLauncherWith(QString());
    const int count = int(model().results().size());
    coordinator->perform(HUDCommand::insertResult(count));
    coordinator->perform(HUDCommand::insertResult(-1));
    EXPECT_TRUE(coordinator->hud().isVisible());
    EXPECT_EQ(model().prompt(), nullptr);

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

    command(HUDCommand::Kind::newSnippet);
    EXPECT_FALSE(coordinator->hud().isVisible());
    EXPECT_TRUE(coordinator->pendingNewSnippet());
}

TEST_F(PanelCommands, TheScratchpadPastesExpandsOrSavesAsItIsAsked)
{
    ScratchpadController &scratchpad = *coordinator->scratchpad();
    showLauncherWith(QString());
    command(HUDCommand::Kind::toggleMode);

    scratchpad.setText(QStringLiteral("   \n "));
    command(HUDCommand::Kind::insertScratchpad);
    command(HUDCommand::Kind::saveScratchpadAsSnippet);
    EXPECT_EQ(toasts, QStringList {QStringLiteral("Scratchpad is empty | exclamationmark.triangle.fill")});
    EXPECT_FALSE(coordinator->pendingScratchpadSnippet().has_value());

    scratchpad.setText(QStringLiteral("Hi {{who}}"));
    model().setScratchpadSelection(TextSelection {3, 3});
    command(HUDCommand::Kind::insertScratchpad);
    ASSERT_NE(model().prompt(), nullptr);
    EXPECT_EQ(model().prompt()->title(), QStringLiteral("Scratchpad"));
    EXPECT_EQ(model().prompt()->templateText(), QStringLiteral("Hi {{who}}"));
    command(HUDCommand::Kind::cancelPrompt);

    command(HUDCommand::Kind::insertScratchpadLiterally);
    bool literal = false;
    keys.onPost = [&](const QString &stroke) {
        if (stroke == QLatin1String("Ctrl+v"))
            literal = clipboard.text() == QStringLiteral("Hi {{who}}");
    };
    settle();
    EXPECT_TRUE(literal);

    // The draft copy keeps the panel where it is, even for an empty draft.
    showLauncherWith(QString());
    scratchpad.setText(QString());
    command(HUDCommand::Kind::copyScratchpadDraft);
    EXPECT_TRUE(coordinator->hud().isVisible());
    EXPECT_EQ(clipboard.text(), QString());

    scratchpad.setText(QStringLiteral("keep this"));
    command(HUDCommand::Kind::saveScratchpadAsSnippet);
    ASSERT_TRUE(coordinator->pendingScratchpadSnippet().has_value());
    EXPECT_EQ(coordinator->pendingScratchpadSnippet()->body, QStringLiteral("keep this"));
    EXPECT_FALSE(coordinator->hud().isVisible());
}

TEST_F(PanelCommands, LoadingASnippetIntoTheScratchpadSelectsWhatWasAdded)
{
    coordinator->scratchpad()->setText(QStringLiteral("notes"));
    showLauncherWith(QStringLiteral("greet"));
    command(HUDCommand::Kind::loadSelectedIntoScratchpad);
    EXPECT_EQ(model().mode(), HUDMode::scratchpad);
    EXPECT_EQ(coordinator->scratchpad()->text(), QStringLiteral("notes\n\nHello there{{cursor}}!"));
    ASSERT_TRUE(model().scratchpadSelection().has_value());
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
    auto note = QuorvelleStore::scratchpadNote(coordinator->container()->mainContext());
    ASSERT_TRUE(note.hasValue());
    EXPECT_EQ(note.value()->text(), QStringLiteral("typed in the panel"));
}

// The panel keeps its list between showings: what is saved while it is closed shows at the next
// showing, and what is saved while it shows appears without a keystroke.
TEST_F(PanelCommands, SavedChangesReachTheListOpenOrClosed)
{
    ModelContext &context = coordinator->container()->mainContext();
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
    EXPECT_EQ(titles(), QStringList({"Greeting", "Greetings, team"}));
    plain->setTitle(QStringLiteral("Salute"));
    ASSERT_TRUE(context.save().hasValue());
    EXPECT_EQ(titles(), QStringList({"Greetings, team"}));

    command(HUDCommand::Kind::dismiss);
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
    context.remove(plain);
    ASSERT_TRUE(context.save().hasValue());
    settle();
    EXPECT_TRUE(keys.strokes.contains(QStringLiteral("Ctrl+v")));
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u'\n'));
    EXPECT_FALSE(context.hasChanges());
}

} // namespace
