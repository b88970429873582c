/*
 * Tests the panel model by itself, with a ranking that counts its calls and a simple check for
 * fields in place of the library's. Setting a query ranks the snippets again and resets the
 * selection, and the selection in turn decides the action title and the spoken text. Setters stay
 * silent when the value does not change, which the signal spies check. Key handling is a decision
 * returned to the caller: the model remembers which key last gave a command, so that repeats of a
 * held key can be told from new presses.
 */
#include "hud/HUDModel.h"
#include "core/KeyCombo.h"
#include "platform/KeyCodes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Kind = HUDCommand::Kind;

// Each summary gets a fresh id, so two with the same title are still different snippets.
SnippetSummary summary(const QString &title, const QString &body = QStringLiteral("text"))
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.body = body;
    return s;
}

// Stands in for the library's ranking: keeps the titles that contain the query, counting calls.
struct FakeRanking
{
    int calls = 0;
    // The returned function keeps a pointer to this object to count calls, so the object must stay
    // where it is and outlive the model that uses the function.
    HUDModel::Ranker ranker()
    {
        return [this](const QString &query, const QList<SnippetSummary> &snippets) {
            ++calls;
            QList<SnippetSummary> out;
            for (const auto &s : snippets) {
                // contains() is true for an empty query, so an empty query keeps the whole list in
                // its order.
                if (s.title.contains(query, Qt::CaseInsensitive))
                    out.append(s);
            }
            return out;
        };
    }
};

// Recognises the one literal placeholder {{name}}, which is all these tests need to tell a plain
// body from one with fields.
HUDModel::FieldLabels bracesProbe()
{
    return [](const QString &body) {
        return body.contains(QLatin1String("{{name}}")) ? QStringList {QStringLiteral("Name")} : QStringList();
    };
}

class HUDModelTest : public ::testing::Test
{
protected:
    // Declared before the model because the model's ranking function points at it.
    FakeRanking ranking;
    HUDModel model {ranking.ranker(), bracesProbe()};

    // Titles are numbered from zero, so after load(3) the query "1" matches just "Snippet 1".
    void load(int count)
    {
        QList<SnippetSummary> list;
        for (int i = 0; i < count; ++i)
            list.append(summary(QStringLiteral("Snippet %1").arg(i)));
        model.setSnippets(list);
        model.refreshResults();
    }
};

TEST_F(HUDModelTest, InitialValues)
{
    EXPECT_EQ(model.mode(), HUDMode::launcher);
    EXPECT_TRUE(model.isPasteAvailable());
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_FALSE(model.scratchpadSelection());
    EXPECT_TRUE(model.results().isEmpty());
    EXPECT_FALSE(model.prompt());
    EXPECT_EQ(model.presentationCount(), 0);
    EXPECT_FALSE(model.commandKey());
}

TEST_F(HUDModelTest, QueryReranksOnlyOnARealChange)
{
    model.setSnippets({summary("Docker run"), summary("Email reply"), summary("Docker stop")});
    QSignalSpy querySpy(&model, &HUDModel::queryChanged);
    QSignalSpy resultsSpy(&model, &HUDModel::resultsChanged);

    model.setQuery("docker");
    EXPECT_EQ(querySpy.count(), 1);
    EXPECT_EQ(ranking.calls, 1);
    ASSERT_EQ(model.results().size(), 2);
    EXPECT_EQ(resultsSpy.count(), 1);

    model.setSelectedIndex(1);
    // The same query again must neither signal nor rank, and the selection stays on the second
    // result; otherwise redundant updates from the search field would throw the user back to the
    // top.
    model.setQuery("docker");
    EXPECT_EQ(querySpy.count(), 1);
    EXPECT_EQ(ranking.calls, 1);
    EXPECT_EQ(model.selectedIndex(), 1);

    // A real change resets the selection even when nothing matches, so index 0 can stand beside an
    // empty result list.
    model.setQuery("dockers");
    EXPECT_EQ(ranking.calls, 2);
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_TRUE(model.results().isEmpty());
}

TEST_F(HUDModelTest, ObservedValuesNotifyOnlyOnChange)
{
    QSignalSpy modeSpy(&model, &HUDModel::modeChanged);
    QSignalSpy pasteSpy(&model, &HUDModel::pasteAvailableChanged);
    QSignalSpy selectionSpy(&model, &HUDModel::scratchpadSelectionChanged);
    // These three values equal the initial ones.
    model.setMode(HUDMode::launcher);
    model.setPasteAvailable(true);
    model.setScratchpadSelection(std::nullopt);
    EXPECT_EQ(modeSpy.count() + pasteSpy.count() + selectionSpy.count(), 0);
    model.setMode(HUDMode::scratchpad);
    model.setPasteAvailable(false);
    model.setScratchpadSelection(TextSelection {1, 3});
    // The selection is compared by value: an equal range in a new object is no change.
    model.setScratchpadSelection(TextSelection {1, 3});
    EXPECT_EQ(modeSpy.count(), 1);
    EXPECT_EQ(pasteSpy.count(), 1);
    EXPECT_EQ(selectionSpy.count(), 1);
}

TEST_F(HUDModelTest, MoveSelectionClampsWithoutWrapping)
{
    // With no results there is no last index to clamp to, and the selection must stay at 0 and not
    // become -1.
    model.moveSelection(1);
    EXPECT_EQ(model.selectedIndex(), 0);

    load(3);
    QSignalSpy spy(&model, &HUDModel::selectedIndexChanged);
    model.moveSelection(-1);
    EXPECT_EQ(model.selectedIndex(), 0);
    // From 0, a step of 5 stops at 2, the last of three. The steps against either end change
    // nothing and so send no signal, which leaves one in total.
    model.moveSelection(5);
    EXPECT_EQ(model.selectedIndex(), 2);
    model.moveSelection(1);
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(HUDModelTest, SelectionOutsideResultsMeansNone)
{
    load(2);
    EXPECT_TRUE(model.selectedSnippet());
    // setSelectedIndex takes an index as it is, without the clamping of moveSelection, so readers
    // have to cope with one outside the results. 2 is one past the end here.
    model.setSelectedIndex(2);
    EXPECT_FALSE(model.selectedSnippet());
    EXPECT_FALSE(model.selectionAnnouncement());
    EXPECT_EQ(model.primaryActionTitle(), "Paste");
    model.setSelectedIndex(-1);
    EXPECT_FALSE(model.selectedSnippet());
}

TEST_F(HUDModelTest, PresentResetsForANewShowing)
{
    load(3);
    model.setQuery("1");
    // The prompt pointer stays null, but the model enters prompt mode, which is the state present
    // has to leave.
    model.beginPrompt(nullptr);
    QSignalSpy promptSpy(&model, &HUDModel::promptChanged);
    QSignalSpy countSpy(&model, &HUDModel::presentationCountChanged);
    const int callsBefore = ranking.calls;

    model.present(HUDMode::scratchpad);
    EXPECT_EQ(model.mode(), HUDMode::scratchpad);
    EXPECT_TRUE(model.query().isEmpty());
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_EQ(model.presentationCount(), 1);
    EXPECT_EQ(promptSpy.count(), 1);
    EXPECT_EQ(countSpy.count(), 1);
    // The query went from "1" to empty, a real change, so the snippets were ranked once more.
    EXPECT_EQ(ranking.calls, callsBefore + 1);

    // An empty query stays empty: no re-ranking, but the count still rises.
    model.present(HUDMode::launcher);
    EXPECT_EQ(ranking.calls, callsBefore + 1);
    EXPECT_EQ(model.presentationCount(), 2);
    // All three come from the ranking done by the first present.
    EXPECT_EQ(model.results().size(), 3);
}

TEST_F(HUDModelTest, PromptBeginAndEnd)
{
    model.endPrompt();
    EXPECT_EQ(model.mode(), HUDMode::launcher);

    model.setMode(HUDMode::scratchpad);
    QSignalSpy promptSpy(&model, &HUDModel::promptChanged);
    model.beginPrompt(nullptr);
    EXPECT_EQ(model.mode(), HUDMode::prompt);
    EXPECT_EQ(model.modeBeforePrompt(), HUDMode::scratchpad);
    // The mode is already prompt here. Storing it as the mode to return to would leave the panel
    // stuck in prompt mode, so the stored scratchpad must survive.
    model.beginPrompt(nullptr);
    EXPECT_EQ(model.modeBeforePrompt(), HUDMode::scratchpad);
    // Each begin signals, even though both prompts are null and compare equal.
    EXPECT_EQ(promptSpy.count(), 2);
}

TEST_F(HUDModelTest, PrimaryActionTitle)
{
    model.setSnippets({summary("Plain"), summary("Greeting", "Hello {{name}}")});
    model.refreshResults();
    EXPECT_EQ(model.primaryActionTitle(), "Paste");
    model.setSelectedIndex(1);
    EXPECT_EQ(model.primaryActionTitle(), QString::fromUtf8("Fill in\u2026"));
    // Fields to fill come before the choice between paste and copy, so this title does not depend
    // on whether pasting is available.
    model.setPasteAvailable(false);
    EXPECT_EQ(model.primaryActionTitle(), QString::fromUtf8("Fill in\u2026"));
    model.setSelectedIndex(0);
    EXPECT_EQ(model.primaryActionTitle(), "Copy");
    model.setMode(HUDMode::scratchpad);
    EXPECT_EQ(model.primaryActionTitle(), "Copy");
    model.setPasteAvailable(true);
    EXPECT_EQ(model.primaryActionTitle(), "Paste");
}

TEST_F(HUDModelTest, SelectionAnnouncement)
{
    QList<SnippetSummary> list;
    // Index 1 has no title and must be read as "Untitled". Index 3 contains %2, which a chain of
    // QString::arg calls would take for a placeholder and overwrite with a number.
    for (int i = 0; i < 14; ++i)
        list.append(summary(i == 1 ? QString() : i == 3 ? QStringLiteral("100%2 sure") : QStringLiteral("Docker run")));
    model.setSnippets(list);
    model.refreshResults();
    // The index counts from zero and the spoken position from one: index 2 is read as 3 of 14.
    model.setSelectedIndex(2);
    EXPECT_EQ(model.selectionAnnouncement(), QStringLiteral("Docker run, 3 of 14"));
    model.setSelectedIndex(1);
    EXPECT_EQ(model.selectionAnnouncement(), QStringLiteral("Untitled, 2 of 14"));
    model.setSelectedIndex(3);
    EXPECT_EQ(model.selectionAnnouncement(), QStringLiteral("100%2 sure, 4 of 14"));
}

TEST_F(HUDModelTest, HoldingDownKeepsMovingAndStopsAtTheEnd)
{
    load(3);
    // One press and three repeats give the same command each time, and the index goes 1, 2, 2, 2.
    // The clamp in moveSelection ends the movement, not the key handling.
    for (bool repeat : {false, true, true, true}) {
        const auto d = model.command(KeyCodes::down, 0, repeat);
        ASSERT_EQ(d.kind, KeyDisposition::Kind::command);
        EXPECT_EQ(d.command, HUDCommand::moveSelection(1));
        model.moveSelection(d.command.value);
    }
    EXPECT_EQ(model.selectedIndex(), 2);
    // The key is still remembered after the last repeat, so it goes on counting as the one that
    // acted.
    EXPECT_EQ(model.commandKey(), quint16(KeyCodes::down));
}

TEST_F(HUDModelTest, HoldingReturnInsertsOnce)
{
    load(1);
    EXPECT_EQ(
        model.command(KeyCodes::returnKey, 0, false), KeyDisposition::perform(HUDCommand::of(Kind::insertSelected)));
    // Swallowed means neither performed again nor handed to the focused control, so a held Return
    // cannot insert twice or type line breaks.
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, true), KeyDisposition::swallow());
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, true), KeyDisposition::swallow());
    // Ctrl+1 repeats are swallowed too.
    EXPECT_EQ(model.command(KeyCodes::digit1, KeyCombo::commandFlag, false),
        KeyDisposition::perform(HUDCommand::insertResult(0)));
    EXPECT_EQ(model.command(KeyCodes::digit1, KeyCombo::commandFlag, true), KeyDisposition::swallow());
}

TEST_F(HUDModelTest, HeldCommandKeyIsNotTypedIntoTheNextControl)
{
    // Return in the launcher performs, then the mode changes under the held key: the repeats find
    // no command in the new mode and are swallowed because they belong to the key that acted.
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, false).kind, KeyDisposition::Kind::command);
    // In this mode a plain Return is text for the editor, which is why the repeats need the memory
    // of the key that acted.
    model.setMode(HUDMode::scratchpad);
    EXPECT_EQ(model.command(KeyCodes::returnKey, 0, true), KeyDisposition::swallow());
    // Another held key with no command of its own passes.
    EXPECT_EQ(model.command(KeyCodes::a, 0, true), KeyDisposition::pass());
}

TEST_F(HUDModelTest, TypingWithKeyRepeatPasses)
{
    // The first press gives no command, so no key is remembered and the repeats pass as ordinary
    // typing.
    EXPECT_EQ(model.command(KeyCodes::a, 0, false), KeyDisposition::pass());
    EXPECT_FALSE(model.commandKey());
    EXPECT_EQ(model.command(KeyCodes::a, 0, true), KeyDisposition::pass());
    EXPECT_EQ(model.command(KeyCodes::a, 0, true), KeyDisposition::pass());
}

} // namespace
