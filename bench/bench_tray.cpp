// A click on the tray icon until the tray window is painted, against showing the Quick Insert
// panel until it is painted, with a library of 10,000 snippets, side by side in one run; then the
// resident memory after the tray window, the welcome window and the panel have each been opened
// and closed once.
#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/MenuBarLabel.h"
#include "app/TrayPopup.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "hud/FloatingHUDPanel.h"
#include "hud/HUDController.h"
#include "hud/HUDRootView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Fills a store on disk, reopens it behind a real coordinator and times how long two windows take
// from the call that shows them to their next paint. A watch on each window counts its paint
// events, and a helper runs the event loop until that count rises. Both windows are shown once
// beforehand, because a watch can only be attached to a window that exists and the first showing
// costs more. The rounds then alternate between the two windows, and resident memory is read
// before the first showing and again at the end.
constexpr int librarySize = 10000;

// Counts the paints of one window.
class PaintWatch : public QObject
{
public:
    // Only events sent to this widget itself are seen, not those of its children.
    explicit PaintWatch(QWidget *window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter runs before the widget handles the event, so the count rises just before the
        // drawing. The caller still sees it only after processEvents has returned, when the
        // drawing is done. Returning false lets the event through.
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the window has painted once more.
bool untilPainted(PaintWatch &watch)
{
    // The count is taken after the caller has shown the window, so what ends the wait is a paint
    // delivered by the event loop from here on. After 30 seconds without one the result is false
    // and main gives up.
    const int before = watch.paints;
    QDeadlineTimer deadline(30000);
    while (watch.paints == before && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.paints > before;
}

// The starter content comes first, then the 10,000 snippets, all written by one save. The
// container closes on return, so main opens the finished file afresh.
bool makeLibrary(const QString &storeFile)
{
    auto container = QuorvelleStore::makeContainer(storeFile);
    if (!container)
        return false;
    ModelContext &context = container.value()->mainContext();
    if (!QuorvelleStore::seedIfNeeded(context))
        return false;
    for (int index = 0; index < librarySize; ++index) {
        context.insert(
            Snippet::create(QStringLiteral("Snippet number %1").arg(index), QStringLiteral("/s%1").arg(index),
                QStringLiteral("Body of snippet %1 with {{name}} and some more words to search").arg(index),
                {QStringLiteral("tag%1").arg(index % 17)}, false, index, nullptr));
    }
    return context.save().hasValue();
}

// Reads the figure Linux keeps for this process. From a line such as "VmRSS: 61440 kB" the label
// is cut off, the blanks are trimmed and the first word gives 61440. The result is -1 if the file
// or the line is missing.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Needs at least one value. With 40 rounds it takes index 20, the 21st smallest.
double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values.at(values.size() / 2));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Windows are hidden and closed throughout the run, and closing the last visible one must not
    // ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    const QString storeFile = folder.filePath(QStringLiteral("Quorvelle.store"));
    if (!folder.isValid() || !makeLibrary(storeFile)) {
        std::fputs("could not make the library\n", stderr);
        return 1;
    }
    // The settings live in the temporary folder, so the user's own are neither read nor changed.
    QSettings preferences(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    AppSettings settings(&preferences);
    auto container = QuorvelleStore::makeContainer(storeFile);
    auto scratchpad = ScratchpadController::create(container.value()->mainContext(), std::chrono::milliseconds(500));
    if (!container || !scratchpad)
        return 1;
    AppCoordinator::Dependencies dependencies;
    dependencies.container = std::move(container.value());
    // Only a pointer is handed over; the settings are declared before the coordinator and so
    // outlive it.
    dependencies.settings = &settings;
    dependencies.scratchpad = std::move(scratchpad.value());
    dependencies.hudModel = std::make_unique<HUDModel>();
    dependencies.screenCount = [] { return 1; };
    dependencies.makePanelContent = [](AppCoordinator &coordinator) -> QWidget * {
        // The panel's commands go to an empty function, so showing it cannot trigger any action.
        return new HUDRootView(*coordinator.hudModel(), *coordinator.scratchpad(), [](const HUDCommand &) {});
    };
    AppCoordinator coordinator(std::move(dependencies));
    AppDelegate::registerWelcomeWindow(coordinator);
    MenuBarLabel label(&coordinator);
    label.onShowPanel = [&](bool pad) { coordinator.hud().show(pad ? HUDMode::scratchpad : HUDMode::launcher); };
    const qint64 before = residentKilobytes();

    // The first showing of each makes its window; the rounds after it are what a user meets.
    label.activate();
    // Attached only after the first activation, which makes the popup.
    PaintWatch trayPaints(label.popup());
    label.popup()->hide();
    coordinator.hud().show(HUDMode::launcher);
    PaintWatch panelPaints(&coordinator.hud().panel());
    coordinator.hud().hide();

    std::vector<qint64> tray, panel;
    QElapsedTimer timer;
    for (int round = 0; round < 40; ++round) {
        timer.start();
        label.popup()->open(QRect());
        if (!untilPainted(trayPaints))
            return 1;
        tray.push_back(timer.nsecsElapsed());
        label.popup()->hide();
        // Events left over from hiding are handled here, outside the timer, so they are not
        // charged to the panel's turn.
        QApplication::processEvents();

        timer.start();
        coordinator.hud().show(HUDMode::launcher);
        if (!untilPainted(panelPaints))
            return 1;
        panel.push_back(timer.nsecsElapsed());
        coordinator.hud().hide();
        QApplication::processEvents();
    }

    coordinator.openWelcome();
    QApplication::processEvents();
    // The window is looked up by its id and may be absent, hence the test.
    if (QWidget *welcome = coordinator.router().window(WindowRouter::welcomeWindowId))
        welcome->close();
    QApplication::processEvents();
    // This is the current resident size, not the peak, and it is read while the coordinator and
    // the label still exist.
    const qint64 after = residentKilobytes();

    std::printf("tray icon click to tray window painted: %.2f ms (median)\n", median(tray) / 1e6);
    std::printf(
        "Quick Insert panel shown and painted (%d snippets): %.2f ms (median)\n", librarySize, median(panel) / 1e6);
    // Both medians are in nanoseconds, so the units cancel: 12 ms against 10 ms prints 1.20x. The
    // bound is only printed and does not affect the exit status.
    std::printf("tray window / panel (side by side): %.2fx (bound 1.50x)\n", median(tray) / median(panel));
    std::printf("resident memory after the tray window, the welcome window and the panel were each opened and "
                "closed: %.1f MB (%.1f MB before them; goal 60 MB)\n",
        after / 1024.0, before / 1024.0);
    return 0;
}
