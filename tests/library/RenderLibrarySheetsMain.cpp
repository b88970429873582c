// Renders the snippet editor (with Details open) and each sheet of the library window to PNG
// files, so that the look can be checked by eye at every scale and in light and dark palettes.
// Run it through scripts/render-library-sheets, which sets the scale and the X session.

#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/WindowRequests.h"
#include "library/SaveScratchpadSnippetSheet.h"
#include "library/SnippetEditorModel.h"
#include "library/SnippetEditorView.h"
#include "library/TemplateFieldSheet.h"
#include "library/TemplateTestSheet.h"
#include "tests/support/RenderPalettes.h"
#include "tests/support/RenderSession.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

int main(int argc, char **argv)
{
    RenderSession::begin();
    QApplication app(argc, argv);
    const auto output = RenderSession::setUp(app);
    if (!output)
        return 1;

    // Opened once, outside the palette loop: both passes draw the same snippet, so a change
    // written to it in the light pass would show in the dark pictures too.
    auto container = QuorvelleStore::makeContainer(true);
    if (!container) {
        std::fprintf(stderr, "cannot open a store\n");
        return 1;
    }
    ModelContext &context = (*container)->mainContext();
    SnippetLibrary library(context);
    SnippetFolder *support = context.insert(SnippetFolder::create(QStringLiteral("Support"), 1, false));
    context.insert(SnippetFolder::create(QStringLiteral("R&D"), 2, false));
    Snippet *snippet = context.insert(Snippet::create(QStringLiteral("Customer reply — shipping delay"),
        QStringLiteral("/ship"),
        QStringLiteral("Hi {{customer_name}},\n\nThanks for your patience. Order {{order_number}} left our warehouse "
                       "today and should reach you within {{days|2|3|5}} business days.\n\n{{tone|Warm regards|Best|"
                       "Thanks}},\nSam"),
        {QStringLiteral("support"), QStringLiteral("email")}, false, 0, support, QStringLiteral("Mail")));
    // Gives the editor's footer a plural count to draw, "Used 38 times".
    snippet->setUseCount(38);
    (void)context.save();

    // Answers inside the call with a fixed text, so the pictures do not depend on the desktop's
    // clipboard and a sheet that asks for it has its answer before the next line runs.
    const ClipboardReader clipboard
        = [](auto done) { done(QStringLiteral("Order #A-1042 — tracking 1Z999AA10123456784")); };
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? RenderPalettes::darkPalette() : RenderPalettes::lightPalette());
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto file = [&](const QString &name) { return output->file(name, theme); };

        // A new parent for each palette, built after the palette is set. It owns the editor and
        // the sheets made below, and deletes at the end of the pass what has not been deleted by
        // then.
        QWidget window;
        window.setWindowTitle(QStringLiteral("Library"));
        window.resize(560, 640);
        auto *editor = new SnippetEditorView(snippet, library, clipboard, &window);
        // The window has no layout, so the editor would not take its size by itself.
        editor->resize(window.size());
        editor->setShowingDetails(true);
        ok &= RenderSession::showAndSave(&window, file("library-editor"));

        auto *field = new TemplateFieldSheet(&window);
        // The input and the model are both set here. QLineEdit::setText() emits textChanged but
        // not textEdited, and setCurrentIndex() does not emit activated, so code that listens for
        // the user's own edits would miss these calls.
        field->nameField()->setText(QStringLiteral("meeting"));
        field->model()->setName(QStringLiteral("meeting"));
        // The index has to name the same kind as the model call below; if the picker's entries are
        // reordered, change both together.
        field->kindPicker()->setCurrentIndex(2);
        field->model()->setKind(TemplateFieldDraft::Kind::Choice);
        // One choice to a line, three in all.
        field->choicesField()->setPlainText(QStringLiteral("planning session\ncheck-in\nretro"));
        ok &= RenderSession::showAndSave(field, file("library-field-sheet"));
        // Deleted here and not left to the parent, so that this sheet is gone before the next one
        // is drawn.
        delete field;

        // The run comes from the editor's model, so the sheet shows the variables of the snippet's
        // body.
        auto *test = new TemplateTestSheet(editor->model()->makeTestRun(), clipboard, &window);
        // The model is addressed by position and the input below by name. Both have to mean
        // customer_name, the first variable in the body, or the value shown and the value used
        // would differ.
        test->model()->setValue(test->model()->variables().first(), QStringLiteral("Ada"));
        if (auto *line = qobject_cast<QLineEdit *>(test->input(QStringLiteral("customer_name"))))
            line->setText(QStringLiteral("Ada"));
        ok &= RenderSession::showAndSave(test, file("library-test-sheet"));
        delete test;

        const QString clipBody = QStringLiteral("Review the following change for correctness, edge cases, and naming. "
                                                "List findings by severity.\n\n{{clipboard}}{{cursor}}");
        // Built straight from a text, with no snippet behind it. The real time and zone do no harm
        // to the picture, as this body has no date in it.
        auto *clipTest = new TemplateTestSheet(
            TemplateTestRun::make(clipBody, QDateTime::currentDateTime(), QTimeZone::systemTimeZone()), clipboard,
            &window);
        // click() emits its signal before it returns and the reader above answers in the same
        // call, so the loaded text can be in the picture that follows.
        clipTest->loadClipboardButton()->click();
        ok &= RenderSession::showAndSave(clipTest, file("library-test-sheet-clipboard"));
        delete clipTest;

        // Declared after the window and so destroyed before it. A sheet left for the window to
        // delete would outlive the requests it refers to, which is why the sheet is deleted
        // explicitly below.
        WindowRequests requests;
        // The body opens with an empty line, so a title taken from the draft has to come from the
        // first line with text, "Release checklist".
        const ScratchpadSnippetDraft draft {QUuid::createUuid(),
            QStringLiteral("\nRelease checklist\n\n- [x] Tag v0.1.0\n- [ ] Publish notes\n- [ ] Tell the team\n")};
        // Made pending before the sheet exists, because a sheet asks to close when the pending
        // draft becomes a different one.
        requests.setPendingScratchpadSnippet(draft);
        auto *sheet = new SaveScratchpadSnippetSheet(
            draft, requests, [](const QString &, const QString &) {}, &window);
        ok &= RenderSession::showAndSave(sheet, file("library-save-sheet"));
        delete sheet;
    }
    return ok ? 0 : 1;
}
