// Renders the Quick Insert panel in each of its modes, and a toast, to PNG files, so that the
// look can be checked by eye at every scale and in light and dark palettes. Run it through
// scripts/render-panel, which sets the scale and the X session.

#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/TemplateVariable.h"
#include "hud/CaptureToastView.h"
#include "hud/HUDModel.h"
#include "hud/HUDRootView.h"
#include "hud/QuickLauncherView.h"
#include "hud/ToastModel.h"
#include "tests/support/RenderPalettes.h"
#include "tests/support/RenderSession.h"
#include "widgets/VariablePrompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

// `uses` sets the last use as well as the count: 40 uses puts it 40 hours after a fixed base time,
// 3 uses only 3 hours. The most used snippet is thus also the most recent, and the times are the
// same in every run.
SnippetSummary snippet(
    const QString &title, const QString &trigger, const QStringList &tags, const QString &body, bool mono, int uses)
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.trigger = trigger;
    s.tags = tags;
    s.body = body;
    s.isMonospaced = mono;
    s.useCount = uses;
    s.lastUsedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(uses * 3600);
    return s;
}

// The samples run from most to least used and differ in what strains the layout: a very long
// title, missing triggers and tags, non-ASCII text, code, and placeholders with defaults, choices
// or several lines. Each call makes new ids.
QList<SnippetSummary> library()
{
    return {
        snippet("Docker: run an interactive container", "/drun", {"devops", "docker"},
            "docker run --rm -it \\\n  -v \"$PWD\":/work -w /work \\\n  {{image=ubuntu:24.04}} {{command=bash}}", true,
            40),
        snippet("Customer reply — shipping delay", "/ship", {"support", "email"},
            "Hi {{customer_name}},\n\nThanks for your patience. Order {{order_number}} left our warehouse "
            "today and should reach you within {{days|2|3|5}} business days.\n\n{{tone|Warm regards|Best|"
            "Thanks}},\nSam",
            false, 38),
        snippet("Daily stand-up notes", "/standup", {"team"},
            "Yesterday:\n{{yesterday:multiline}}\n\nToday:\n{{today:multiline}}\n\nBlockers: {{blockers=None}}", false,
            30),
        snippet("SQL: slow query report for the last 24 hours, grouped by endpoint and percentile", "/slowq",
            {"sql", "ops"},
            "SELECT endpoint,\n       percentile_cont(0.95) WITHIN GROUP (ORDER BY duration_ms) AS p95\n"
            "FROM requests\nWHERE started_at > now() - interval '24 hours'\nGROUP BY endpoint\n"
            "ORDER BY p95 DESC\nLIMIT 20;",
            true, 25),
        snippet("git: undo the last commit, keep changes", "/gundo", {"git"}, "git reset --soft HEAD~1", true, 22),
        snippet("Meeting link", "", {}, "https://meet.example.org/quorvelle-weekly", false, 20),
        snippet("Email signature", "/sig", {"email"}, "Sam Rivera\nSupport lead · Quorvelle\n+1 555 0100", false, 18),
        snippet("Bug report template", "/bug", {"support"},
            "Steps to reproduce:\n1. \n2. \n\nExpected:\nActual:\nVersion: {{version=0.1.0}}", false, 15),
        snippet("curl with JSON body", "/cj", {"http"},
            "curl -sS -X POST {{url}} \\\n  -H 'Content-Type: application/json' \\\n  -d '{{json={}}}'", true, 12),
        snippet("Out of office", "/ooo", {"email"}, "I'm away until {{date}} with limited access to email.", false, 9),
        snippet("Regex: ISO date", "", {"regex"}, R"(\d{4}-\d{2}-\d{2})", true, 6),
        snippet("Thank-you note", "/ty", {}, "Thank you so much — this made my week!", false, 3),
    };
}

} // namespace

// Exits with 1 when the setup or any picture fails, so a calling script can notice.
int main(int argc, char **argv)
{
    RenderSession::begin();
    QApplication app(argc, argv);
    const auto output = RenderSession::setUp(app);
    if (!output)
        return 1;

    auto container = QuorvelleStore::makeContainer(true);
    if (!container) {
        std::fprintf(stderr, "cannot open a store\n");
        return 1;
    }
    // Collected with &=, which still evaluates its right side after a failure, so one failed
    // picture does not keep the rest from being rendered.
    bool ok = true;
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // The palette is set before this pass creates its widgets, so they start out in the right
        // colours.
        QApplication::setPalette(
            theme == QLatin1String("light") ? RenderPalettes::lightPalette() : RenderPalettes::darkPalette());
        auto file = [&](const QString &name) { return output->file(name, theme); };

        // The controller and the model are new for each theme, but the store is shared by both.
        // That is why the pass ends by blanking the scratchpad and saving it: no text carries over
        // into the next theme.
        auto scratchpad = ScratchpadController::create((*container)->mainContext(), std::chrono::milliseconds(500));
        if (!scratchpad)
            return 1;
        HUDModel model;
        model.setSnippets(library());
        HUDRootView root(model, **scratchpad, [](const HUDCommand &) {});
        // Without a frame and without the window manager, nothing else decorates or places the
        // window, and what the view leaves unpainted can stay transparent.
        root.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        root.setAttribute(Qt::WA_TranslucentBackground);

        model.present(HUDMode::launcher);
        model.refreshResults();
        // The selection comes after the refresh, when there are results to select from.
        model.setSelectedIndex(1);
        ok &= RenderSession::showAndSave(&root, file("launcher"));

        model.setQuery(QStringLiteral("docker"));
        // No key is typed here, so the field is filled by hand to show the query that produced the
        // results.
        root.launcher()->searchField()->setText(model.query());
        ok &= RenderSession::showAndSave(&root, file("launcher-search"));

        // The word occurs in none of the samples, which gives the no-match state; the empty
        // library below is a different state with its own picture.
        model.setQuery(QStringLiteral("kubernetes"));
        root.launcher()->searchField()->setText(model.query());
        ok &= RenderSession::showAndSave(&root, file("launcher-no-match"));

        model.setSnippets({});
        model.present(HUDMode::launcher);
        ok &= RenderSession::showAndSave(&root, file("launcher-empty"));
        // The samples are put back for the pictures that follow.
        model.setSnippets(library());

        model.present(HUDMode::scratchpad);
        (*scratchpad)
            ->setText(QStringLiteral("Release checklist\n\n- [x] Tag v0.1.0\n- [ ] Publish notes\n\tTabs, CRLF and "
                                     "émoji 👩‍💻 stay as typed.\n"));
        ok &= RenderSession::showAndSave(&root, file("scratchpad"));

        // Pictures the panel with an empty scratchpad and no paste available. The flag is set back
        // afterwards so that the prompt is drawn with paste available.
        model.setPasteAvailable(false);
        (*scratchpad)->setText(QString());
        ok &= RenderSession::showAndSave(&root, file("scratchpad-empty-copy-only"));
        model.setPasteAvailable(true);

        // One body with each kind of field: plain, with a default, with three and with four
        // choices, multiline, and a date.
        const QString body
            = QStringLiteral("Hi {{customer_name}},\n\nOrder {{order_number=A-1042}} ships in {{days|2|3|5}} days via "
                             "{{carrier|Post|Courier|Freight|Pickup}}.\n\n{{note:multiline}}\n\nSent {{date}}");
        auto prompt = std::make_shared<VariablePrompt>(QStringLiteral("Customer reply — shipping delay"), body,
            TemplateVariable::variables(body), InsertionMode::paste, QUuid::createUuid());
        // One value is filled in, so the picture shows an answered field next to open ones.
        prompt->setValue(QStringLiteral("customer_name"), QStringLiteral("Ada"));
        // The panel was last in scratchpad mode, so it returns to the launcher before the prompt
        // begins.
        model.present(HUDMode::launcher);
        model.beginPrompt(prompt);
        ok &= RenderSession::showAndSave(&root, file("prompt"));
        root.hide();

        ToastModel toastModel;
        CaptureToastView toast(toastModel);
        toastModel.setMessage(QStringLiteral("Saved to scratchpad"));
        // The message is set first, because the size is taken from the content.
        toast.adjustSize();
        ok &= RenderSession::showAndSave(&toast, file("toast"));
        toast.hide();
        (*scratchpad)->setText(QString());
        (void)(*scratchpad)->saveNow();
    }
    return ok ? 0 : 1;
}
