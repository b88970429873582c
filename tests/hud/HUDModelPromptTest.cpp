/*
 * Joins the panel model to a real prompt object and checks what each takes from the other. The
 * prompt's focused field decides how the model answers a key, and the prompt's insertion mode
 * decides whether the main action pastes or copies. Beginning a prompt switches the mode and
 * remembers the previous one, which ending the prompt restores. The last test builds the model
 * with its default ranking and field detection.
 */
#include "hud/HUDModel.h"
#include "platform/KeyCodes.h"
#include "widgets/VariablePrompt.h"
#include "tests/widgets/PromptFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace PromptFixtures;

// The panel model with a prompt: the key table reads the focused field's kind.
TEST(HUDModelPromptTest, KeysFollowTheFocusedFieldKind)
{
    HUDModel model;
    const auto p = prompt(abc(), InsertionMode::paste);
    model.beginPrompt(p);
    EXPECT_EQ(model.focusedFieldKind(), FocusedFieldKind::text);
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false).command.kind, HUDCommand::Kind::promptAdvance);
    EXPECT_EQ(model.command(KeyCodes::left, 0, false), KeyDisposition::pass());

    // Field b is a choice, so Left now changes the chosen value where in a text field it moved the
    // cursor.
    p->setFocusedName(QString("b"));
    EXPECT_EQ(model.command(KeyCodes::left, 0, false), KeyDisposition::perform(HUDCommand::promptCycleChoice(-1)));
    // Unlike Return, a held arrow key goes on giving commands.
    EXPECT_EQ(model.command(KeyCodes::left, 0, true), KeyDisposition::perform(HUDCommand::promptCycleChoice(-1)));

    // Return on a single-line field moves the focus to the multiline one: the held Return's
    // repeats are swallowed and type no line breaks there.
    p->setFocusedName(QString("b"));
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false).command.kind, HUDCommand::Kind::promptAdvance);
    // command() only decides; advancing the prompt is left to whoever performs the command, here
    // the test. The result is false because there was another field to move to.
    EXPECT_FALSE(p->advance());
    EXPECT_EQ(model.focusedFieldKind(), FocusedFieldKind::multiline);
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, true), KeyDisposition::swallow());
    // A fresh press is not a repeat, so it passes and types a line break in the multiline field.
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false), KeyDisposition::pass());

    // A focus name that matches no field gives no kind.
    p->setFocusedName(QString("zzz"));
    EXPECT_FALSE(model.focusedFieldKind());
}

TEST(HUDModelPromptTest, EndingAPromptReturnsToTheModeBeforeTheFirst)
{
    HUDModel model;
    model.setMode(HUDMode::scratchpad);
    QSignalSpy promptSpy(&model, &HUDModel::promptChanged);
    QSignalSpy modeSpy(&model, &HUDModel::modeChanged);
    const auto first = prompt(abc());
    const auto second = prompt(abc());
    model.beginPrompt(first);
    model.beginPrompt(second);
    EXPECT_EQ(model.prompt(), second);
    EXPECT_EQ(model.mode(), HUDMode::prompt);
    // The mode was already prompt when the second one began, so it changed once and scratchpad
    // stayed the mode to return to.
    EXPECT_EQ(modeSpy.count(), 1);

    model.endPrompt();
    EXPECT_FALSE(model.prompt());
    EXPECT_EQ(model.mode(), HUDMode::scratchpad);
    // Two begins and one end.
    EXPECT_EQ(promptSpy.count(), 3);
    EXPECT_EQ(modeSpy.count(), 2);

    // Without a prompt there is nothing to end: the mode stays.
    model.setMode(HUDMode::launcher);
    model.endPrompt();
    EXPECT_EQ(model.mode(), HUDMode::launcher);
    EXPECT_EQ(promptSpy.count(), 3);
}

TEST(HUDModelPromptTest, CopiesOutputAndTitles)
{
    HUDModel model;
    model.beginPrompt(prompt(abc(), InsertionMode::copyOnly));
    EXPECT_TRUE(model.promptCopiesOutput());
    EXPECT_EQ(model.primaryActionTitle(), "Copy");
    model.beginPrompt(prompt(abc(), InsertionMode::paste));
    EXPECT_FALSE(model.promptCopiesOutput());
    EXPECT_EQ(model.primaryActionTitle(), "Paste");
    // A prompt that asks to paste falls back to copying when pasting is unavailable.
    model.setPasteAvailable(false);
    EXPECT_TRUE(model.promptCopiesOutput());
    EXPECT_EQ(model.primaryActionTitle(), "Copy");

    // A new showing drops a prompt still in progress, whatever mode it opens in.
    model.present(HUDMode::scratchpad);
    EXPECT_FALSE(model.prompt());
    EXPECT_EQ(model.mode(), HUDMode::scratchpad);
}

TEST(HUDModelPromptTest, DefaultModelUsesTheLibrarysSearchAndTemplates)
{
    HUDModel model;
    SnippetSummary withFields;
    withFields.id = QUuid::createUuid();
    withFields.title = "Greeting";
    withFields.body = "Hi {{customer_name}}, {{clipboard}}";
    SnippetSummary plain = withFields;
    plain.id = QUuid::createUuid();
    plain.title = "Docker run";
    plain.body = "docker run -it";
    model.setSnippets({withFields, plain});
    model.setQuery("docker");
    ASSERT_EQ(model.results().size(), 1);
    EXPECT_EQ(model.primaryActionTitle(), "Paste");
    model.setQuery("greeting");
    ASSERT_EQ(model.results().size(), 1);
    // The body has two placeholders but only customer_name is asked for; clipboard gets no label.
    // One field to fill is enough to change the title.
    EXPECT_EQ(model.primaryActionTitle(), QString::fromUtf8("Fill in\u2026"));
    EXPECT_EQ(model.fieldLabels(withFields.body), QStringList {"Customer Name"});
}

} // namespace
