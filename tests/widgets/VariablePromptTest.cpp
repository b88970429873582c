/*
 * Pins down the rules of the fill-in prompt without any widget: starting values, the focused
 * field, stepping through choices and when advancing means submitting. Many tests use the
 * fixture's fields a, b and c, so wrapping shows between c and a. The focus request count is
 * checked beside the focused name because a request can be made while the name stays the same.
 */
#include "widgets/VariablePrompt.h"
#include "tests/widgets/PromptFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace PromptFixtures;

TEST(VariablePromptTest, InitialValuesAndFocus)
{
    const auto p = prompt(abc());
    // A choice starts at its first option, here "p"; a multiline field without a default starts
    // empty.
    const QHash<QString, QString> expected {{"a", "x"}, {"b", "p"}, {"c", ""}};
    EXPECT_EQ(p->values(), expected);
    EXPECT_EQ(p->focusedName(), QString("a"));
    // The starting focus on the first field is not counted as a request.
    EXPECT_EQ(p->focusRequestCount(), 0);
}

TEST(VariablePromptTest, MoveFocusWrapsAndAlwaysRequestsFocus)
{
    const auto p = prompt(abc());
    p->setFocusedName(QString("c"));
    p->moveFocus(1);
    EXPECT_EQ(p->focusedName(), QString("a"));
    EXPECT_EQ(p->focusRequestCount(), 1);
    p->moveFocus(-1);
    EXPECT_EQ(p->focusedName(), QString("c"));
    EXPECT_EQ(p->focusRequestCount(), 2);

    // With one field the move wraps onto itself: the request count rises, yet the name does not
    // change and so no signal is sent.
    const auto single = prompt({field("only", VariableKind::text())});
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
    // No focus at all and a name that is no field behave alike: advancing submits, a step forward
    // lands on the first field and a step back on the last.
    for (const std::optional<QString> &start : {std::optional<QString>(), std::optional<QString>("nope")}) {
        p->setFocusedName(start);
        EXPECT_TRUE(p->advance());
        // Set again before each step, so that no check depends on where the one before left the
        // focus.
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
    // Starting at the last option makes the first step wrap, r to p, and the step back wrap the
    // other way, p to r.
    p->setValue("b", "r");
    QSignalSpy valuesSpy(p.get(), &VariablePrompt::valuesChanged);
    p->cycleChoice(1);
    EXPECT_EQ(p->value("b"), "p");
    p->cycleChoice(-1);
    EXPECT_EQ(p->value("b"), "r");
    EXPECT_EQ(valuesSpy.count(), 2);
    EXPECT_EQ(p->focusedName(), QString("b"));
    EXPECT_EQ(p->focusRequestCount(), 0);

    // A value that is none of the options.
    p->setValue("b", "zzz");
    // An unknown value has no position to step from, so forward gives the first option and
    // backward the last.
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

    // Without options the value is empty, and cycling must cope with a list that has nothing to
    // pick.
    VariableKind empty = VariableKind::choice({});
    const auto none = prompt({field("e", empty)});
    EXPECT_EQ(none->value("e"), "");
    none->cycleChoice(1);
    EXPECT_EQ(none->value("e"), "");
}

TEST(VariablePromptTest, AdvanceMovesOnThenSubmits)
{
    const auto p = prompt(abc());
    // False means that the focus moved on to the next field; true, as on c below, means that there
    // is none left and the caller should submit.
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
    // A second field adds the two "next" hints, a choice adds the arrows, and copyOnly turns
    // "Paste" into "Copy".
    EXPECT_EQ(
        prompt({field("a", VariableKind::text()), field("b", VariableKind::choice({"p"}))}, InsertionMode::copyOnly)
            ->shortcutHints(),
        (Hints {{"⇥", "Next field"}, {"↩", "Next"}, {"←→", "Choose"}, {"Ctrl+↩", "Copy"}, {"esc", "Back"}}));
    // Two choice fields still give five hints: the arrows are listed once, not per field.
    EXPECT_EQ(prompt({field("b", VariableKind::choice({"p"})), field("d", VariableKind::choice({"q"}))})
                  ->shortcutHints()
                  .size(),
        5);
}

TEST(VariablePromptTest, RepeatedNamesShareTheFirstValue)
{
    // Values are keyed by name, so two fields called a share one entry, and the first default
    // wins.
    const auto p = prompt({field("a", VariableKind::text("first")), field("a", VariableKind::text("second"))});
    EXPECT_EQ(p->values().size(), 1);
    EXPECT_EQ(p->value("a"), "first");
}

TEST(VariablePromptTest, NoFields)
{
    const auto p = prompt({});
    EXPECT_FALSE(p->focusedName());
    // Neither call may fail or request focus when there is no field to act on.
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
    p->setValues(p->values());
    EXPECT_EQ(spy.count(), 0);
    // Unlike setValues(), setValue() notifies even when the value is the one already held: "x" is
    // a's default.
    p->setValue("a", "x");
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
