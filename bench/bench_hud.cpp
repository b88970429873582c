// The Quick Insert panel at 1,000, 10,000 and 100,000 snippets, each figure measured side by side
// with its yardstick in the same run, so that a loaded machine slows both alike:
// - a later showing of the panel (hot key to panel painted), 100,000 snippets against 1,000;
// - one typed letter until the list and the preview show its ranking, against the ranking alone;
// - the typed letter painted in the search field, against a plain QLineEdit's echo;
// - the resident memory after the first showing, each size in a process of its own.
// Medians of interleaved rounds are compared; the ratios are printed at the end with their bounds.

#include "core/SnippetSearch.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "hud/QuickLauncherView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

QList<SnippetSummary> makeLibrary(int count)
{
    static const QStringList words = {"docker", "deploy", "customer", "reply", "invoice", "standup", "meeting",
        "review", "release", "notes", "query", "report", "postgres", "kubectl", "rollback", "shipping", "delay",
        "welcome", "onboarding", "budget", "summary", "ticket", "incident", "design", "draft", "follow", "up", "thanks",
        "schedule", "agenda"};
    QRandomGenerator random(20261231);
    QList<SnippetSummary> library;
    library.reserve(count);
    for (int i = 0; i < count; ++i) {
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
        // Texts read from the store carry no spare capacity.
        body.squeeze();
        s.body = body;
        s.useCount = random.bounded(50);
        if (random.bounded(2))
            s.lastUsedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(random.bounded(30000000));
        s.isMonospaced = random.bounded(4) == 0;
        library.append(s);
    }
    return library;
}

template <typename T> void keep(const T &value)
{
    asm volatile("" : : "r,m"(value) : "memory");
}

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : double(values.at(values.size() / 2));
}

// Runs the event loop until `done`; the panel's work (queued queries, rankings, paints) happens
// there. A wait that never ends is reported and ends the run after ten seconds.
void until(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer waited;
    waited.start();
    // The loop sleeps between events as the application's does: a spinning wait would take a
    // core from the ranking's threads. The tick bounds each sleep.
    QTimer tick;
    tick.start(50);
    while (!done()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (waited.elapsed() > 10000) {
            std::fprintf(stderr, "gave up waiting for %s\n", what);
            std::exit(1);
        }
    }
}

// Records when a widget last painted.
class PaintClock : public QObject
{
public:
    explicit PaintClock(QWidget *widget)
    {
        widget->installEventFilter(this);
        m_timer.start();
    }
    qint64 lastPaint() const { return m_last; }
    qint64 now() const { return m_timer.nsecsElapsed(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_last = m_timer.nsecsElapsed();
        return false;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_last = -1;
};

void sendKey(QWidget *to, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

// One panel over one library: the model, the launcher and the controller that shows them.
struct Panel
{
    explicit Panel(int size)
        : library(makeLibrary(size))
    {
        auto *content = new QuickLauncherView(model, [](const HUDCommand &) {});
        view = content;
        content->resize(720, 380);
        controller = std::make_unique<HUDController>(model, content, [](const HUDCommand &) {});
        model.setSnippets(library);
        model.refreshResults();
        clock = std::make_unique<PaintClock>(view->resultsList()->viewport());
        fieldClock = std::make_unique<PaintClock>(view->searchField());
        QObject::connect(&model, &HUDModel::resultsSettled, &model, [this] { m_settled = clock->now(); });
    }
    qint64 m_settled = 0;
    std::vector<qint64> settledAt;

    // Hot key to panel painted (the showing's list is the kept one).
    qint64 showOnce()
    {
        const qint64 start = clock->now();
        controller->show(HUDMode::launcher);
        until([&] { return clock->lastPaint() > start; }, "the panel to paint");
        return clock->lastPaint() - start;
    }

    void hide()
    {
        controller->hide();
        QApplication::processEvents();
    }

    // The next of the alternating keystrokes "o" and Backspace, chosen from the field's own text,
    // so that every pass goes on where the last one stopped.
    qint64 typeOnce(qint64 *echo = nullptr)
    {
        const bool longer = view->searchField()->text() == QLatin1String("d");
        const qint64 start = clock->now();
        const qint64 fieldBefore = fieldClock->lastPaint();
        if (longer)
            sendKey(view->searchField(), Qt::Key_O, QStringLiteral("o"));
        else
            sendKey(view->searchField(), Qt::Key_Backspace, QString());
        const QString typed = longer ? QStringLiteral("do") : QStringLiteral("d");
        until(
            [&] {
                return fieldClock->lastPaint() != fieldBefore && model.query() == typed && !model.isRanking()
                    && m_settled > start && clock->lastPaint() > m_settled;
            },
            "the list to show the typed letter");
        if (echo)
            *echo = fieldClock->lastPaint() - start;
        settledAt.push_back(m_settled - start);
        return clock->lastPaint() - start;
    }

    QList<SnippetSummary> library;
    HUDModel model;
    QuickLauncherView *view = nullptr;
    std::unique_ptr<HUDController> controller;
    std::unique_ptr<PaintClock> clock;
    std::unique_ptr<PaintClock> fieldClock;
};

void printRatio(const char *what, double top, double bottom, double bound)
{
    const double ratio = bottom > 0 ? top / bottom : 0;
    std::printf("%-50s %9.3f ms / %9.3f ms = %6.2fx  (bound %.2fx) %s\n", what, top / 1e6, bottom / 1e6, ratio, bound,
        ratio <= bound ? "ok" : "MISSED");
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A child run: the resident memory after the first showing of a panel over `size` snippets,
// that before the library was made, and the library's texts alone (UTF-16), in KiB.
int memoryChild(int size)
{
    const long empty = residentKiB();
    Panel panel(size);
    panel.showOnce();
    qint64 textBytes = 0;
    for (const SnippetSummary &s : panel.library) {
        textBytes += (s.title.size() + s.trigger.size() + s.body.size()) * 2;
        for (const QString &tag : s.tags)
            textBytes += tag.size() * 2;
    }
    std::printf("%ld %ld %lld\n", residentKiB(), empty, textBytes / 1024);
    return 0;
}

std::array<long, 3> memoryAfterFirstPanel(const QString &program, int size)
{
    QProcess child;
    child.start(program, {QStringLiteral("--memory"), QString::number(size)});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    std::array<long, 3> out {-1, -1, -1};
    for (qsizetype i = 0; i < std::min<qsizetype>(3, figures.size()); ++i)
        out[size_t(i)] = figures[i].toLong();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--memory"))
        return memoryChild(arguments.at(2).toInt());
    const int rounds = arguments.size() >= 2 ? std::max(5, arguments.at(1).toInt()) : 40;

    std::printf("Quick Insert panel, %d interleaved rounds, medians\n\n", rounds);
    Panel small(1000);
    Panel large(100000);
    Panel medium(10000);

    // Later showings: the list is the kept one.
    small.showOnce();
    small.hide();
    large.showOnce();
    large.hide();
    std::vector<qint64> smallShow, largeShow;
    for (int i = 0; i < rounds; ++i) {
        smallShow.push_back(small.showOnce());
        small.hide();
        largeShow.push_back(large.showOnce());
        large.hide();
    }

    // Keystrokes against the ranking alone over the same library, for the same queries; at
    // 100,000 also the field's echo against a plain line edit's.
    std::vector<qint64> keystroke100k, ranking100k, keystroke10k, ranking10k, echo100k, plainEcho;
    const SnippetSearch::Index index100k(large.library), index10k(medium.library);
    QLineEdit plain;
    plain.resize(400, 40);
    plain.show();
    PaintClock plainClock(&plain);
    QElapsedTimer timer;
    for (Panel *panel : {&large, &medium}) {
        const bool isLarge = panel == &large;
        const SnippetSearch::Index &index = isLarge ? index100k : index10k;
        panel->showOnce();
        sendKey(panel->view->searchField(), Qt::Key_D, QStringLiteral("d"));
        until([&] { return panel->model.query() == QLatin1String("d") && !panel->model.isRanking(); },
            "the first letter");
        for (int i = 0; i < rounds; ++i) {
            const QString next
                = panel->view->searchField()->text() == QLatin1String("d") ? QStringLiteral("do") : QStringLiteral("d");
            timer.start();
            {
                const auto ranked = index.rank(next);
                keep(ranked);
            }
            (isLarge ? ranking100k : ranking10k).push_back(timer.nsecsElapsed());
            qint64 echo = 0;
            (isLarge ? keystroke100k : keystroke10k).push_back(panel->typeOnce(&echo));
            if (!isLarge)
                continue;
            echo100k.push_back(echo);
            const qint64 before = plainClock.lastPaint();
            const qint64 start = plainClock.now();
            sendKey(&plain, Qt::Key_A, QStringLiteral("a"));
            until([&] { return plainClock.lastPaint() != before; }, "the plain field to paint");
            plainEcho.push_back(plainClock.lastPaint() - start);
        }
        if (panel->model.query() != QLatin1String("d") && panel->model.query() != QLatin1String("do"))
            std::printf("the keystrokes did not reach the search field: %s\n", qPrintable(panel->model.query()));
        panel->hide();
    }

    std::printf("later showing, 1,000 snippets              %9.3f ms\n", median(smallShow) / 1e6);
    std::printf("later showing, 100,000 snippets            %9.3f ms\n", median(largeShow) / 1e6);
    std::printf("letter to list, 10,000 snippets            %9.3f ms (ranking %.3f ms)\n", median(keystroke10k) / 1e6,
        median(ranking10k) / 1e6);
    std::printf("letter to list, 100,000 snippets           %9.3f ms (ranking %.3f ms)\n", median(keystroke100k) / 1e6,
        median(ranking100k) / 1e6);
    std::printf("letter ranked and shown in the model, 100,000 %9.3f ms, 10,000 %9.3f ms\n",
        median(large.settledAt) / 1e6, median(medium.settledAt) / 1e6);
    std::printf("letter painted in the field, 100,000       %9.3f ms (plain QLineEdit %.3f ms)\n",
        median(echo100k) / 1e6, median(plainEcho) / 1e6);
    std::printf("\nRatios of this run\n");
    printRatio("later showing 100,000 / 1,000", median(largeShow), median(smallShow), 2.0);
    printRatio("letter to list / ranking alone, 100,000", median(keystroke100k), median(ranking100k), 1.3);
    printRatio("  letter to list / ranking alone, 10,000", median(keystroke10k), median(ranking10k), 1.3);
    printRatio("letter painted / plain QLineEdit echo, 100,000", median(echo100k), median(plainEcho), 1.5);

    const QString self = QCoreApplication::applicationFilePath();
    for (const auto &[size, goal] : {std::pair {10000, 50.0}, std::pair {100000, 150.0}}) {
        const auto [resident, start, texts] = memoryAfterFirstPanel(self, size);
        std::printf("resident memory after the first panel, %6d snippets: %7.1f MB (goal %.0f MB) %s; before the "
                    "library %.1f MB, its texts alone %.1f MB\n",
            size, resident / 1024.0, goal, resident / 1024.0 <= goal ? "ok" : "MISSED", start / 1024.0, texts / 1024.0);
    }
    return 0;
}
