// Ranking and template parsing, measured against plain baselines in the same run. The ratios
// are printed at the end, side by side with the bounds they must keep.
#include "core/SnippetSearch.h"
#include "core/TemplateSegment.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const QStringList words = {
    "the",
    "docker",
    "list",
    "containers",
    "review",
    "prompt",
    "commit",
    "message",
    "meeting",
    "follow",
    "up",
    "notes",
    "server",
    "deploy",
    "build",
    "release",
    "query",
    "select",
    "from",
    "where",
    "order",
    "by",
    "config",
    "yaml",
    "kubectl",
    "get",
    "pods",
    "email",
    "reply",
    "thanks",
    "schedule",
    "invoice",
    "customer",
    "support",
    "ticket",
    "status",
    "weekly",
    "report",
    "summary",
    "branch",
    "merge",
    "rebase",
    "test",
    "python",
    "script",
    "install",
    "package",
    "version",
    "update",
    "change",
    "log",
    "error",
    "warning",
    "debug",
    "function",
    "return",
    "value",
    "string",
    "array",
    "object",
    "template",
    "sign",
    "off",
    "regards",
    "address",
    "phone",
    "calendar",
    "agenda",
    "project",
    "roadmap",
    "draft",
    "final",
};
// These cover accents, CJK, an emoji that takes two UTF-16 units, and letters whose case mapping
// can change the length: the sharp s becomes SS in upper case.
const QStringList unusual = {"caf\u00e9", "na\u00efve", "\u6771\u4eac", "\U0001F44D", "stra\u00dfe", "\u0130zmir"};
const QStringList tagWords = {"cli", "git", "email", "sql", "ai", "docs", "work", "ops", "k8s", "personal"};

// The length is drawn from minLength to maxLength inclusive; the + 1 is there because bounded()
// excludes its upper limit. Only whole words are added, so the text can pass the target: at 19 of
// 20 units, a space and "docker" bring it to 26.
QString sentence(QRandomGenerator &random, int minLength, int maxLength, bool allowUnusual)
{
    const int target = random.bounded(minLength, maxLength + 1);
    QString text;
    text.reserve(target + 16);
    int wordsInLine = 0;
    while (text.size() < target) {
        // A line break is possible only once the line holds 13 words, and then with a chance of
        // one in four. On shorter lines && stops early and no random number is drawn.
        if (!text.isEmpty())
            text += wordsInLine > 12 && random.bounded(4) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
        if (text.endsWith(u'\n'))
            wordsInLine = 0;
        // The chance applies to each word, so even a text that allows unusual words may end up
        // with none. When they are not allowed no number is drawn here, which shifts the rest of
        // the sequence.
        if (allowUnusual && random.bounded(200) == 0)
            text += unusual[random.bounded(unusual.size())];
        else if (random.bounded(60) == 0)
            text += QStringLiteral("{{name}}");
        else
            text += words[random.bounded(words.size())];
        ++wordsInLine;
    }
    return text;
}

QList<SnippetSummary> library(int count)
{
    // The fixed seed makes titles, bodies, tags and counts repeatable from run to run. The ids are
    // not, since createUuid() doesn't use this generator.
    QRandomGenerator random(4242);
    QList<SnippetSummary> summaries;
    summaries.reserve(count);
    for (int i = 0; i < count; ++i) {
        SnippetSummary s;
        s.id = QUuid::createUuid();
        QString title = sentence(random, 10, 40, false);
        // Safe to index, because a sentence of at least 10 units is never empty. A title that
        // begins with "{{name}}" stays as it is.
        title[0] = title[0].toUpper();
        s.title = title;
        // About seven snippets in ten get a trigger. The suffix wraps at 97, so snippet 100 gets
        // 3, as in "/docker3", and two snippets may share a trigger.
        if (random.bounded(10) < 7)
            s.trigger = u'/' + words[random.bounded(words.size())] + QString::number(i % 97);
        // Gives zero to three tags. They are drawn independently, so one snippet can carry the
        // same tag twice.
        for (int t = random.bounded(4); t > 0; --t)
            s.tags.append(tagWords[random.bounded(tagWords.size())]);
        // About one body in twenty holds a non-ASCII word somewhere.
        s.body = sentence(random, 200, 2000, random.bounded(20) == 0);
        s.useCount = random.bounded(3) == 0 ? 0 : random.bounded(60);
        summaries.append(s);
    }
    return summaries;
}

// Generates each size once and shares it between benchmarks, so they read the same data. The
// benchmarks call it ahead of their timed loops. The reference stays valid when another size is
// added, because std::map doesn't move its elements.
const QList<SnippetSummary> &summaries(int count)
{
    static std::map<int, QList<SnippetSummary>> cache;
    auto found = cache.find(count);
    if (found == cache.end())
        found = cache.emplace(count, library(count)).first;
    return found->second;
}

// The benchmarks take an index into this array as an argument. A new query therefore also needs
// its index in the ArgsProduct lists, and the loops to 4 in main extended.
const char *const queries[] = {"e", "do", "git", "list"};

// The baseline: one std::search pass over every title and body, counting every occurrence.
void BM_StdSearchPass(benchmark::State &state)
{
    const QList<SnippetSummary> &list = summaries(int(state.range(1)));
    const std::u16string needle = QString::fromLatin1(queries[state.range(0)]).toStdU16String();
    for (auto _ : state) {
        qsizetype hits = 0;
        for (const SnippetSummary &s : list) {
            for (const QString *text : {&s.title, &s.body}) {
                const char16_t *begin = reinterpret_cast<const char16_t *>(text->constData());
                const char16_t *end = begin + text->size();
                // The search resumes one unit after the start of a hit, not after its end, so
                // overlapping occurrences count too. At that point at is before end, so at + 1
                // never passes it.
                for (const char16_t *at = std::search(begin, end, needle.begin(), needle.end()); at != end;
                     at = std::search(at + 1, end, needle.begin(), needle.end()))
                    ++hits;
            }
        }
        // Keeps the compiler from dropping the whole search because nothing else uses the count.
        benchmark::DoNotOptimize(hits);
    }
}
// The first argument picks the query and the second the library size, giving names such as
// BM_StdSearchPass/2/10000. main looks the results up by these names, so changing the arguments or
// their order would make its ratios disappear.
BENCHMARK(BM_StdSearchPass)
    ->ArgsProduct({{0, 1, 2, 3}, {10000}})
    ->ArgsProduct({{0, 1, 2, 3}, {100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Rank(benchmark::State &state)
{
    const QList<SnippetSummary> &list = summaries(int(state.range(1)));
    const QString query = QString::fromLatin1(queries[state.range(0)]);
    qsizetype matched = 0;
    for (auto _ : state) {
        // The result list is destroyed at the end of each pass, so its release is part of the
        // measured time.
        const QList<SnippetSummary> ranked = SnippetSearch::rank(query, list);
        matched = ranked.size();
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
}
BENCHMARK(BM_Rank)
    ->ArgsProduct({{0, 1, 2, 3}, {10000}})
    ->ArgsProduct({{0, 1, 2, 3}, {100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Keeps one index per size, made on the first request. BM_IndexRank asks for it before its loop,
// so the building, which BM_IndexBuild measures, doesn't enter the ranking times.
const SnippetSearch::Index &indexOf(int count)
{
    static std::map<int, SnippetSearch::Index> cache;
    auto found = cache.find(count);
    if (found == cache.end())
        found = cache.emplace(count, SnippetSearch::Index(summaries(count))).first;
    return found->second;
}

// The panel's ranking: the same results over an index made once for the library.
void BM_IndexRank(benchmark::State &state)
{
    const SnippetSearch::Index &index = indexOf(int(state.range(1)));
    const QString query = QString::fromLatin1(queries[state.range(0)]);
    qsizetype matched = 0;
    for (auto _ : state) {
        const auto ranked = index.rank(query);
        matched = qsizetype(ranked->size());
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
}
BENCHMARK(BM_IndexRank)
    ->ArgsProduct({{0, 1, 2, 3}, {10000}})
    ->ArgsProduct({{0, 1, 2, 3}, {100000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What the first showing of the panel pays once: the index of the whole library.
void BM_IndexBuild(benchmark::State &state)
{
    const QList<SnippetSummary> &list = summaries(int(state.range(0)));
    for (auto _ : state) {
        // A new index is made in each iteration and destroyed at its end, so the time covers both.
        SnippetSearch::Index index(list);
        benchmark::DoNotOptimize(index.size());
    }
}
// A fixed count of two replaces the library's own choice of how many iterations to run.
BENCHMARK(BM_IndexBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

QString templateOf(qsizetype bytes)
{
    QRandomGenerator random(77);
    // Well-formed fields are mixed with stray and unmatched braces, so the parser also meets
    // openings that lead to no field.
    const QStringList pieces = {"{{name}}", "{{x=default}}", "{{pick|a|b|c}}", "{{ not one }}", "{{date}}", "{", "}}",
        "{{", "\n", "{{notes:multiline}}"};
    QString text;
    text.reserve(bytes / 2 + 64);
    // UTF-16 units stand for bytes here: the text is ASCII, so its UTF-8 form has that many bytes.
    while (text.size() < bytes) {
        text += sentence(random, 20, 80, false);
        text += pieces[random.bounded(pieces.size())];
    }
    // Brings the text to exactly the requested size, so that the 2 MiB input is twice the 1 MiB
    // one. The cut may fall inside a field.
    text.truncate(bytes);
    return text;
}

void BM_ParseTemplate(benchmark::State &state)
{
    const QString text = templateOf(state.range(0));
    for (auto _ : state) {
        const QList<TemplateSegment> segments = TemplateSegment::parse(text);
        benchmark::DoNotOptimize(segments.size());
    }
}
// The arguments are 1048576 and 2097152; the same numbers appear in the names main uses for the
// parse ratio.
BENCHMARK(BM_ParseTemplate)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

// Keeps the fastest repetition (wall time) of every benchmark, so that main can print the ratios;
// on a shared machine the fastest run is the one least disturbed by the others.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // Keyed by benchmark name without the "/real_time" suffix; the values are seconds per
    // iteration, whatever unit the benchmark prints in.
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // With several repetitions the library also reports aggregates such as the mean and
            // the standard deviation. A small deviation would otherwise win as the fastest time.
            if (run.run_type != Run::RT_Iteration)
                continue;
            // Wall time: the ranking of a large library runs on several threads.
            const double time = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // UseRealTime() adds a suffix to the name. "BM_Rank/0/10000/real_time" is cut to
            // "BM_Rank/0/10000", the form main looks up.
            std::string name = run.run_name.str();
            if (const auto suffix = name.find("/real_time"); suffix != std::string::npos)
                name.erase(suffix);
            // emplace() leaves an existing entry alone and reports added as false; the smaller of
            // the two times is then kept.
            const auto [entry, added] = seconds.emplace(name, time);
            if (!added)
                entry->second = std::min(entry->second, time);
        }
        // The base class still prints the usual table; without this call the override would
        // silence it.
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const std::map<std::string, double> &seconds, const std::string &what, const std::string &numerator,
    const std::string &denominator, double bound)
{
    const auto top = seconds.find(numerator);
    const auto bottom = seconds.find(denominator);
    // A benchmark that didn't run, for example because of --benchmark_filter, has no entry, and
    // its line is left out. The last test also rules out a division by zero.
    if (top == seconds.end() || bottom == seconds.end() || bottom->second <= 0)
        return;
    const double ratio = top->second / bottom->second;
    std::printf("%-44s %8.3f ms / %8.3f ms = %6.2fx  (bound %.1fx) %s\n", what.c_str(), top->second * 1e3,
        bottom->second * 1e3, ratio, bound, ratio <= bound ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Titles are collated as for a user of an English locale (the "C" locale collates by code point).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Five repetitions unless told otherwise; the ratios use the fastest of each.
    std::vector<char *> arguments(argv, argv + argc);
    // The argument list holds only a raw pointer to these characters, so the string has to outlive
    // the call to Initialize.
    std::string repetitions = "--benchmark_repetitions=5";
    // Any argument that starts with the flag's name, such as --benchmark_repetitions=3, keeps the
    // default from being added.
    if (std::none_of(argv + 1, argv + argc,
            [](const char *a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; }))
        arguments.push_back(repetitions.data());
    int count = int(arguments.size());
    // Initialize takes the flags it recognises out of the array and lowers count to match, hence
    // the separate variable.
    benchmark::Initialize(&count, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::map<std::string, double> &s = reporter.seconds;
    std::printf("\nRatios of this run\n");
    for (int q = 0; q < 4; ++q) {
        const std::string n = std::to_string(q);
        printRatio(s, std::string("rank 10k \"") + queries[q] + "\" vs std::search pass", "BM_Rank/" + n + "/10000",
            "BM_StdSearchPass/" + n + "/10000", 4.0);
    }
    // Ten times the snippets should take about ten times as long, so a bound of 12 leaves a fifth
    // for costs that grow faster, such as sorting.
    for (int q = 0; q < 4; ++q) {
        const std::string n = std::to_string(q);
        printRatio(s, std::string("rank 100k vs 10k \"") + queries[q] + "\"", "BM_Rank/" + n + "/100000",
            "BM_Rank/" + n + "/10000", 12.0);
        // The same data read by the baseline, for what the memory alone costs at that size.
        printRatio(s, std::string("  std::search 100k vs 10k \"") + queries[q] + "\"",
            "BM_StdSearchPass/" + n + "/100000", "BM_StdSearchPass/" + n + "/10000", 12.0);
    }
    for (int q = 0; q < 4; ++q) {
        const std::string n = std::to_string(q);
        printRatio(s, std::string("index rank 100k vs 10k \"") + queries[q] + "\"", "BM_IndexRank/" + n + "/100000",
            "BM_IndexRank/" + n + "/10000", 12.0);
    }
    for (int q = 0; q < 4; ++q) {
        const std::string n = std::to_string(q);
        printRatio(s, std::string("index rank 100k \"") + queries[q] + "\" vs std::search pass",
            "BM_IndexRank/" + n + "/100000", "BM_StdSearchPass/" + n + "/100000", 4.0);
    }
    // With a bound of 1.0, the prepared index is reported as missed as soon as it is slower than
    // ranking without one.
    for (int q = 0; q < 4; ++q) {
        const std::string n = std::to_string(q);
        printRatio(s, std::string("  index rank vs plain rank 100k \"") + queries[q] + "\"",
            "BM_IndexRank/" + n + "/100000", "BM_Rank/" + n + "/100000", 1.0);
    }
    // Linear parsing gives about 2 for twice the text and quadratic parsing about 4, so a bound of
    // 2.5 tells them apart.
    printRatio(s, "parse 2 MiB vs 1 MiB template", "BM_ParseTemplate/2097152", "BM_ParseTemplate/1048576", 2.5);
    benchmark::Shutdown();
    return 0;
}
