/*
 * Checks the model behind the sheet that saves a scratchpad draft as a snippet: the title it
 * suggests, when it lets a save through, and how it closes. A test makes a draft pending in a
 * WindowRequests, builds the model from that draft and those requests, and passes a callback that
 * stands for the save. Control runs both ways between the two objects: a change of the pending
 * draft makes the model ask to close, and closing the sheet clears the pending draft if it is
 * still the sheet's own. The draft therefore has to be pending before the model is built.
 */
#include "library/SaveScratchpadSheetModel.h"

#include "core/WindowRequests.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each call gives a new id, so two drafts stay distinct even with the same body.
ScratchpadSnippetDraft draft(const QString &body)
{
    return ScratchpadSnippetDraft {QUuid::createUuid(), body};
}

} // namespace

TEST(SaveScratchpadSheetModelTest, TheSheetStartsFromTheDraftAndSavesTheTrimmedTitle)
{
    WindowRequests requests;
    // The first line is empty and the second holds blanks, so the title comes from the third, with
    // the blanks around it removed.
    const ScratchpadSnippetDraft pending = draft(QStringLiteral("\n  \n  First real line  \nmore\n"));
    requests.setPendingScratchpadSnippet(pending);
    QList<std::pair<QString, QString>> saves;
    SaveScratchpadSheetModel sheet(pending, requests, [&](const QString &title, const QString &text) {
        saves.append({title, text});
    });
    EXPECT_EQ(sheet.title(), QStringLiteral("First real line"));
    EXPECT_EQ(sheet.text(), pending.body);

    // Title and text are treated differently on saving: the title loses its outer white space,
    // while the text reaches the callback exactly as typed, line break included.
    sheet.setTitle(QStringLiteral("  Greeting \n"));
    sheet.setText(QStringLiteral("  hello  \n"));
    sheet.save();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].first, QStringLiteral("Greeting"));
    EXPECT_EQ(saves[0].second, QStringLiteral("  hello  \n"));
}

TEST(SaveScratchpadSheetModelTest, SavingNeedsATitleAndUsableText)
{
    struct Row
    {
        const char *name;
        QString title;
        QString text;
        bool canSave;
    };
    // Blank means more than spaces: U+2028, the line separator, does not make a title, and a NUL
    // beside a space does not make a text.
    const QList<Row> rows {
        {"both", QStringLiteral("T"), QStringLiteral("x"), true},
        {"empty title", QString(), QStringLiteral("x"), false},
        {"title of blanks and line breaks", QStringLiteral(" \n\t\u2028"), QStringLiteral("x"), false},
        {"empty text", QStringLiteral("T"), QString(), false},
        {"text of white space", QStringLiteral("T"), QStringLiteral("  \n\r\n "), false},
        {"text of NUL and blanks", QStringLiteral("T"), QString(QChar(u'\0')) + QStringLiteral(" "), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WindowRequests requests;
        const ScratchpadSnippetDraft pending = draft(QStringLiteral("draft"));
        requests.setPendingScratchpadSnippet(pending);
        int saves = 0;
        SaveScratchpadSheetModel sheet(pending, requests, [&](const QString &, const QString &) { ++saves; });
        // The sheet starts from the body "draft" and can be saved, so a row that ends unsavable
        // flips the state once and a savable row never does. With an empty title, for instance,
        // setTitle() emits and setText("x") after it does not.
        QSignalSpy canSave(&sheet, &SaveScratchpadSheetModel::canSaveChanged);
        sheet.setTitle(row.title);
        sheet.setText(row.text);
        EXPECT_EQ(sheet.canSave(), row.canSave);
        EXPECT_EQ(canSave.count(), row.canSave ? 0 : 1);
        // Called even where canSave() is false, since save() itself has to refuse and not rely on
        // a disabled button.
        sheet.save();
        EXPECT_EQ(saves, row.canSave ? 1 : 0);
    }
}

TEST(SaveScratchpadSheetModelTest, ClosingDropsTheSheetsOwnDraftOnly)
{
    WindowRequests requests;
    const ScratchpadSnippetDraft first = draft(QStringLiteral("first"));
    requests.setPendingScratchpadSnippet(first);
    // The callback may be empty here because this sheet is closed and never saved.
    SaveScratchpadSheetModel cancelled(first, requests, {});
    QSignalSpy closeCancelled(&cancelled, &SaveScratchpadSheetModel::closeRequested);
    cancelled.closed();
    EXPECT_EQ(requests.pendingScratchpadSnippet(), std::nullopt) << "a cancelled sheet drops its draft";
    EXPECT_EQ(closeCancelled.count(), 0) << "a closed sheet asks nothing more";

    // closed() has just cleared the draft, so it is made pending again before the next sheet is
    // built on it.
    requests.setPendingScratchpadSnippet(first);
    SaveScratchpadSheetModel older(first, requests, {});
    QSignalSpy closeOlder(&older, &SaveScratchpadSheetModel::closeRequested);
    const ScratchpadSnippetDraft newer = draft(QStringLiteral("newer"));
    requests.setPendingScratchpadSnippet(newer);
    EXPECT_EQ(closeOlder.count(), 1) << "a newer draft replaces the sheet";
    // By now the pending draft belongs to someone else; clearing it here would lose the newer text
    // before its sheet was shown.
    older.closed();
    ASSERT_TRUE(requests.pendingScratchpadSnippet().has_value()) << "the newer draft waits for its own sheet";
    EXPECT_EQ(requests.pendingScratchpadSnippet()->id, newer.id);

    // The callback clears the pending draft itself. The close request comes from that change.
    SaveScratchpadSheetModel current(
        newer, requests, [&](const QString &, const QString &) { requests.setPendingScratchpadSnippet(std::nullopt); });
    QSignalSpy closeCurrent(&current, &SaveScratchpadSheetModel::closeRequested);
    current.save();
    EXPECT_EQ(closeCurrent.count(), 1) << "the save clears the draft, which closes the sheet";
    const ScratchpadSnippetDraft later = draft(QStringLiteral("later"));
    requests.setPendingScratchpadSnippet(later);
    // The sheet's own draft is already saved and gone, so this late closed() must leave the one
    // that arrived afterwards.
    current.closed();
    EXPECT_EQ(requests.pendingScratchpadSnippet()->id, later.id);
}
