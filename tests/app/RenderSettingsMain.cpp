// Renders each tab of the settings window to PNG files, with a refused shortcut and an update
// service that can check, so that the look can be checked by eye at every scale and in light and
// dark palettes. Run it through scripts/render-settings, which sets the scale and the X session.

#include "app/SettingsWindow.h"
#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"
#include "tests/support/RenderPalettes.h"
#include "tests/support/RenderSession.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A feed service that found 1.2 and may check now.
class ActiveUpdates final : public UpdateService
{
public:
    bool canCheckForUpdates() const override { return true; }
    bool checksAutomatically() const override { return m_automatic; }
    void setChecksAutomatically(bool enabled) override { m_automatic = enabled; }
    std::optional<QString> pendingUpdateVersion() const override { return QStringLiteral("1.2"); }
    void checkForUpdates() override { }

private:
    bool m_automatic = true;
};

// The window is already shown; each tab asks for its own size.
bool save(QWidget *widget, const QString &path)
{
    widget->adjustSize();
    RenderSession::settle();
    return RenderSession::writePng(widget, path);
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
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    settings.setCaptureHotkey({40, 0x900, QStringLiteral("K")});
    WindowRequests requests;
    ActiveUpdates updates;
    GlobalHotkeyManager::Refusals refusals {{HotkeyAction::captureSelection, HotkeyError::registrationFailed(10)}};
    // A tool to link, and a link folder the user may not write.
    const QString tool = folder.filePath(QStringLiteral("quorvelle"));
    QFile file(tool);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    bool ok = true;
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QApplication::setPalette(
            theme == QLatin1String("light") ? RenderPalettes::lightPalette() : RenderPalettes::darkPalette());
        auto path = [&](const QString &name) { return output->file(name, theme); };

        SettingsWindow::Dependencies dependencies {
            {&settings, [&updates] { return &updates; }, &requests, nullptr, [] {}, {}, {},
                QStringLiteral("/home/sam/.local/share/Quorvelle/Quorvelle.store"), QStringLiteral("orbin.dev")},
            {[] {}, [] {}, [&refusals] { return refusals; }},
            CLIInstaller(tool, CLIInstaller::defaultLinkPath(), [](const QString &) { return false; }),
            [](const QString &) {}};
        SettingsWindow window(std::move(dependencies));
        window.show();
        const std::pair<SettingsWindow::Tab, const char *> tabs[] = {
            {SettingsWindow::Tab::general, "settings-general"},
            {SettingsWindow::Tab::shortcuts, "settings-shortcuts-refused"},
            {SettingsWindow::Tab::insertion, "settings-insertion"},
            {SettingsWindow::Tab::permissions, "settings-permissions"},
            {SettingsWindow::Tab::commandLine, "settings-command-line"},
        };
        for (const auto &[tab, name] : tabs) {
            window.showTab(tab);
            ok &= save(&window, path(QString::fromLatin1(name)));
        }
        window.showTab(SettingsWindow::Tab::commandLine);
        window.commandLine().performAction();
        ok &= save(&window, path(QStringLiteral("settings-command-line-copied")));
        window.hide();
    }
    return ok ? 0 : 1;
}
