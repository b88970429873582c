// Draws the library window in its main states (a folder with one snippet selected, a search
// without a match, an empty library, a tag scope) to PNG, so its look can be checked by eye at
// every scale and in light and dark palettes. Run it through scripts/render-library.
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "kit/TestRun.h"
#include "library/LibraryWindowView.h"
#include "resources/AppTranslation.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QStyleFactory>

#include <cstdio>

namespace {

QPalette palette(bool dark)
{
    const QColor text = dark ? QColor(0xee, 0xee, 0xf0) : QColor(0x1d, 0x1d, 0x1f);
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(0x24, 0x24, 0x27) : QColor(0xf6, 0xf6, 0xf7));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, dark ? QColor(0x1a, 0x1a, 0x1c) : QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::AlternateBase, dark ? QColor(0x2c, 0x2c, 0x30) : QColor(0xef, 0xef, 0xf1));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, QColor(text.red(), text.green(), text.blue(), 120));
    p.setColor(QPalette::Button, dark ? QColor(0x36, 0x36, 0x3a) : QColor(0xfb, 0xfb, 0xfc));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, dark ? QColor(0x50, 0x50, 0x56) : QColor(0xc8, 0xc8, 0xcc));
    if (dark) {
        p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4e));
        p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    }
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(text.red(), text.green(), text.blue(), 90));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(text.red(), text.green(), text.blue(), 90));
    return p;
}

void fill(SnippetLibrary &library)
{
    ModelContext &context = library.context();
    SnippetFolder *captured = context.insert(QuorvelleStore::makeInboxFolder());
    Q_UNUSED(captured);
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
    qint64 index = 0;
    for (const Row &row : rows) {
        context.insert(Snippet::create(QString::fromUtf8(row.title), QString::fromUtf8(row.trigger),
            QString::fromUtf8(row.body), row.tags, true, index++, row.folder));
    }
    (void)library.save();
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    const QString out = args.value(1, QStringLiteral("docs/screenshots"));
    const QString scale = args.value(2, QStringLiteral("1"));
    QDir().mkpath(out);

    bool ok = true;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(palette(dark));
        const QString suffix
            = QStringLiteral("-%1@%2x.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), scale);
        auto file = [&](const QString &name) { return out + QStringLiteral("/library-") + name + suffix; };

        {
            auto container = QuorvelleStore::makeContainer(true);
            if (!container)
                return 1;
            SnippetLibrary library((*container)->mainContext());
            LibraryWindowView window(library, nullptr, nullptr);
            window.resize(1080, 640);
            ok &= save(&window, file("empty"));
            fill(library);
            window.state().refresh();
            const SnippetFolder *support = window.state().folders().value(1);
            window.state().setSidebarSelection(LibrarySelection::folder(support->uuid()));
            window.state().setSelectedSnippetId(window.state().visibleSnippets().value(1)->uuid());
            ok &= save(&window, file("folder"));
            window.state().setSidebarSelection(LibrarySelection::tag(QStringLiteral("support")));
            window.searchField()->setText(QStringLiteral("kubernetes"));
            ok &= save(&window, file("no-match"));
            window.searchField()->clear();
            window.state().setSidebarSelection(LibrarySelection::all());
            ok &= save(&window, file("all"));
            window.hide();
        }
    }
    return ok ? 0 : 1;
}
