/*
 * Drives the editor and the three sheets of the library as a user would, with key presses, clicks
 * and menu actions, and checks what arrives in the snippet, the signal or the save handler. Views
 * that need focus or a parent sit in a Host window, which has to be active before keys are sent.
 * Sheets are made to delete themselves on closing, and a QPointer turning null shows that they
 * closed. Clipboard access and saving are passed in as callbacks, so that the tests can count the
 * calls.
 */
#include "LibraryStoreFixture.h"

#include "core/WindowRequests.h"
#include "library/SaveScratchpadSnippetSheet.h"
#include "library/SnippetEditorModel.h"
#include "library/SnippetEditorView.h"
#include "library/TemplateFieldSheet.h"
#include "library/TemplateTestSheet.h"
#include "tests/core/SampleSnippets.h"
#include "widgets/ScratchpadEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The text has to match exactly, down to the single "…" character in "Test template…". Null when
// no entry has it.
QAction *menuAction(QToolButton *button, const QString &text)
{
    for (QAction *action : button->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A window that hosts a view as the library window would, shown and active.
struct Host
{
    QWidget window;
    explicit Host(QWidget *content = nullptr)
    {
        window.resize(700, 600);
        // The content moves in before the window is shown, so that it appears together with it. A
        // child added to a visible window stays hidden until it is shown itself. The window also
        // takes over its deletion.
        if (content)
            content->setParent(&window);
        window.show();
        window.activateWindow();
        // Keyboard focus follows the active window, so setFocus() and the focus changes the tests
        // rely on need this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

class LibraryViewsTest : public LibraryStoreFixture
{
};

TEST_F(LibraryViewsTest, TheEditorsControlsWriteIntoTheSnippet)
{
    SnippetFolder *work = folder(QStringLiteral("R&D"), 1);
    Snippet *s = snippet(QStringLiteral("Old"), 0, nullptr, {QStringLiteral("a")}, QStringLiteral("Body"));
    s->setUseCount(1);
    saved();
    int reads = 0;
    // The reader hands its result to done. It is counted to show at the end that none of the steps
    // below asked for it.
    auto *editor = new SnippetEditorView(s, library(), [&](auto done) {
        ++reads;
        done(std::nullopt);
    });
    Host host(editor);
    editor->resize(host.window.size());

    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("Old"));
    EXPECT_EQ(editor->footerUseText(), QStringLiteral("Used 1 time"));
    EXPECT_EQ(editor->footerSourceText(), QString());

    // The clock moves before the typing, so an updatedAt equal to this time can only come from the
    // edit and not from the snippet's creation.
    const QDateTime at = later();
    editor->titleField()->setFocus();
    editor->titleField()->selectAll();
    QTest::keyClicks(editor->titleField(), QStringLiteral("New"));
    EXPECT_EQ(s->title(), QStringLiteral("New"));
    EXPECT_EQ(s->updatedAt(), at);

    // Tags: typed, then committed by leaving the field and by Return.
    EXPECT_FALSE(editor->tagsField()->isVisible());
    editor->detailsButton()->click();
    EXPECT_TRUE(editor->tagsField()->isVisible());
    editor->tagsField()->setFocus();
    QTest::keyClicks(editor->tagsField(), QStringLiteral(", b"));
    // The field already reads "a, b", but the snippet keeps its old tags until the field is left.
    EXPECT_EQ(s->tags(), QStringList {QStringLiteral("a")});
    editor->bodyEditor()->setFocus();
    EXPECT_EQ(s->tags(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    editor->tagsField()->setFocus();
    QTest::keyClicks(editor->tagsField(), QStringLiteral(",c"));
    QTest::keyClick(editor->tagsField(), Qt::Key_Return);
    EXPECT_EQ(s->tags().size(), 3);
    // The field held "a, b,c" when Return was pressed. Committing also rewrites it in the tidy
    // form.
    EXPECT_EQ(editor->tagsField()->text(), QStringLiteral("a, b, c"));

    // The body: typing, and a built-in placeholder at the caret the user put.
    editor->bodyEditor()->setFocus();
    QTextCursor cursor = editor->bodyEditor()->textCursor();
    // Between "Bo" and "dy", which is where the placeholder has to land.
    cursor.setPosition(2);
    editor->bodyEditor()->setTextCursor(cursor);
    menuAction(editor->templateButton(), QStringLiteral("Caret position"))->trigger();
    EXPECT_EQ(s->body(), QStringLiteral("Bo{{cursor}}dy"));
    EXPECT_EQ(editor->bodyEditor()->text(), s->body());

    // The folder picker lists "No folder", a divider, then the folders as named.
    QComboBox *picker = editor->folderPicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(2), QStringLiteral("R&D"));
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex(), so the
    // test emits it directly. The emission does not move the index; that it reads 2 afterwards is
    // the editor following the snippet.
    picker->activated(2);
    EXPECT_EQ(s->folder(), work);
    EXPECT_EQ(picker->currentIndex(), 2);
    picker->activated(0);
    EXPECT_EQ(s->folder(), nullptr);
    work->setName(QStringLiteral("Research"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->itemText(2) == QStringLiteral("Research"); }))
        << "a name typed in the sidebar shows before it is saved";

    // The font and the template test's enabling follow the snippet.
    menuAction(editor->textStyleButton(), QStringLiteral("Proportional"))->trigger();
    EXPECT_FALSE(s->isMonospaced());
    EXPECT_EQ(editor->textStyleButton()->toolTip(), QStringLiteral("Text style: proportional"));
    QAction *test = menuAction(editor->templateButton(), QStringLiteral("Test template…"));
    EXPECT_TRUE(test->isEnabled());
    // Set on the snippet and not typed, to show that the action follows the model. A body of
    // blanks alone counts as nothing to test.
    s->setBody(QStringLiteral(" \n "));
    EXPECT_FALSE(test->isEnabled());
    EXPECT_EQ(reads, 0);
    // Markup in an application's name has to come out as plain characters.
    s->setSourceAppName(QStringLiteral("<b>Mail</b>"));
    EXPECT_EQ(editor->footerSourceText(), QStringLiteral("From <b>Mail</b>"));
}

// The editor going away commits its tags, and writes nothing into a snippet deleted meanwhile.
TEST_F(LibraryViewsTest, TheEditorCommitsItsTagsWhenItGoesButNotIntoADeletedSnippet)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "kept");
        Snippet *s = snippet(QStringLiteral("t"));
        saved();
        auto *editor = new SnippetEditorView(s, library(), {});
        // Leaves the text pending in the model, as typing in the field would: nothing has
        // committed it yet.
        editor->model()->setTagsText(QStringLiteral("typed"));
        if (deleted) {
            context().remove(s);
            saved();
        }
        delete editor;
        // The snippet was created without tags, so an empty list means that the deleted one was
        // left alone. The object is still read after its removal was saved, so the context has to
        // keep it alive.
        EXPECT_EQ(s->tags(), deleted ? QStringList() : QStringList {QStringLiteral("typed")});
        saved();
    }
    // Hidden with its window (closed, or the detail column replaced): committed as well.
    Snippet *s = snippet(QStringLiteral("shown"));
    saved();
    auto *editor = new SnippetEditorView(s, library(), {});
    Host host(editor);
    editor->model()->setTagsText(QStringLiteral("on close"));
    // The editor still exists after this, so the commit comes from being hidden and not from the
    // destructor.
    host.window.close();
    EXPECT_EQ(s->tags(), QStringList {QStringLiteral("on close")});
}

TEST_F(LibraryViewsTest, TheFieldSheetInsertsThePlaceholderItShows)
{
    Host host;
    auto *sheet = new TemplateFieldSheet(&host.window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy inserted(sheet->model(), &TemplateFieldSheetModel::inserted);
    // Turns null when the sheet is deleted, which WA_DeleteOnClose ties to its closing.
    QPointer<TemplateFieldSheet> alive(sheet);
    sheet->open();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(sheet->insertButton()->isEnabled());
    EXPECT_FALSE(sheet->defaultField()->isVisible());
    EXPECT_FALSE(sheet->choicesField()->isVisible());

    // A name with a space gives no placeholder, so the insert button stays off and Return must
    // neither insert nor close.
    QTest::keyClicks(sheet->nameField(), QStringLiteral("project name"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(alive) << "Return without a placeholder inserts nothing";
    EXPECT_EQ(inserted.count(), 0);

    sheet->nameField()->clear();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("size"));
    // Index 2 is the kind with choices, which brings up the choices field. Each line there becomes
    // one choice, so "S\nM" under the name size gives {{size|S|M}}.
    sheet->kindPicker()->activated(2);
    EXPECT_TRUE(sheet->choicesField()->isVisible());
    sheet->choicesField()->setPlainText(QStringLiteral("S\nM"));
    EXPECT_EQ(sheet->preview()->text(), QStringLiteral("{{size|S|M}}"));
    ASSERT_TRUE(sheet->insertButton()->isEnabled());
    sheet->insertButton()->click();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][0].toString(), QStringLiteral("{{size|S|M}}"));
    // The deletion waits for the event loop, so the pointer is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
}

TEST_F(LibraryViewsTest, TheEditorsFieldSheetPutsItsFieldIntoTheBody)
{
    Snippet *s = snippet(QStringLiteral("t"), 0, nullptr, {}, QStringLiteral("Hi "));
    auto *editor = new SnippetEditorView(s, library(), {});
    Host host(editor);
    menuAction(editor->templateButton(), QStringLiteral("Add fill-in field…"))->trigger();
    // The menu action opened the sheet inside the editor's window, so it is found by its type
    // among the window's descendants.
    auto *sheet = host.window.findChild<TemplateFieldSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    QTest::keyClicks(sheet->nameField(), QStringLiteral("name"));
    sheet->insertButton()->click();
    // No caret was set in this test, and the field goes to the end of the body.
    EXPECT_EQ(s->body(), QStringLiteral("Hi {{name}}"));
}

TEST_F(LibraryViewsTest, TheTestSheetReadsTheClipboardOnlyWhenAsked)
{
    Host host;
    int reads = 0;
    const QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC);
    auto *sheet = new TemplateTestSheet(
        TemplateTestRun::make(QStringLiteral("{{size|S|M}} {{clipboard}}{{cursor}}!"), now, QTimeZone::utc()),
        [&](auto done) {
            ++reads;
            done(QStringLiteral("copied"));
        },
        &host.window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TemplateTestSheet> alive(sheet);
    sheet->open();
    EXPECT_FALSE(sheet->noFieldsNote()->isVisible());
    // The first choice, S, is preselected. Then follow the space, nothing for the clipboard that
    // has not been loaded, nothing for the caret mark, and the "!".
    EXPECT_EQ(sheet->output()->toPlainText(), QStringLiteral("S !"));
    EXPECT_TRUE(sheet->caretNote()->isVisible());
    EXPECT_EQ(sheet->clipboardCaption()->text(), QStringLiteral("Clipboard text stays hidden until you load it."));
    EXPECT_EQ(reads, 0);

    sheet->loadClipboardButton()->click();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(sheet->output()->toPlainText(), QStringLiteral("S copied!"));
    EXPECT_EQ(sheet->clipboardCaption()->text(), QStringLiteral("Using a copy of the clipboard text."));

    auto *choice = qobject_cast<QComboBox *>(sheet->input(QStringLiteral("size")));
    ASSERT_TRUE(choice);
    // Both calls are needed: the first changes the index without emitting activated, the second
    // tells the sheet as a user's choice would.
    choice->setCurrentIndex(1);
    choice->activated(1);
    EXPECT_EQ(sheet->output()->toPlainText(), QStringLiteral("M copied!"));

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
}

TEST_F(LibraryViewsTest, TheTestSheetOfAPlainBodyShowsTheBodyAndNoClipboard)
{
    Host host;
    // On the stack and therefore without WA_DeleteOnClose. Declared after the host, it is
    // destroyed first, so the parent window does not delete it a second time.
    TemplateTestSheet sheet(
        TemplateTestRun::make(QStringLiteral("plain"), QDateTime::currentDateTimeUtc(), QTimeZone::utc()), {},
        &host.window);
    sheet.open();
    EXPECT_TRUE(sheet.noFieldsNote()->isVisible());
    // A body without {{clipboard}} gets no button at all, not a hidden one, so the accessor
    // returns null.
    EXPECT_EQ(sheet.loadClipboardButton(), nullptr);
    EXPECT_EQ(sheet.output()->toPlainText(), QStringLiteral("plain"));
    EXPECT_FALSE(sheet.caretNote()->isVisible());
}

TEST_F(LibraryViewsTest, TheSaveSheetSavesClosesAndDropsOnlyItsOwnDraft)
{
    Host host;
    WindowRequests requests;
    // The title is suggested from the first line that is not blank, trimmed, which gives "Hello
    // there". The text itself keeps its blank line and spaces.
    const ScratchpadSnippetDraft first {QUuid::createUuid(), QStringLiteral("\n  Hello there  \nsecond")};
    requests.setPendingScratchpadSnippet(first);
    QList<std::pair<QString, QString>> saves;
    const auto onSave = [&](const QString &title, const QString &text) {
        saves.append({title, text});
        // The sheet watches the pending draft and closes once its own is gone, so a handler has to
        // clear the request.
        requests.setPendingScratchpadSnippet(std::nullopt);
    };

    auto *sheet = new SaveScratchpadSnippetSheet(first, requests, onSave, &host.window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SaveScratchpadSnippetSheet> alive(sheet);
    sheet->open();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Hello there"));
    EXPECT_EQ(sheet->textEditor()->text(), first.body);
    sheet->titleField()->selectAll();
    QTest::keyClicks(sheet->titleField(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Typed behind the three blanks, so the field reads "   Hi ". The handler gets it trimmed, as
    // "Hi".
    QTest::keyClicks(sheet->titleField(), QStringLiteral("Hi "));
    ASSERT_TRUE(sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].first, QStringLiteral("Hi"));
    EXPECT_EQ(saves[0].second, first.body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); })) << "the saved draft closes its sheet";

    // Escape drops the sheet's own draft.
    requests.setPendingScratchpadSnippet(first);
    sheet = new SaveScratchpadSnippetSheet(first, requests, onSave, &host.window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    alive = sheet;
    sheet->open();
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    EXPECT_EQ(requests.pendingScratchpadSnippet(), std::nullopt);

    // A newer draft closes the older sheet, and survives it.
    EXPECT_EQ(SaveScratchpadSnippetSheet::present(requests, onSave, &host.window), nullptr) << "no draft, no sheet";
    requests.setPendingScratchpadSnippet(first);
    sheet = SaveScratchpadSnippetSheet::present(requests, onSave, &host.window);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->model()->draftId(), first.id);
    EXPECT_TRUE(sheet->isVisible());
    alive = sheet;
    const ScratchpadSnippetDraft newer {QUuid::createUuid(), QStringLiteral("newer")};
    // The pending draft changes its id under the open sheet. The sheet closes without saving, and
    // because it drops a draft only if the id is its own, the newer one stays pending.
    requests.setPendingScratchpadSnippet(newer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    ASSERT_TRUE(requests.pendingScratchpadSnippet().has_value());
    EXPECT_EQ(requests.pendingScratchpadSnippet()->id, newer.id);
    // Still the one save from the start: neither Escape nor being replaced saves anything.
    EXPECT_EQ(saves.size(), 1);
}
