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
#include "kit/TestRun.h"
#include "platform/DesktopTrust.h"
#include "resources/AppTranslation.h"
#include "widgets/OnboardingView.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xf6, 0xf6, 0xf7));
    p.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Base, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::AlternateBase, QColor(0xef, 0xef, 0xf1));
    p.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::PlaceholderText, QColor(0x1d, 0x1d, 0x1f, 110));
    p.setColor(QPalette::Button, QColor(0xfb, 0xfb, 0xfc));
    p.setColor(QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::ToolTipText, QColor(0x1d, 0x1d, 0x1f));
    p.setColor(QPalette::Mid, QColor(0xc8, 0xc8, 0xcc));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f, 90));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f, 90));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xee, 0xee, 0xf0));
    return p;
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x24, 0x24, 0x27));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::Base, QColor(0x1a, 0x1a, 0x1c));
    p.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x30));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::PlaceholderText, QColor(0xee, 0xee, 0xf0, 110));
    p.setColor(QPalette::Button, QColor(0x36, 0x36, 0x3a));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x34));
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xf0));
    p.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x56));
    p.setColor(QPalette::Light, QColor(0x48, 0x48, 0x4e));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xee, 0xee, 0xf0, 90));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xee, 0xee, 0xf0, 90));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0x2e, 0x2e, 0x32));
    return p;
}

class FixedTrust final : public DesktopTrust
{
public:
    bool isTrusted() override { return trusted; }
    bool trusted = true;
};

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

bool save(QWidget *widget, const QString &path)
{
    widget->show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
    widget->adjustSize();
    QApplication::processEvents();
    const QPixmap pixmap = widget->grab();
    const bool ok = pixmap.save(path, "PNG");
    std::fprintf(stderr, "%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), pixmap.width(), pixmap.height());
    widget->hide();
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

    QTemporaryDir folder;
    auto container = QuorvelleStore::makeContainer(true);
    if (!container || !folder.isValid())
        return 1;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    bool ok = true;
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QApplication::setPalette(theme == QLatin1String("light") ? lightPalette() : darkPalette());
        const QString suffix = QStringLiteral("-%1@%2x.png").arg(theme, scale);
        auto file = [&](const QString &name) { return out + QLatin1Char('/') + name + suffix; };

        auto scratchpad = ScratchpadController::create((*container)->mainContext(), std::chrono::milliseconds(500));
        if (!scratchpad)
            return 1;
        (*scratchpad)->setText(QStringLiteral("Notes for the release:\n- tray window\n- welcome & onboarding"));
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
            WindowRequests requests;
            if (state.stopped)
                requests.setInterruptedPaste(ExpandedSnippet {QStringLiteral("text"), 0});
            TrayWindowModel model(
                TrayWindowModel::Sources {&updates, &requests, scratchpad->get(), &settings, &monitor}, {});
            // A failed save of the draft, as a full disk gives it.
            QSqlQuery refuse(QSqlDatabase::database((*container)->connectionName()));
            if (state.draftFailed) {
                refuse.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON scratchpad_note "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
                (*scratchpad)->setText((*scratchpad)->text() + QLatin1Char(' '));
                (void)(*scratchpad)->saveNow();
            }
            TrayWindowView view(model, scratchpad->get(), &monitor);
            view.setAttribute(Qt::WA_StyledBackground);
            view.setAutoFillBackground(true);
            if (state.editorOpen)
                view.editorDisclosure()->setChecked(true);
            model.setVisible(true);
            ok = save(&view, file(state.name)) && ok;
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
