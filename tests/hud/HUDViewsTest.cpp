/*
 * Builds the whole panel view on a real model, a real scratchpad controller and a store, then
 * checks what the widgets show and which commands their buttons send. Commands are only recorded,
 * so a click never changes the mode or the draft by itself. The action bar follows both the
 * model's mode and the scratchpad's text, while the editor and the controller pass text and
 * selection in both directions. Saving runs on a manual scheduler, which lets the failure test
 * decide when the autosave fires.
 */
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "hud/HUDActionBar.h"
#include "hud/HUDFooterView.h"
#include "hud/HUDModel.h"
#include "hud/HUDRootView.h"
#include "hud/QuickLauncherView.h"
#include "hud/ScratchpadHUDView.h"
#include "tests/support/Eventually.h"
#include "tests/support/Monospaced.h"
#include "tests/support/ManualScheduler.h"
#include "widgets/ScratchpadEditor.h"
#include "widgets/ShortcutButton.h"
#include "widgets/VariablePrompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Kind = HUDCommand::Kind;

SnippetSummary summary(const QString &title, const QString &body)
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.body = body;
    return s;
}

// The label is derived from the name in the same way as for a parsed template, so the tests need
// not spell it out.
TemplateVariable field(const QString &name, VariableKind kind)
{
    return {name, TemplateVariable::labelForName(name), std::move(kind)};
}

// Each member is used by ones declared further down: the scratchpad works on the container's
// context and the scheduler, and the root view refers to the model, the scratchpad and the command
// list. Destruction runs in reverse, so the view goes first; keep the order.
class HUDViewsTest : public ::testing::Test
{
protected:
    // This is not done in a constructor because ASSERT_TRUE returns from the function, which a
    // constructor does not allow. A fatal failure here also keeps the test body from running on
    // null pointers.
    void SetUp() override
    {
        auto opened = QuorvelleStore::makeContainer(true);
        ASSERT_TRUE(opened);
        container = std::move(*opened);
        auto created = ScratchpadController::create(container->mainContext(), 500ms, scheduler);
        ASSERT_TRUE(created);
        scratchpad = std::move(*created);
        root = std::make_unique<HUDRootView>(model, *scratchpad, [this](const HUDCommand &c) { performed.append(c); });
    }

    HUDActionBar &bar() { return *root->actionBar(); }

    std::shared_ptr<VariablePrompt> prompt(
        QList<TemplateVariable> fields, InsertionMode mode, const QString &text = QStringLiteral("{{a}}"))
    {
        return std::make_shared<VariablePrompt>("Title", text, std::move(fields), mode, std::nullopt);
    }

    ManualScheduler scheduler;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ScratchpadController> scratchpad;
    HUDModel model;
    QList<HUDCommand> performed;
    std::unique_ptr<HUDRootView> root;
};

TEST_F(HUDViewsTest, LauncherWithoutResults)
{
    EXPECT_EQ(root->currentContent(), static_cast<QWidget *>(root->launcher()));
    // Without a snippet there is nothing to act on, so both buttons are disabled, yet the title
    // still follows whether pasting is available.
    EXPECT_FALSE(bar().actionsButton()->isEnabled());
    EXPECT_FALSE(bar().primaryButton()->isEnabled());
    EXPECT_EQ(bar().primaryButton()->title(), "Paste");
    EXPECT_EQ(bar().primaryButton()->keyCap(), "↩");
    EXPECT_EQ(bar().modeButton()->title(), "Scratchpad");
    EXPECT_EQ(bar().modeButton()->keyCap(), "Ctrl+E");
    model.setPasteAvailable(false);
    EXPECT_EQ(bar().primaryButton()->title(), "Copy");
}

TEST_F(HUDViewsTest, LauncherWithASnippetThatAsksForFields)
{
    model.setSnippets({summary("Greeting", "Hi {{name}}")});
    model.refreshResults();
    EXPECT_TRUE(bar().actionsButton()->isEnabled());
    EXPECT_TRUE(bar().primaryButton()->isEnabled());
    EXPECT_EQ(bar().primaryButton()->title(), QString::fromUtf8("Fill in\u2026"));
    EXPECT_EQ(bar().primaryButton()->keyCap(), "↩");
    const auto actions = bar().actions();
    EXPECT_EQ(actions.at(0)->text(), "Copy\tCtrl+↩");
    EXPECT_EQ(actions.at(1)->text(), "Add to scratchpad\t⇥");
    EXPECT_EQ(bar().actionsButton()->toolTip(), "Copy (Ctrl+Return) or add the raw snippet to the scratchpad (Tab)");

    // None of these commands is carried out, so the launcher and its selected snippet stay in
    // place for the next click, and the list below shows the order of the clicks.
    actions.at(0)->trigger();
    actions.at(1)->trigger();
    bar().primaryButton()->click();
    bar().modeButton()->click();
    bar().closeButton()->click();
    EXPECT_EQ(performed,
        (QList<HUDCommand> {HUDCommand::of(Kind::copySelected), HUDCommand::of(Kind::loadSelectedIntoScratchpad),
            HUDCommand::of(Kind::insertSelected), HUDCommand::of(Kind::toggleMode), HUDCommand::of(Kind::dismiss)}));
}

TEST_F(HUDViewsTest, CloseButtonShowsEscAndExplainsItself)
{
    // The visible text is just the name of a key, so the tooltip and the accessible name have to
    // say what the button does.
    EXPECT_EQ(bar().closeButton()->text(), "esc");
    EXPECT_EQ(bar().closeButton()->toolTip(), "Close (Esc)");
    EXPECT_EQ(bar().closeButton()->accessibleName(), "Close");
}

TEST_F(HUDViewsTest, ScratchpadButtonsFollowTheDraft)
{
    model.setMode(HUDMode::scratchpad);
    EXPECT_EQ(root->currentContent(), static_cast<QWidget *>(root->scratchpadView()));
    // A draft of spaces, tabs and line breaks counts as empty, and a single full stop is enough to
    // enable the buttons.
    scratchpad->setText("  \n\t\r\n ");
    EXPECT_FALSE(bar().actionsButton()->isEnabled());
    EXPECT_FALSE(bar().primaryButton()->isEnabled());
    scratchpad->setText("  \n.");
    EXPECT_TRUE(bar().actionsButton()->isEnabled());
    EXPECT_TRUE(bar().primaryButton()->isEnabled());
    // In the scratchpad a plain Return types a line break, so the main action needs Ctrl with it,
    // unlike in the launcher.
    EXPECT_EQ(bar().primaryButton()->keyCap(), "Ctrl+↩");
    EXPECT_EQ(bar().modeButton()->title(), "Quick Insert");
    EXPECT_FALSE(bar().scopeLabel()->isHidden());
    EXPECT_EQ(bar().actions().at(0)->text(), QString::fromUtf8("Save as snippet\u2026"));
    EXPECT_EQ(bar().actions().at(1)->text(), "Paste literally");

    // The literal action changes its wording together with the main button, so the two never
    // promise different things.
    model.setPasteAvailable(false);
    EXPECT_EQ(bar().actions().at(1)->text(), "Copy literally");
    EXPECT_EQ(bar().primaryButton()->title(), "Copy");

    bar().actions().at(0)->trigger();
    bar().actions().at(1)->trigger();
    bar().primaryButton()->click();
    EXPECT_EQ(performed,
        (QList<HUDCommand> {HUDCommand::of(Kind::saveScratchpadAsSnippet),
            HUDCommand::of(Kind::insertScratchpadLiterally), HUDCommand::of(Kind::insertScratchpad)}));
}

TEST_F(HUDViewsTest, PromptFooterLeavesOutTheKeysWithButtons)
{
    // Pasting is available, so the title "Copy" below can come only from the prompt's own
    // insertion mode.
    model.setPasteAvailable(true);
    model.beginPrompt(prompt({field("a", VariableKind::text()), field("b", VariableKind::text()),
                                 field("c", VariableKind::choice({"x", "y"}))},
        InsertionMode::copyOnly));
    // Ctrl+Return and Esc are missing from the hints because the main and Back buttons already
    // show them as key caps. The arrows are listed although the first two fields are text.
    EXPECT_EQ(bar().footer()->hints(), (QList<KeyHint> {{"⇥", "Next field"}, {"↩", "Next"}, {"←→", "Choose"}}));
    EXPECT_EQ(bar().primaryButton()->title(), "Copy");
    EXPECT_EQ(bar().primaryButton()->keyCap(), "Ctrl+↩");
    EXPECT_EQ(bar().modeButton()->title(), "Back");
    EXPECT_EQ(bar().modeButton()->keyCap(), "esc");
    EXPECT_TRUE(bar().closeButton()->isHidden());
    EXPECT_TRUE(bar().actionsButton()->isHidden());
    ASSERT_TRUE(root->promptView());

    // Esc on this button means leaving the prompt, so it sends cancelPrompt and not dismiss.
    bar().modeButton()->click();
    bar().primaryButton()->click();
    EXPECT_EQ(performed, (QList<HUDCommand> {HUDCommand::of(Kind::cancelPrompt), HUDCommand::of(Kind::submitPrompt)}));
}

TEST_F(HUDViewsTest, PromptModeWithoutAPrompt)
{
    // The mode can be set without a prompt object. The view must then do without a prompt view and
    // hints instead of using a null pointer, while the buttons remain.
    model.setMode(HUDMode::prompt);
    EXPECT_FALSE(root->promptView());
    EXPECT_TRUE(bar().footer()->hints().isEmpty());
    EXPECT_FALSE(bar().modeButton()->isHidden());
    EXPECT_FALSE(bar().primaryButton()->isHidden());
    EXPECT_TRUE(bar().primaryButton()->isEnabled());
}

TEST_F(HUDViewsTest, ScratchpadCountPlaceholderAndEdits)
{
    ScratchpadHUDView *view = root->scratchpadView();
    ScratchpadEditor *editor = view->editor();
    EXPECT_EQ(view->countText(), "0 characters");
    EXPECT_EQ(editor->placeholderText(), QString::fromUtf8("Write or paste text here\u2026"));
    EXPECT_EQ(editor->accessibleName(), "Scratchpad");
    EXPECT_EQ(
        editor->accessibleDescription(), "Stage text to paste. Control Return inserts your selection or all text.");
    EXPECT_TRUE(drawsMonospaced(editor->font()));

    // An edit in the widget reaches the controller at once, without waiting for the autosave.
    editor->setPlainText("a");
    EXPECT_EQ(scratchpad->text(), "a");
    EXPECT_EQ(view->countText(), "1 character");
    // Three emoji held together by two zero-width joiners take eight UTF-16 units but are one
    // character to the reader, and the count follows the reader.
    scratchpad->setText(QString::fromUtf8("👩‍👩‍👧"));
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("👩‍👩‍👧"));
    EXPECT_EQ(view->countText(), "1 character");

    // The length is given because the string contains a null character, at which a terminated
    // string would end. The controller drops that character, and the editor has to be brought in
    // line with the cleaned text.
    editor->setPlainText(QString::fromUtf16(u"x\u0000y", 3));
    EXPECT_EQ(scratchpad->text(), "xy");
    EXPECT_EQ(editor->toPlainText(), "xy");
}

TEST_F(HUDViewsTest, ScratchpadSelectionIsSharedWithTheModel)
{
    ScratchpadEditor *editor = root->scratchpadView()->editor();
    scratchpad->setText("hello world");
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // The end is exclusive: 6 to 11 covers the five letters of "world".
    EXPECT_EQ(model.scratchpadSelection(), (TextSelection {6, 11}));
    EXPECT_EQ(scratchpad->selectedOrAllText(model.scratchpadSelection()), "world");

    // The other direction: a range set on the model moves the cursor in the editor.
    model.setScratchpadSelection(TextSelection {0, 5});
    EXPECT_EQ(editor->textCursor().selectedText(), "hello");

    // Text that arrives from elsewhere (a capture, a push) replaces what the editor shows and
    // with it the selection: an insert then takes all of the text, not the stale range.
    scratchpad->append("captured");
    EXPECT_FALSE(editor->textCursor().hasSelection());
    // append puts an empty line between the old text and the new.
    EXPECT_EQ(scratchpad->selectedOrAllText(model.scratchpadSelection()), "hello world\n\ncaptured");
}

TEST_F(HUDViewsTest, EditingTheScratchpadKeepsWhatWasNotTouched)
{
    ScratchpadEditor *editor = root->scratchpadView()->editor();
    // The text document keeps none of CR LF, CR, and its plain text no no-break space or line
    // separator: the edit must still leave them as they were.
    const QString draft = QString::fromUtf8("one\r\ntwo\u00a0three\u2028four\rfive\te\u0301 👩‍💻\r\n");
    // The draft mixes line endings and also holds a combining accent and a joined emoji. Writing
    // the editor's plain text back after an edit would flatten some of these, so an edit has to be
    // applied to the draft as a local change.
    scratchpad->setText(draft);
    auto moveTo = [&](QTextCursor::MoveOperation where) {
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(where);
        editor->setTextCursor(cursor);
    };

    moveTo(QTextCursor::End);
    QTest::keyClicks(editor, "X");
    EXPECT_EQ(scratchpad->text(), draft + "X");
    // A typed line break is a single LF, even in a draft that also uses CR LF.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(scratchpad->text(), draft + "X\n");

    // Joining the first two lines removes the whole CR LF.
    moveTo(QTextCursor::Start);
    // The cursor now stands after "one", in front of a break that is one position in the editor
    // and two characters in the draft.
    moveTo(QTextCursor::EndOfBlock);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(scratchpad->text(), QString::fromUtf8("onetwo\u00a0three\u2028four\rfive\te\u0301 👩‍💻\r\nX\n"));

    // Selections are offsets into the draft, past the CR LF that the editor shows as one break.
    scratchpad->setText(draft);
    QTextCursor cursor = editor->textCursor();
    // The editor finds "two" at 4, but in the draft it starts at 5, after the five characters of
    // "one" and CR LF. The range must be translated between the two in both directions.
    const int twoAt = int(editor->toPlainText().indexOf("two"));
    cursor.setPosition(twoAt);
    cursor.setPosition(twoAt + 3, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    EXPECT_EQ(scratchpad->selectedOrAllText(model.scratchpadSelection()), "two");
    // append returns the range of the new text in the draft, which can be handed straight to the
    // model to select it.
    const auto added = scratchpad->append("added");
    model.setScratchpadSelection(added);
    EXPECT_EQ(editor->textCursor().selectedText(), "added");
    EXPECT_EQ(scratchpad->selectedOrAllText(model.scratchpadSelection()), "added");
}

TEST_F(HUDViewsTest, RecoveryBannerAndRetry)
{
    ScratchpadHUDView *view = root->scratchpadView();
    EXPECT_TRUE(view->recoveryBanner()->isHidden());
    // Uses the container's own connection, so the trigger lands in the database that the
    // scratchpad saves to.
    QSqlQuery query(QSqlDatabase::database(container->connectionName()));
    // The trigger aborts each update of the note's table, which makes the save fail inside the
    // database as a real error would.
    ASSERT_TRUE(
        query.exec("CREATE TRIGGER refuse BEFORE UPDATE ON scratchpad_note BEGIN SELECT RAISE(ABORT, 'x'); END"));
    scratchpad->setText("draft");
    // The edit scheduled an autosave after 500 ms; moving the clock that far runs it, and it
    // fails.
    scheduler.advance(500ms);
    EXPECT_FALSE(view->recoveryBanner()->isHidden());
    EXPECT_EQ(view->retryButton()->text(), "Retry");

    view->copyDraftButton()->click();
    EXPECT_EQ(performed, (QList<HUDCommand> {HUDCommand::of(Kind::copyScratchpadDraft)}));

    // With the trigger gone, the retry can succeed, and that success must clear both the failed
    // state and the banner.
    ASSERT_TRUE(query.exec("DROP TRIGGER refuse"));
    view->retryButton()->click();
    EXPECT_TRUE(view->recoveryBanner()->isHidden());
    EXPECT_FALSE(scratchpad->saveFailed());
}

TEST_F(HUDViewsTest, PresentingTheScratchpadFocusesTheEditorEachTime)
{
    root->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    // In the second round the mode is already scratchpad, so no mode change is signalled. The
    // focus has to follow the presentation itself, or reopening the panel would leave the editor
    // without it.
    for (int i = 0; i < 2; ++i) {
        model.present(HUDMode::scratchpad);
        // The focus may arrive later through the event loop, so the condition is awaited and not
        // checked once.
        EXPECT_EVENTUALLY(root->focusWidget() == root->scratchpadView()->editor());
        // Takes the focus away again, otherwise the second round would pass without anything
        // happening.
        root->launcher()->searchField()->setFocus();
    }
}

} // namespace
