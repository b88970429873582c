// One keystroke in the panel's search field, with a library of 10,000 snippets, until the
// result list and the preview show the new ranking, against the ranking alone. The two run side
// by side on the same alternating queries ("d" then "do"), and the ratio is printed at the end.

#include "core/SnippetSearch.h"
#include "hud/HUDModel.h"
#include "hud/QuickLauncherView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <vector>

namespace {

constexpr int librarySize = 10000;

QList<SnippetSummary> makeLibrary()
{
    static const QStringList words = {"docker", "deploy", "customer", "reply", "invoice", "standup", "meeting",
        "review", "release", "notes", "query", "report", "postgres", "kubectl", "rollback", "shipping", "delay",
        "welcome", "onboarding", "budget", "summary", "ticket", "incident", "design", "draft", "follow", "up", "thanks",
        "schedule", "agenda"};
    QRandomGenerator random(20261231);
    QList<SnippetSummary> library;
    library.reserve(librarySize);
    for (int i = 0; i < librarySize; ++i) {
        SnippetSummary s;
        s.id = QUuid::createUuid();
        QStringList title;
        for (int w = 0, n = 2 + random.bounded(5); w < n; ++w)
            title.append(words.at(random.bounded(words.size())));
        title.first()[0] = title.first().at(0).toUpper();
        s.title = title.join(QLatin1Char(' ')) + QStringLiteral(" %1").arg(i);
        if (random.bounded(3) != 0)
            s.trigger = QLatin1Char('/') + words.at(random.bounded(words.size())) + QString::number(i % 97);
        for (int t = 0, n = random.bounded(4); t < n; ++t)
            s.tags.append(words.at(random.bounded(words.size())));
        QString body;
        const int length = 200 + random.bounded(1800);
        while (body.size() < length)
            body += words.at(random.bounded(words.size()))
                + (random.bounded(9) == 0 ? QStringLiteral("\n") : QStringLiteral(" "));
        s.body = body;
        s.useCount = random.bounded(50);
        if (random.bounded(2))
            s.lastUsedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(random.bounded(30000000));
        s.isMonospaced = random.bounded(4) == 0;
        library.append(s);
    }
    return library;
}

struct Fixture
{
    Fixture()
        : view(model, [](const HUDCommand &) {})
    {
        model.setSnippets(library);
        model.refreshResults();
        view.resize(720, 380);
        view.show();
        view.searchField()->setFocus();
        QApplication::processEvents();
        type(Qt::Key_D, QStringLiteral("d"));
    }

    void type(Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(view.searchField(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(view.searchField(), &release);
        // The list lays itself out and the changed parts repaint on the next pass of the loop.
        QApplication::processEvents();
    }

    QList<SnippetSummary> library = makeLibrary();
    HUDModel model;
    QuickLauncherView view;
};

Fixture *fixture = nullptr;

void rankingAlone(benchmark::State &state)
{
    bool longer = true;
    for (auto _ : state) {
        auto results = SnippetSearch::rank(longer ? QStringLiteral("do") : QStringLiteral("d"), fixture->library);
        benchmark::DoNotOptimize(results);
        longer = !longer;
    }
}

void keystrokeToListAndPreview(benchmark::State &state)
{
    bool longer = true;
    for (auto _ : state) {
        if (longer)
            fixture->type(Qt::Key_O, QStringLiteral("o"));
        else
            fixture->type(Qt::Key_Backspace, QString());
        longer = !longer;
    }
    if (fixture->model.query() != QLatin1String("d") && fixture->model.query() != QLatin1String("do"))
        state.SkipWithError(
            ("the keystrokes did not reach the search field: " + fixture->model.query().toStdString()).c_str());
}

BENCHMARK(rankingAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(keystrokeToListAndPreview)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The ratio, measured side by side: each round times one ranking and one keystroke on the
// same query, so that a loaded machine slows both alike; the medians of the rounds are compared.
double sideBySideRatio(int rounds)
{
    std::vector<qint64> ranking, keystroke;
    QElapsedTimer timer;
    bool longer = true;
    for (int i = 0; i < rounds; ++i) {
        const QString query = longer ? QStringLiteral("do") : QStringLiteral("d");
        timer.start();
        {
            // The list is dropped inside the timing too, as the panel drops its previous results.
            auto results = SnippetSearch::rank(query, fixture->library);
            benchmark::DoNotOptimize(results);
        }
        ranking.push_back(timer.nsecsElapsed());
        timer.start();
        if (longer)
            fixture->type(Qt::Key_O, QStringLiteral("o"));
        else
            fixture->type(Qt::Key_Backspace, QString());
        keystroke.push_back(timer.nsecsElapsed());
        longer = !longer;
    }
    auto median = [](std::vector<qint64> values) {
        std::sort(values.begin(), values.end());
        return double(values.at(values.size() / 2));
    };
    return median(keystroke) / median(ranking);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Fixture setUp;
    fixture = &setUp;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nkeystroke to list and preview / ranking alone (%d snippets, side by side): %.2fx (bound 1.30x)\n",
        librarySize, sideBySideRatio(200));
    benchmark::Shutdown();
    return 0;
}
