// Shows the onboarding view as the library window presents it, for the tests that read it as a
// screen reader does: prints "help" when its help page is asked for and "finished" when it closes.
#include "core/AppSettings.h"
#include "kit/TestRun.h"
#include "platform/x11/X11DesktopTrust.h"
#include "widgets/OnboardingView.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    TestRun::markAsTestRun();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    X11DesktopTrust trust;
    DirectPasteMonitor monitor(trust);
    OnboardingView view(&settings, &monitor, OnboardingModel::defaultSample(), [] {
        std::puts("help");
        std::fflush(stdout);
    });
    QObject::connect(&view, &QDialog::finished, &app, [] {
        std::puts("finished");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    view.open();
    return app.exec();
}
