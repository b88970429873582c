/*
 * Checks that the prompt view and its VariablePrompt stay in step both ways: typing and clicking
 * change the prompt, and changes made on the prompt show in the controls. Controls are fetched by
 * field name and cast to the widget class their kind should produce. Only the focus test shows its
 * view on screen; the others work on widgets that were never shown.
 */
#include "widgets/ChoiceField.h"
#include "widgets/VariablePrompt.h"
#include "widgets/VariablePromptView.h"
#include "tests/support/Eventually.h"
#include "tests/widgets/PromptFixtures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace PromptFixtures;

TEST(VariablePromptViewTest, Instruction)
{
    // The singular is used for 1 alone, so 0 takes "values" as well. The flag selects "copy" over
    // "paste".
    EXPECT_EQ(VariablePromptView::instructionText(1, false), "Fill in 1 value, then press Ctrl+↩ to paste.");
    EXPECT_EQ(VariablePromptView::instructionText(3, false), "Fill in 3 values, then press Ctrl+↩ to paste.");
    EXPECT_EQ(VariablePromptView::instructionText(0, true), "Fill in 0 values, then press Ctrl+↩ to copy.");
}

TEST(VariablePromptViewTest, ControlsByKind)
{
    // Three options are the most that still give segments and four the fewest that give a pop-up,
    // so b and c sit on either side of the limit. The template text names only a: the controls
    // come from the field list.
    auto p = std::make_shared<VariablePrompt>("T", "{{a}}",
        QList<TemplateVariable> {field("a", VariableKind::text("x")),
            field("b", VariableKind::choice({"R&D", "QA", "Ops"})),
            field("c", VariableKind::choice({"1", "2", "3", "4"})), field("d", VariableKind::multiline())},
        InsertionMode::paste, std::nullopt);
    VariablePromptView view(p, false);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(view.control("a")));
    auto *segmented = qobject_cast<ChoiceField *>(view.control("b"));
    ASSERT_TRUE(segmented);
    EXPECT_TRUE(segmented->isSegmented());
    // An option's "&" is shown, not taken as a mnemonic.
    EXPECT_EQ(segmented->segments().at(0)->text(), "R&&D");
    // The first option is the starting value, and its segment must show that before any click.
    EXPECT_TRUE(segmented->segments().at(0)->isChecked());
    auto *popup = qobject_cast<ChoiceField *>(view.control("c"));
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isSegmented());
    EXPECT_EQ(popup->comboBox()->count(), 4);
    EXPECT_TRUE(view.control("d")->inherits("QPlainTextEdit"));

    // Clicking a segment chooses it and moves the prompt's focus there.
    QTest::mouseClick(segmented->segments().at(2), Qt::LeftButton);
    EXPECT_EQ(p->value("b"), "Ops");
    EXPECT_EQ(p->focusedName(), QString("b"));
    EXPECT_TRUE(segmented->isFieldFocused());
    // Cycling from the key table shows at once.
    p->cycleChoice(1);
    // "Ops" was the last of three, so one step forward wraps to the first segment.
    EXPECT_TRUE(segmented->segments().at(0)->isChecked());
}

TEST(VariablePromptViewTest, AMultilineValueKeepsWhatWasTyped)
{
    auto p = std::make_shared<VariablePrompt>("T", "{{notes:multiline}}",
        QList<TemplateVariable> {field("notes", VariableKind::multiline())}, InsertionMode::paste, std::nullopt);
    VariablePromptView view(p, false);
    auto *editor = qobject_cast<QPlainTextEdit *>(view.control("notes"));
    ASSERT_TRUE(editor);
    // QPlainTextEdit::toPlainText() turns no-break spaces into ordinary ones, so a value read that
    // way would fail the check below. The Return must come through as "\n", not as the paragraph
    // separator the document uses inside.
    QTest::keyClicks(editor, QString::fromUtf8("10\u00a0km"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "ok");
    EXPECT_EQ(p->value("notes"), QString::fromUtf8("10\u00a0km\nok"));
}

TEST(VariablePromptViewTest, FocusFollowsThePrompt)
{
    auto p = std::make_shared<VariablePrompt>("T", "{{a}} {{b}} {{c}}",
        QList<TemplateVariable> {field("a", VariableKind::text()), field("b", VariableKind::choice({"p", "q"})),
            field("c", VariableKind::text())},
        InsertionMode::paste, std::nullopt);
    VariablePromptView view(p, false);
    view.resize(720, 380);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The first focus may arrive after the window is exposed, hence the wait; the later moves are
    // expected to take effect at once.
    ASSERT_EVENTUALLY(view.focusWidget() == view.control("a"));

    p->moveFocus(1);
    EXPECT_EQ(view.focusWidget(), view.control("b"));
    // A choice field needs two checks: the keyboard focus on the widget and the ring that it draws
    // for itself.
    EXPECT_TRUE(qobject_cast<ChoiceField *>(view.control("b"))->isFieldFocused());
    p->moveFocus(1);
    EXPECT_EQ(view.focusWidget(), view.control("c"));
    EXPECT_FALSE(qobject_cast<ChoiceField *>(view.control("b"))->isFieldFocused());

    // The user clicks into the first field: the prompt's focus follows.
    view.control("a")->setFocus(Qt::MouseFocusReason);
    // The name must change without a call on the prompt: the view reports focus that a control
    // gained by itself.
    EXPECT_EQ(p->focusedName(), QString("a"));

    // Tab on the field that already has the focus still puts the keyboard there again.
    view.control("c")->setFocus();
    p->setFocusedName(QString("a"));
    EXPECT_EQ(view.focusWidget(), view.control("a"));
}

TEST(VariablePromptViewTest, PreviewFollowsEveryValueAsPlainText)
{
    auto p = std::make_shared<VariablePrompt>("T", "Hi {{name}}, {{clipboard}}",
        QList<TemplateVariable> {field("name", VariableKind::text())}, InsertionMode::paste, std::nullopt);
    // The flag passed here decides the wording: the instruction says "copy" although the prompt
    // was built with the paste mode.
    VariablePromptView view(p, true);
    EXPECT_EQ(view.instruction(), "Fill in 1 value, then press Ctrl+↩ to copy.");
    // A field without a value keeps its placeholder in the preview, and {{clipboard}}, which is no
    // field of this prompt, stays as written throughout.
    EXPECT_EQ(view.previewText(), "Hi {{name}}, {{clipboard}}");
    auto *line = qobject_cast<QLineEdit *>(view.control("name"));
    // Typed markup must come back character for character in both the value and the preview, with
    // the tags still visible.
    QTest::keyClicks(line, "<b>Ada</b>");
    EXPECT_EQ(p->value("name"), "<b>Ada</b>");
    EXPECT_EQ(view.previewText(), "Hi <b>Ada</b>, {{clipboard}}");
}

} // namespace
