/*
 * Exercises the form that asks for a template's field values, first alone and then inside the
 * panel model. Values are kept by field name, and the focus is a name plus a counter of focus
 * requests, so a request can be seen even when the name stays the same. The prompt does not submit
 * by itself: advance() returns true when there is no further field to go to. In the same way the
 * model's command() only names the action for a key, and the tests carry it out on the prompt.
 */
#include "hud/HUDModel.h"
#include "hud/VariablePrompt.h"
#include "platform/KeyCodes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TemplateVariable field(const QString &name, VariableKind kind)
{
    return {name, TemplateVariable::labelForName(name), std::move(kind)};
}

// a: text with default x; b: choice p, q, r; c: multiline, empty default.
QList<TemplateVariable> abc()
{
    return {field("a", VariableKind::text("x")), field("b", VariableKind::choice({"p", "q", "r"})),
        field("c", VariableKind::multiline())};
}

// The body stays "{{a}}" whatever fields are passed, so the form follows the list given here and
// not the body.
std::shared_ptr<VariablePrompt> prompt(QList<TemplateVariable> fields, InsertionMode mode = InsertionMode::paste)
{
    return std::make_shared<VariablePrompt>("Title", "{{a}}", std::move(fields), mode, std::nullopt);
}

TEST(VariablePromptTest, InitialValuesAndFocus)
{
    const auto p = prompt(abc());
    // Text starts with its default, a choice with its first option and the multiline field empty.
    // The first field has the focus from the start, without that counting as a request.
    const QHash<QString, QString> expected {{"a", "x"}, {"b", "p"}, {"c", ""}};
    EXPECT_EQ(p->values(), expected);
    EXPECT_EQ(p->focusedName(), QString("a"));
    EXPECT_EQ(p->focusRequestCount(), 0);
}

TEST(VariablePromptTest, MoveFocusWrapsAndAlwaysRequestsFocus)
{
    const auto p = prompt(abc());
    // Setting the name directly does not raise the counter: after this and one move it stands at
    // 1.
    p->setFocusedName(QString("c"));
    p->moveFocus(1);
    EXPECT_EQ(p->focusedName(), QString("a"));
    EXPECT_EQ(p->focusRequestCount(), 1);
    p->moveFocus(-1);
    EXPECT_EQ(p->focusedName(), QString("c"));
    EXPECT_EQ(p->focusRequestCount(), 2);

    const auto single = prompt({field("only", VariableKind::text())});
    // With one field a move ends where it began, so no change is signalled. The counter still
    // rises, and it is the one sign that focus was asked for.
    QSignalSpy focusSpy(single.get(), &VariablePrompt::focusedNameChanged);
    single->moveFocus(1);
    EXPECT_EQ(single->focusedName(), QString("only"));
    EXPECT_EQ(single->focusRequestCount(), 1);
    EXPECT_EQ(focusSpy.count(), 0);
    EXPECT_TRUE(single->advance());
}

TEST(VariablePromptTest, MoveFocusFromNoFocus)
{
    const auto p = prompt(abc());
    // No focus and a name that matches no field behave alike: advance() reports that the form is
    // done, a step forward enters at the first field and a step back at the last. The start is set
    // again before each call because the moves change it.
    for (const std::optional<QString> &start : {std::optional<QString>(), std::optional<QString>("nope")}) {
        p->setFocusedName(start);
        EXPECT_TRUE(p->advance());
        p->setFocusedName(start);
        p->moveFocus(1);
        EXPECT_EQ(p->focusedName(), QString("a"));
        p->setFocusedName(start);
        p->moveFocus(-1);
        EXPECT_EQ(p->focusedName(), QString("c"));
    }
}

TEST(VariablePromptTest, CycleChoiceWrapsWithoutMovingFocus)
{
    const auto p = prompt(abc());
    p->setFocusedName(QString("b"));
    p->setValue("b", "r");
    // Created after setValue(), so it counts the two cycling steps alone.
    QSignalSpy valuesSpy(p.get(), &VariablePrompt::valuesChanged);
    // r is the last option: +1 wraps to p, and -1 from p wraps back to r.
    p->cycleChoice(1);
    EXPECT_EQ(p->value("b"), "p");
    p->cycleChoice(-1);
    EXPECT_EQ(p->value("b"), "r");
    EXPECT_EQ(valuesSpy.count(), 2);
    EXPECT_EQ(p->focusedName(), QString("b"));
    EXPECT_EQ(p->focusRequestCount(), 0);

    // A value that is none of the options.
    p->setValue("b", "zzz");
    // An unknown value has no position in the list, so a step forward enters at the first option
    // and a step back at the last.
    p->cycleChoice(1);
    EXPECT_EQ(p->value("b"), "p");
    p->setValue("b", "zzz");
    p->cycleChoice(-1);
    EXPECT_EQ(p->value("b"), "r");

    // A text field: nothing.
    p->setFocusedName(QString("a"));
    p->cycleChoice(1);
    EXPECT_EQ(p->value("a"), "x");
}

TEST(VariablePromptTest, ChoiceEdgeCases)
{
    const auto single = prompt({field("one", VariableKind::choice({"only"}))});
    single->cycleChoice(1);
    EXPECT_EQ(single->value("one"), "only");

    // Without options there is no first one to start from, and a wrap computed modulo the option
    // count would divide by zero. The value just stays empty.
    VariableKind empty = VariableKind::choice({});
    const auto none = prompt({field("e", empty)});
    EXPECT_EQ(none->value("e"), "");
    none->cycleChoice(1);
    EXPECT_EQ(none->value("e"), "");
}

TEST(VariablePromptTest, AdvanceMovesOnThenSubmits)
{
    const auto p = prompt(abc());
    // False means the focus moved on to another field. On the last field the answer is true and
    // both focus and counter stay as they are: unlike moveFocus(), this does not wrap.
    EXPECT_FALSE(p->advance());
    EXPECT_EQ(p->focusedName(), QString("b"));
    EXPECT_EQ(p->focusRequestCount(), 1);
    p->setFocusedName(QString("c"));
    EXPECT_TRUE(p->advance());
    EXPECT_EQ(p->focusedName(), QString("c"));
    EXPECT_EQ(p->focusRequestCount(), 1);
}

TEST(VariablePromptTest, ShortcutHints)
{
    using Hints = QList<KeyHint>;
    EXPECT_EQ(
        prompt({field("a", VariableKind::text())})->shortcutHints(), (Hints {{"Ctrl+↩", "Paste"}, {"esc", "Back"}}));
    // A second field and a choice bring in the three hints for moving and choosing, while copyOnly
    // turns the Ctrl+↩ hint from "Paste" into "Copy".
    EXPECT_EQ(
        prompt({field("a", VariableKind::text()), field("b", VariableKind::choice({"p"}))}, InsertionMode::copyOnly)
            ->shortcutHints(),
        (Hints {{"⇥", "Next field"}, {"↩", "Next"}, {"←→", "Choose"}, {"Ctrl+↩", "Copy"}, {"esc", "Back"}}));
    // Two choices still give five hints: the arrows are listed once, not once per field.
    EXPECT_EQ(prompt({field("b", VariableKind::choice({"p"})), field("d", VariableKind::choice({"q"}))})
                  ->shortcutHints()
                  .size(),
        5);
}

TEST(VariablePromptTest, RepeatedNamesShareTheFirstValue)
{
    // Both fields share the key "a", so one value remains, and the later default does not
    // overwrite the earlier one.
    const auto p = prompt({field("a", VariableKind::text("first")), field("a", VariableKind::text("second"))});
    EXPECT_EQ(p->values().size(), 1);
    EXPECT_EQ(p->value("a"), "first");
}

TEST(VariablePromptTest, NoFields)
{
    const auto p = prompt({});
    EXPECT_FALSE(p->focusedName());
    // Unlike a form with one field, an empty one has nothing to focus, so the move is not counted
    // as a request.
    p->moveFocus(1);
    p->cycleChoice(1);
    EXPECT_FALSE(p->focusedName());
    EXPECT_EQ(p->focusRequestCount(), 0);
    EXPECT_TRUE(p->advance());
    EXPECT_EQ(p->shortcutHints(), (QList<KeyHint> {{"Ctrl+↩", "Paste"}, {"esc", "Back"}}));
}

TEST(VariablePromptTest, WholeValuesNotifyOnlyOnChange)
{
    const auto p = prompt(abc());
    QSignalSpy spy(p.get(), &VariablePrompt::valuesChanged);
    // Writing back an equal set is silent, whereas setValue() below signals even though "a"
    // already holds "x".
    p->setValues(p->values());
    EXPECT_EQ(spy.count(), 0);
    p->setValue("a", "x");
    EXPECT_EQ(spy.count(), 1);
}

// The panel model with a prompt: the key table reads the focused field's kind.
TEST(HUDModelPromptTest, KeysFollowTheFocusedFieldKind)
{
    HUDModel model;
    const auto p = prompt(abc(), InsertionMode::paste);
    model.beginPrompt(p);
    EXPECT_EQ(model.focusedFieldKind(), FocusedFieldKind::text);
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false).command.kind, HUDCommand::Kind::promptAdvance);
    // In a text field Left is left to the editor, which needs it to move the caret.
    EXPECT_EQ(model.command(KeyCodes::left, 0, false), KeyDisposition::pass());

    p->setFocusedName(QString("b"));
    EXPECT_EQ(model.command(KeyCodes::left, 0, false), KeyDisposition::perform(HUDCommand::promptCycleChoice(-1)));
    // The last argument marks a repeat from a held key: a held arrow keeps cycling, while a held
    // Return is swallowed below.
    EXPECT_EQ(model.command(KeyCodes::left, 0, true), KeyDisposition::perform(HUDCommand::promptCycleChoice(-1)));

    // Return on a single-line field moves the focus to the multiline one: the held Return's
    // repeats are swallowed and type no line breaks there.
    p->setFocusedName(QString("b"));
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false).command.kind, HUDCommand::Kind::promptAdvance);
    // command() has not moved anything yet, so the step from b to c happens here.
    EXPECT_FALSE(p->advance());
    EXPECT_EQ(model.focusedFieldKind(), FocusedFieldKind::multiline);
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, true), KeyDisposition::swallow());
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false), KeyDisposition::pass());

    // A focus name without a field gives no kind at all, not a default one.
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
    // The model is already in prompt mode here. If this call stored the current mode again,
    // endPrompt() would return to prompt instead of scratchpad.
    model.beginPrompt(second);
    EXPECT_EQ(model.prompt(), second);
    EXPECT_EQ(model.mode(), HUDMode::prompt);
    EXPECT_EQ(modeSpy.count(), 1);

    model.endPrompt();
    EXPECT_FALSE(model.prompt());
    EXPECT_EQ(model.mode(), HUDMode::scratchpad);
    // Two begins and one end make three prompt changes, but the mode changed only on entering and
    // on leaving.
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
    // The prompt itself still says paste. The model's answer combines that with whether pasting is
    // possible, so the title changes without a new prompt.
    model.setPasteAvailable(false);
    EXPECT_TRUE(model.promptCopiesOutput());
    EXPECT_EQ(model.primaryActionTitle(), "Copy");

    // Presenting another mode drops the prompt too, with no endPrompt() needed.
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
    // The title depends on the selected snippet's body: one with fields has to be filled in before
    // it can be pasted.
    EXPECT_EQ(model.primaryActionTitle(), QString::fromUtf8("Fill in\u2026"));
    // {{clipboard}} is not a field to fill in, so a single label remains, made from customer_name.
    EXPECT_EQ(model.fieldLabels(withFields.body), QStringList {"Customer Name"});
}

} // namespace
