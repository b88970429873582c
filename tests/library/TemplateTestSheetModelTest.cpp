#include "library/TemplateTestSheetModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QDateTime fixedNow(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);

// A clipboard whose text the test sets; it counts the reads.
struct FakeClipboard
{
    std::optional<QString> text;
    int reads = 0;
    ClipboardReader reader()
    {
        return [this](std::function<void(std::optional<QString>)> done) {
            ++reads;
            done(text);
        };
    }
};

TemplateTestSheetModel sheetFor(const QString &body, FakeClipboard &clipboard)
{
    return TemplateTestSheetModel(TemplateTestRun::make(body, fixedNow, QTimeZone::utc()), clipboard.reader());
}

} // namespace

TEST(TemplateTestSheetModelTest, WhatTheSheetShowsForEachTemplate)
{
    struct Row
    {
        const char *name;
        QString body;
        QStringList fields;
        bool clipboardButton;
        QString output;
        bool caretNote;
    };
    const QList<Row> rows {
        {"no placeholders", QStringLiteral("Plain text"), {}, false, QStringLiteral("Plain text"), false},
        {"clipboard only, not loaded", QStringLiteral("{{clipboard}}"), {}, true, QStringLiteral("Empty output"),
            false},
        {"empty body", QString(), {}, false, QStringLiteral("Empty output"), false},
        {"field twice with other defaults", QStringLiteral("{{x=one}} and {{x=two}}"), {QStringLiteral("x")}, false,
            QStringLiteral("one and one"), false},
        {"choice starts at its first option", QStringLiteral("{{size|S|M}}!"), {QStringLiteral("size")}, false,
            QStringLiteral("S!"), false},
        {"refused clipboard stays literal", QStringLiteral("{{clipboard=x}}"), {}, false,
            QStringLiteral("{{clipboard=x}}"), false},
        {"cursor in the middle", QStringLiteral("a{{cursor}}b"), {}, false, QStringLiteral("ab"), true},
        {"cursor at the end", QStringLiteral("ab{{cursor}}"), {}, false, QStringLiteral("ab"), false},
        {"fixed date and time", QStringLiteral("{{date}} {{datetime}}"), {}, false,
            QStringLiteral("2026-03-05 2026-03-05T14:07:09Z"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FakeClipboard clipboard {QStringLiteral("copied")};
        TemplateTestSheetModel sheet = sheetFor(row.body, clipboard);
        QStringList fields;
        for (const TemplateVariable &variable : sheet.variables())
            fields.append(variable.name);
        EXPECT_EQ(fields, row.fields);
        EXPECT_EQ(sheet.usesClipboard(), row.clipboardButton);
        EXPECT_EQ(sheet.outputText(), row.output);
        EXPECT_EQ(sheet.showsCaretNote(), row.caretNote);
        EXPECT_EQ(clipboard.reads, 0) << "the clipboard is read only on request";
    }
}

TEST(TemplateTestSheetModelTest, AnInputChangesEveryPlaceOfItsField)
{
    FakeClipboard clipboard;
    TemplateTestSheetModel sheet = sheetFor(QStringLiteral("{{size|S|M}}/{{size}} {{name=Sam}}"), clipboard);
    ASSERT_EQ(sheet.variables().size(), 2);
    const TemplateVariable size = sheet.variables()[0];
    const TemplateVariable name = sheet.variables()[1];
    EXPECT_EQ(sheet.value(size), QStringLiteral("S"));
    QSignalSpy changed(&sheet, &TemplateTestSheetModel::changed);
    sheet.setValue(size, QStringLiteral("M"));
    EXPECT_EQ(sheet.outputText(), QStringLiteral("M/M Sam"));
    sheet.setValue(name, QString());
    EXPECT_EQ(sheet.value(name), QString());
    EXPECT_EQ(sheet.outputText(), QStringLiteral("M/M ")) << "a cleared field is empty, not its default";
    EXPECT_EQ(changed.count(), 2);
}

TEST(TemplateTestSheetModelTest, TheClipboardIsLoadedOnlyOnRequestAndAgainOnEachOne)
{
    FakeClipboard clipboard {QStringLiteral("pasted")};
    TemplateTestSheetModel sheet = sheetFor(QStringLiteral("Review:\n{{clipboard}}"), clipboard);
    EXPECT_EQ(sheet.clipboardCaption(), QStringLiteral("Clipboard text stays hidden until you load it."));
    EXPECT_EQ(sheet.outputText(), QStringLiteral("Review:\n"));
    EXPECT_EQ(clipboard.reads, 0);

    sheet.loadClipboard();
    EXPECT_EQ(clipboard.reads, 1);
    EXPECT_EQ(sheet.clipboardCaption(), QStringLiteral("Using a copy of the clipboard text."));
    EXPECT_EQ(sheet.outputText(), QStringLiteral("Review:\npasted"));

    clipboard.text = std::nullopt;
    sheet.loadClipboard();
    EXPECT_EQ(clipboard.reads, 2);
    EXPECT_EQ(sheet.clipboardCaption(), QStringLiteral("There is no plain text on the clipboard."));
    EXPECT_EQ(sheet.outputText(), QStringLiteral("Review:\n"));

    clipboard.text = QString();
    sheet.loadClipboard();
    EXPECT_EQ(sheet.clipboardCaption(), QStringLiteral("Using a copy of the clipboard text."));
}

// A read that answers late is outdated by a newer press.
TEST(TemplateTestSheetModelTest, ALateClipboardAnswerIsOutdatedByANewerLoad)
{
    QList<std::function<void(std::optional<QString>)>> answers;
    TemplateTestSheetModel sheet(TemplateTestRun::make(QStringLiteral("{{clipboard}}"), fixedNow, QTimeZone::utc()),
        [&](std::function<void(std::optional<QString>)> done) { answers.append(std::move(done)); });
    sheet.loadClipboard();
    sheet.loadClipboard();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_FALSE(sheet.hasLoadedClipboard());
    answers[1](QStringLiteral("new"));
    answers[0](QStringLiteral("old"));
    EXPECT_EQ(sheet.outputText(), QStringLiteral("new"));
}
