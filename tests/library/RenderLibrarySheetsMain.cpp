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
#include "kit/TestRun.h"
#include "library/SaveScratchpadSnippetSheet.h"
#include "library/SnippetEditorModel.h"
#include "library/SnippetEditorView.h"
#include "library/TemplateFieldSheet.h"
#include "library/TemplateTestSheet.h"
#include "resources/AppTranslation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolButton>

#include <cstdio>

namespace {

// The palettes of the panel's pictures, so that the windows are seen beside it.
QPalette palette(bool dark)
{
    const QColor text = dark ? QColor(0xee, 0xee, 0xf0) : QColor(0x1d, 0x1d, 0x1f);
    QColor faint = text;
    faint.setAlpha(110);
    QColor disabled = text;
    disabled.setAlpha(90);
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x24, 0x24, 0x27) : QColor(0xf6, 0xf6, 0xf7));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, dark ? QColor(0x1a, 0x1a, 0x1c) : QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::AlternateBase, dark ? QColor(0x2c, 0x2c, 0x30) : QColor(0xef, 0xef, 0xf1));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, faint);
    p.setColor(QPalette::Button, dark ? QColor(0x36, 0x36, 0x3a) : QColor(0xfb, 0xfb, 0xfc));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, dark ? QColor(0x30, 0x30, 0x34) : QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Mid, dark ? QColor(0x50, 0x50, 0x56) : QColor(0xc8, 0xc8, 0xcc));
    if (dark) {
        p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4e));
        p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    }
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Button, dark ? QColor(0x2e, 0x2e, 0x32) : QColor(0xee, 0xee, 0xf0));
    return p;
}

bool save(QWidget *widget, const QString &path)
{
    widget->show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    const QPixmap pixmap = widget->grab();
    const bool ok = pixmap.save(path, "PNG");
    std::fprintf(stderr, "%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), pixmap.width(), pixmap.height());
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    TestRun::markAsTestRun();
    QApplication app(argc, argv);
    if (!AppTranslation::install(app)) {
        std::fputs("the English translation could not be loaded\n", stderr);
        return 1;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    const QString out = args.value(1, QStringLiteral("docs/screenshots"));
    const QString scale = args.value(2, QStringLiteral("1"));
    QDir().mkpath(out);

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
    snippet->setUseCount(38);
    (void)context.save();

    const ClipboardReader clipboard
        = [](auto done) { done(QStringLiteral("Order #A-1042 — tracking 1Z999AA10123456784")); };
    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(palette(dark));
        const QString suffix
            = QStringLiteral("-%1@%2x.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), scale);
        auto file = [&](const QString &name) { return out + QLatin1Char('/') + name + suffix; };

        QWidget window;
        window.setWindowTitle(QStringLiteral("Library"));
        window.resize(560, 640);
        auto *editor = new SnippetEditorView(snippet, library, clipboard, &window);
        editor->resize(window.size());
        editor->setShowingDetails(true);
        ok &= save(&window, file("library-editor"));

        auto *field = new TemplateFieldSheet(&window);
        field->nameField()->setText(QStringLiteral("meeting"));
        field->model()->setName(QStringLiteral("meeting"));
        field->kindPicker()->setCurrentIndex(2);
        field->model()->setKind(TemplateFieldDraft::Kind::Choice);
        field->choicesField()->setPlainText(QStringLiteral("planning session\ncheck-in\nretro"));
        ok &= save(field, file("library-field-sheet"));
        delete field;

        auto *test = new TemplateTestSheet(editor->model()->makeTestRun(), clipboard, &window);
        test->model()->setValue(test->model()->variables().first(), QStringLiteral("Ada"));
        if (auto *line = qobject_cast<QLineEdit *>(test->input(QStringLiteral("customer_name"))))
            line->setText(QStringLiteral("Ada"));
        ok &= save(test, file("library-test-sheet"));
        delete test;

        const QString clipBody = QStringLiteral("Review the following change for correctness, edge cases, and naming. "
                                                "List findings by severity.\n\n{{clipboard}}{{cursor}}");
        auto *clipTest = new TemplateTestSheet(
            TemplateTestRun::make(clipBody, QDateTime::currentDateTime(), QTimeZone::systemTimeZone()), clipboard,
            &window);
        clipTest->loadClipboardButton()->click();
        ok &= save(clipTest, file("library-test-sheet-clipboard"));
        delete clipTest;

        WindowRequests requests;
        const ScratchpadSnippetDraft draft {QUuid::createUuid(),
            QStringLiteral("\nRelease checklist\n\n- [x] Tag v0.1.0\n- [ ] Publish notes\n- [ ] Tell the team\n")};
        requests.setPendingScratchpadSnippet(draft);
        auto *sheet = new SaveScratchpadSnippetSheet(
            draft, requests, [](const QString &, const QString &) {}, &window);
        ok &= save(sheet, file("library-save-sheet"));
        delete sheet;
    }
    return ok ? 0 : 1;
}
