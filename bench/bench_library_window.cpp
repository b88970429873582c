// The library window over large libraries, measured side by side in one run: a keystroke in the
// search field until the list is updated against the ranking alone, opening the window over
// 10,000 snippets against 100 until its first paint, and the resident memory with it open.
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/SnippetSearch.h"
#include "kit/TestRun.h"
#include "library/LibraryWindowView.h"
#include "library/SnippetListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const char *const words[] = {"docker", "list", "containers", "review", "prompt", "commit", "message", "meeting",
    "follow", "notes", "server", "deploy", "build", "release", "query", "select", "config", "kubectl", "email", "reply",
    "invoice", "customer", "support", "ticket", "weekly", "report", "branch", "merge"};

// Words are drawn independently and may repeat. The caller's generator is advanced, so the order
// of calls shapes the content.
QString sentence(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(QString::fromLatin1(words[random.bounded(int(std::size(words)))]));
    return picked.join(QLatin1Char(' '));
}

// The order of the members matters: they are destroyed in reverse, so the SnippetLibrary goes
// before the container whose context it was given. Moving a Library moves only the pointers, so
// that context keeps its address.
struct Library
{
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SnippetLibrary> library;
};

Library makeLibrary(int size)
{
    Library made;
    made.container = std::move(QuorvelleStore::makeContainer(true).value());
    ModelContext &context = made.container->mainContext();
    // The fixed seed gives each call in a run the same sequence, so repeated openings of one size
    // work on the same content.
    QRandomGenerator random(7);
    QList<SnippetFolder *> folders;
    for (int i = 0; i < 10; ++i)
        folders.append(context.insert(SnippetFolder::create(QStringLiteral("Folder %1").arg(i), i, i == 0)));
    for (int i = 0; i < size; ++i) {
        // Snippets 0, 3, 6 and so on get no folder; the others land in one of the ten at random.
        SnippetFolder *folder = i % 3 == 0 ? nullptr : folders[int(random.bounded(folders.size()))];
        context.insert(Snippet::create(sentence(random, 4), QStringLiteral("/s%1").arg(i), sentence(random, 30),
            {QStringLiteral("tag%1").arg(random.bounded(40))}, i % 2 == 0, i, folder));
    }
    (void)context.save();
    made.library = std::make_unique<SnippetLibrary>(context);
    return made;
}

// Handling one event can post others, such as a layout or an update request, so a single pass may
// leave work behind. Three passes are a fixed number: this doesn't wait for timers that are not
// yet due.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The fastest of `runs` timings, in milliseconds.
double fastest(int runs, const std::function<double()> &once)
{
    // Larger than any real timing, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, once());
    return best;
}

// Building the library happens before the timer starts; only making, showing and painting the
// window is timed. The window is declared after the library, so it is destroyed first.
double openAndPaint(int size)
{
    Library library = makeLibrary(size);
    QElapsedTimer timer;
    timer.start();
    LibraryWindowView window(*library.library, nullptr, nullptr);
    window.resize(1080, 640);
    window.show();
    settle();
    // The first paint, done here rather than whenever the server asks.
    (void)window.grab();
    return double(timer.nsecsElapsed()) / 1e6;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmRSS:   123456 kB", mid(6) drops the label, trimming drops the padding,
    // and the part before the next space is 123456. The result is -1 when the file can't be opened
    // or has no such line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void printRatio(const char *what, double top, double bottom, double bound)
{
    // A ratio exactly on the bound still counts as ok. A miss changes only the printed word, not
    // the exit code of the program.
    const double ratio = top / bottom;
    std::printf("%-52s %9.3f ms / %9.3f ms = %6.2fx  (bound %.1fx) %s\n", what, top, bottom, ratio, bound,
        ratio <= bound ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    TestRun::markAsTestRun();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Taken once QApplication exists, so Qt's own start-up is part of both memory readings and not
    // of their difference.
    const long before = residentKilobytes();
    Library big = makeLibrary(10000);
    auto window = std::make_unique<LibraryWindowView>(*big.library, nullptr, nullptr);
    window->resize(1080, 640);
    window->show();
    settle();
    // Read before the summaries, the index and the second window state below exist, so their
    // memory isn't counted as the window's.
    const long open = residentKilobytes();

    // The rankings are timed over the snippets the window shows before any query is entered, which
    // keeps them comparable with the keystroke.
    QList<SnippetSummary> summaries;
    for (const Snippet *snippet : window->state().visibleSnippets())
        summaries.append(snippet->summary());
    const QStringList queries {QStringLiteral("d"), QStringLiteral("dep"), QStringLiteral("deploy rel")};
    for (const QString &query : queries) {
        // Each run first empties the field and settles, outside the timing. Without that, the
        // second run would set the text already there, and QLineEdit reports no change for it.
        const double keystroke = fastest(7, [&] {
            window->searchField()->clear();
            settle();
            QElapsedTimer timer;
            timer.start();
            window->searchField()->setText(query);
            settle();
            return double(timer.nsecsElapsed()) / 1e6;
        });
        const double ranking = fastest(7, [&] {
            QElapsedTimer timer;
            timer.start();
            const QList<SnippetSummary> ranked = SnippetSearch::rank(query, summaries);
            // Read while ranked is still alive, so freeing the list isn't part of the time.
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            (void)ranked;
            return elapsed;
        });
        // Built once per query, outside the timed part: prepared measures only the lookup in a
        // finished index.
        const SnippetSearch::Index index(summaries);
        const double prepared = fastest(7, [&] {
            QElapsedTimer timer;
            timer.start();
            const std::optional<std::vector<qsizetype>> ranked = index.rank(query);
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            (void)ranked;
            return elapsed;
        });
        // A second window state over the same library with no window attached, so the cost of the
        // state can be told apart from that of the widgets.
        LibraryWindowState alone(*big.library, nullptr, nullptr);
        const double stateOnly = fastest(7, [&] {
            alone.setSearchText(QString());
            QElapsedTimer timer;
            timer.start();
            alone.setSearchText(query);
            return double(timer.nsecsElapsed()) / 1e6;
        });
        // Must come after stateOnly has been measured. From here on the model is attached to the
        // same state, so the next timing adds the model's share to it.
        SnippetListModel rows(alone);
        const double withModel = fastest(7, [&] {
            alone.setSearchText(QString());
            QElapsedTimer timer;
            timer.start();
            alone.setSearchText(query);
            return double(timer.nsecsElapsed()) / 1e6;
        });
        const QByteArray label = "keystroke to list, 10k \"" + query.toUtf8() + "\" vs ranking alone";
        printRatio(label.constData(), keystroke, ranking, 1.3);
        const QByteArray preparedLabel
            = "  the same keystroke vs the prepared index's ranking \"" + query.toUtf8() + "\"";
        printRatio(preparedLabel.constData(), keystroke, prepared, 1.3);
        const QByteArray stateLabel = "  of it the window state, 10k \"" + query.toUtf8() + "\" vs ranking";
        printRatio(stateLabel.constData(), stateOnly, ranking, 1.3);
        const QByteArray modelLabel = "  with the list model, 10k \"" + query.toUtf8() + "\" vs ranking";
        printRatio(modelLabel.constData(), withModel, ranking, 1.3);
    }
    // Closes the large window before the openings are timed; otherwise settle() would go on
    // handling its events within those timings.
    window.reset();

    // Each of the five runs builds its own library and window, so none reuses the widgets of the
    // one before.
    const double openSmall = fastest(5, [] { return openAndPaint(100); });
    const double openBig = fastest(5, [] { return openAndPaint(10000); });
    printRatio("open to first paint, 10k vs 100 snippets", openBig, openSmall, 3.0);
    std::printf("resident memory with the window open over 10k snippets: %.1f MB (%.1f MB before the library; goal "
                "80 MB)\n",
        double(open) / 1024.0, double(before) / 1024.0);
    return 0;
}
