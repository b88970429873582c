// Drains the inbox given as the second argument into the library given as the first, through the
// coordinator as the application does. After each commit "stored N" (the snippets stored so far)
// goes to stdout; "drained" when the drain has ended.
#include "app/AppCoordinator.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 64;
    auto container = QuorvelleStore::makeContainer(QString::fromLocal8Bit(argv[1]));
    if (!container) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(container.error().localizedDescription()));
        return 1;
    }
    ModelContext &context = container.value()->mainContext();
    auto scratchpad = ScratchpadController::create(context, std::chrono::milliseconds(500));
    if (!scratchpad)
        return 1;
    qint64 stored = 0;
    QObject::connect(&context, &ModelContext::objectsInserted, [&stored](const QList<PersistentModel *> &objects) {
        stored += objects.size();
        std::printf("stored %lld\n", qlonglong(stored));
        std::fflush(stdout);
    });

    AppCoordinator::Dependencies dependencies;
    dependencies.container = std::move(container.value());
    dependencies.inboxDirectory = QString::fromLocal8Bit(argv[2]);
    dependencies.scratchpad = std::move(scratchpad.value());
    AppCoordinator coordinator(std::move(dependencies));
    coordinator.injectedToast = [](const QString &message, const QString &) {
        std::printf("toast %s\n", qPrintable(message));
        std::fflush(stdout);
    };
    std::printf("ready\n");
    std::fflush(stdout);
    coordinator.drainInbox();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!coordinator.inbox().isDraining()) {
            std::printf("drained\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    poll.start(10);
    return QGuiApplication::exec();
}
