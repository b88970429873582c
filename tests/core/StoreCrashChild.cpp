// Saves edits to the library given as the only argument, forever. Each round bumps the use count
// of the "counter" snippet and adds one "entry N" snippet in the same save, so a store that kept
// half a save shows it. After each save that returned, "saved N" goes to stdout.
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 64;
    auto container = QuorvelleStore::makeContainer(QString::fromLocal8Bit(argv[1]));
    if (!container) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(container.error().localizedDescription()));
        return 1;
    }
    ModelContext &context = container.value()->mainContext();
    FetchDescriptor<Snippet> counterOnly;
    counterOnly.predicate = [](const Snippet &snippet) { return snippet.title() == QLatin1String("counter"); };
    auto found = context.fetch(counterOnly);
    if (!found)
        return 1;
    Snippet *counter = found->isEmpty()
        ? context.insert(Snippet::create(QStringLiteral("counter"), QString(), QString(), {}, false, 0))
        : found->first();
    std::printf("ready\n");
    std::fflush(stdout);
    // Bodies of a few pages, so that saves span several pages and checkpoints happen.
    const QString filler(3000, QLatin1Char('z'));
    for (qint64 round = counter->useCount() + 1;; ++round) {
        counter->setUseCount(round);
        counter->setBody(QString::number(round));
        context.insert(Snippet::create(QStringLiteral("entry %1").arg(round), QString(), filler, {}, false, round));
        if (!context.save()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        std::printf("saved %lld\n", static_cast<long long>(round));
        std::fflush(stdout);
    }
}
