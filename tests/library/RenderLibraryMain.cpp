// Draws the library window in its main states (a folder with one snippet selected in the editor,
// with its details open, a search without a match, an empty library, a tag scope) to PNG, so its look can be checked by
// eye at every scale and in light and dark palettes. Run it through scripts/render-library.
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "library/LibraryWindowView.h"
#include "library/SnippetEditorView.h"
#include "tests/support/RenderPalettes.h"
#include "tests/support/RenderSession.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// The shared palettes with a stronger placeholder, as these pictures were first drawn.
QPalette palette(bool dark)
{
    // RenderPalettes gives the base colours; this function changes the placeholder role alone.
    QPalette p = dark ? RenderPalettes::darkPalette() : RenderPalettes::lightPalette();
    // The placeholder reuses the palette's own text colour at alpha 120 of 255, a little under
    // half opaque, so it reads as fainter text on both the light and the dark background.
    QColor placeholder = p.color(QPalette::Text);
    placeholder.setAlpha(120);
    p.setColor(QPalette::PlaceholderText, placeholder);
    return p;
}

// Adds the sample rows and saves them. It does not check what the library already holds, so a
// second call on the same library would insert the rows again. main() calls it after the picture
// of the empty library is taken.
void fill(SnippetLibrary &library)
{
    ModelContext &context = library.context();
    SnippetFolder *captured = context.insert(QuorvelleStore::makeInboxFolder());
    Q_UNUSED(captured);
    // main() finds this folder by its place in the window's folder list, index 1, and not by its
    // title. Another folder sorted before it would shift the pictures to the wrong one.
    SnippetFolder *support = context.insert(SnippetFolder::create(QStringLiteral("Support replies"), 1, false));
    SnippetFolder *devops = context.insert(SnippetFolder::create(QStringLiteral("DevOps"), 2, false));
    context.insert(SnippetFolder::create(QStringLiteral("R&D"), 3, false));
    struct Row
    {
        const char *title;
        const char *trigger;
        QStringList tags;
        const char *body;
        SnippetFolder *folder;
    };
    // The rows bring in cases the window has to draw well: a missing trigger, no tags, no folder,
    // a body that opens with blank lines, and a title that looks like markup. Folders are inserted
    // first because the rows hold pointers to them.
    const Row rows[] = {
        {"Customer reply — shipping delay", "/ship", {"email", "support"},
            "Hi {{customer_name}},\n\nThanks for your patience. Order {{order_number}} left our warehouse today.",
            support},
        {"Refund confirmed", "/refund", {"support"}, "Your refund of {{amount}} is on its way.", support},
        {"Bug report template", "/bug", {"support"}, "Steps to reproduce:\n1. \n2. \n\nExpected:\nActual:", support},
        {"Escalate to engineering", "", {"support"}, "\n\n  Escalating ticket {{ticket}} to the on-call engineer.",
            support},
        {"Docker: run an interactive container", "/drun", {"docker"}, "docker run --rm -it {{image=ubuntu:24.04}}",
            devops},
        {"git: undo the last commit, keep changes", "/gundo", {"git"}, "git reset --soft HEAD~1", devops},
        {"Meeting link", "", {}, "https://meet.example.org/quorvelle-weekly", nullptr},
        {"<b>x</b>", "", {}, "Markup in a title stays text.", nullptr},
    };
    // One counter runs through all the rows, so indexes do not restart in a folder: the support
    // rows get 0 to 3, the DevOps rows 4 and 5, the unfiled rows 6 and 7.
    qint64 index = 0;
    for (const Row &row : rows) {
        // The literals hold characters outside ASCII, such as the dash in the first title, so they
        // are read as UTF-8.
        context.insert(Snippet::create(QString::fromUtf8(row.title), QString::fromUtf8(row.trigger),
            QString::fromUtf8(row.body), row.tags, true, index++, row.folder));
    }
    (void)library.save();
}

} // namespace

int main(int argc, char **argv)
{
    RenderSession::begin();
    QApplication app(argc, argv);
    const auto output = RenderSession::setUp(app);
    if (!output)
        return 1;

    // Results are joined with &=, which still evaluates its right side after a failure. One
    // picture that cannot be saved does not stop the later ones, but the exit code becomes 1.
    bool ok = true;
    for (const bool dark : {false, true}) {
        // The palette is set before the window is built, so its widgets start out with the right
        // colours.
        QApplication::setPalette(palette(dark));
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto file = [&](const QString &name) { return output->file(QStringLiteral("library-") + name, theme); };

        {
            // Each palette makes its container anew, since the first picture needs an empty
            // library and fill() adds to whatever is there.
            auto container = QuorvelleStore::makeContainer(true);
            if (!container)
                return 1;
            // The window and its editor factory refer to this library, which in turn works on the
            // container's context. Declared in this order, they are destroyed in reverse: window,
            // library, container.
            SnippetLibrary library((*container)->mainContext());
            // The detail column holds the editor the application shows; no clipboard to load here.
            LibraryWindowView window(library, nullptr, nullptr, nullptr,
                [&library](Snippet *snippet, const QList<SnippetFolder *> &) -> QWidget * {
                    // The clipboard reader answers at once with no text, so nothing from the
                    // desktop gets into a picture.
                    return new SnippetEditorView(snippet, library, [](auto done) { done(std::nullopt); });
                });
            window.resize(1080, 640);
            ok &= RenderSession::showAndSave(&window, file("empty"));
            fill(library);
            // fill() writes to the context directly, so the state is refreshed before its folders
            // are read below.
            window.state().refresh();
            // QList::value() returns null for an index outside the list. fill() therefore has to
            // leave at least two folders, and at least two snippets in the chosen one.
            const SnippetFolder *support = window.state().folders().value(1);
            window.state().setSidebarSelection(LibrarySelection::folder(support->uuid()));
            // The visible snippets are read after the folder is selected, so index 1 means the
            // second snippet of that folder and not of the whole library.
            window.state().setSelectedSnippetId(window.state().visibleSnippets().value(1)->uuid());
            ok &= RenderSession::showAndSave(&window, file("folder"));
            // With another kind of widget, or none, in the detail column the cast gives null and
            // the details picture is skipped without counting as a failure.
            if (auto *editor = qobject_cast<SnippetEditorView *>(window.editor())) {
                editor->setShowingDetails(true);
                ok &= RenderSession::showAndSave(&window, file("folder-details"));
            }
            window.state().setSidebarSelection(LibrarySelection::tag(QStringLiteral("support")));
            // No sample row contains this word, so the search comes up empty although the tag
            // scope itself has snippets.
            window.searchField()->setText(QStringLiteral("kubernetes"));
            ok &= RenderSession::showAndSave(&window, file("no-match"));
            // The search text is cleared before the scope is widened; left in place, it would go
            // on filtering the last picture.
            window.searchField()->clear();
            window.state().setSidebarSelection(LibrarySelection::all());
            ok &= RenderSession::showAndSave(&window, file("all"));
            window.hide();
        }
    }
    return ok ? 0 : 1;
}
