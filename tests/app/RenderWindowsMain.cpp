// Renders the tray window (each banner state, with and without direct paste), the onboarding
// view and the welcome window to PNG files, at the scale the caller sets and in light and dark
// palettes. Run it through scripts/render-panel, beside the panel's pictures.

#include "app/TrayWindowModel.h"
#include "app/TrayWindowView.h"
#include "app/UpdateService.h"
#include "app/WelcomeWindow.h"
#include "core/AppSettings.h"
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/WindowRequests.h"
#include "platform/DesktopTrust.h"
#include "tests/support/RenderPalettes.h"
#include "tests/support/RenderSession.h"
#include "widgets/OnboardingView.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Answers with whatever the field holds. The caller sets trusted before DirectPasteMonitor reads
// it, because the default of true would otherwise give the picture with direct paste.
class FixedTrust final : public DesktopTrust
{
public:
    bool isTrusted() override { return trusted; }
    bool trusted = true;
};

// Reports no pending update while version is empty. A row of the states table turns the update
// banner on by filling version before the model is built.
class PendingUpdate final : public UpdateService
{
public:
    bool canCheckForUpdates() const override { return true; }
    bool checksAutomatically() const override { return true; }
    void setChecksAutomatically(bool) override { }
    std::optional<QString> pendingUpdateVersion() const override { return version; }
    void checkForUpdates() override { }
    std::optional<QString> version;
};

// Shown first so that the banners lay out, then sized to what they asked for.
bool save(QWidget *widget, const QString &path)
{
    widget->show();
    RenderSession::settle();
    widget->adjustSize();
    // adjustSize resizes a widget that is already on screen, so the resize and layout events it
    // posts have to run before the picture is taken.
    QApplication::processEvents();
    const bool ok = RenderSession::writePng(widget, path);
    // The result is kept in ok so that the widget is hidden even when the PNG could not be
    // written.
    widget->hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    RenderSession::begin();
    QApplication app(argc, argv);
    const auto output = RenderSession::setUp(app);
    if (!output)
        return 1;

    QTemporaryDir folder;
    // One container serves both themes, while the scratchpad controller is made again in each
    // pass.
    auto container = QuorvelleStore::makeContainer(true);
    if (!container || !folder.isValid())
        return 1;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    bool ok = true;
    // The palette is set before a pass builds its first view, so the views are constructed with
    // the colours they are drawn in.
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QApplication::setPalette(
            theme == QLatin1String("light") ? RenderPalettes::lightPalette() : RenderPalettes::darkPalette());
        auto file = [&](const QString &name) { return output->file(name, theme); };

        // The five states of a pass share this controller, so the space that a failed draft adds
        // stays in the text for later rows. Setting the text again here starts the dark pass from
        // the same words as the light one.
        auto scratchpad = ScratchpadController::create((*container)->mainContext(), std::chrono::milliseconds(500));
        if (!scratchpad)
            return 1;
        (*scratchpad)->setText(QStringLiteral("Notes for the release:\n- tray window\n- welcome & onboarding"));
        // One row for each tray picture. For example, {"tray-window-banners-no-direct-paste",
        // false, true, true, true, true} withholds trust, turns on the update, interrupted paste
        // and failed draft, and opens the editor.
        struct State
        {
            QString name;
            bool trusted;
            bool update;
            bool stopped;
            bool draftFailed;
            bool editorOpen;
        };
        const QList<State> states {
            {QStringLiteral("tray-window"), true, false, false, false, false},
            {QStringLiteral("tray-window-no-direct-paste"), false, false, false, false, false},
            {QStringLiteral("tray-window-banners"), true, true, true, true, false},
            {QStringLiteral("tray-window-banners-no-direct-paste"), false, true, true, true, true},
            {QStringLiteral("tray-window-editor"), true, false, false, false, true},
        };
        for (const State &state : states) {
            FixedTrust trust;
            trust.trusted = state.trusted;
            DirectPasteMonitor monitor(trust);
            monitor.check();
            PendingUpdate updates;
            if (state.update)
                updates.version = QStringLiteral("1.4 & more");
            // Made anew for each row, so an interrupted paste set for one picture cannot show up
            // in the next.
            WindowRequests requests;
            if (state.stopped)
                requests.setInterruptedPaste(ExpandedSnippet {QStringLiteral("text"), 0});
            TrayWindowModel model(
                TrayWindowModel::Sources {&updates, &requests, scratchpad->get(), &settings, &monitor}, {});
            // A failed save of the draft, as a full disk gives it.
            QSqlQuery refuse(QSqlDatabase::database((*container)->connectionName()));
            // The trigger aborts an UPDATE of scratchpad_note, and the added space gives the draft
            // a change to save. The result of saveNow is dropped because the failure is what the
            // picture needs.
            if (state.draftFailed) {
                refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON scratchpad_note "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
                (*scratchpad)->setText((*scratchpad)->text() + QLatin1Char(' '));
                (void)(*scratchpad)->saveNow();
            }
            // Declared after the model and the monitor, so it is destroyed before them.
            TrayWindowView view(model, scratchpad->get(), &monitor);
            view.setAttribute(Qt::WA_StyledBackground);
            view.setAutoFillBackground(true);
            if (state.editorOpen)
                view.editorDisclosure()->setChecked(true);
            model.setVisible(true);
            // save stands on the left of && so that it still runs after an earlier failure; one
            // bad picture does not skip the rest.
            ok = save(&view, file(state.name)) && ok;
            // A trigger outlives the query that made it. Left in place, it would refuse later
            // saves, and the next CREATE TRIGGER of the same name would fail.
            if (state.draftFailed)
                refuse.exec(QStringLiteral("DROP TRIGGER refuse"));
            model.setVisible(false);
        }

        FixedTrust trust;
        trust.trusted = false;
        DirectPasteMonitor monitor(trust);
        OnboardingView onboarding(&settings, &monitor, OnboardingModel::defaultSample(), {});
        onboarding.searchField()->setText(QStringLiteral("thanks"));
        ok = save(&onboarding, file(QStringLiteral("onboarding"))) && ok;
        // Both onboarding views share one monitor, so trust is switched only after the first
        // picture has been written.
        trust.trusted = true;
        OnboardingView granted(&settings, &monitor, OnboardingModel::defaultSample(), {});
        granted.model().insertPractice();
        ok = save(&granted, file(QStringLiteral("onboarding-direct-paste"))) && ok;

        WindowRequests requests;
        WelcomeWindow welcome(&settings, &requests, {});
        ok = save(&welcome, file(QStringLiteral("welcome-window"))) && ok;
    }
    return ok ? 0 : 1;
}
