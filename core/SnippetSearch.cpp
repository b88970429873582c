#include "core/SnippetSearch.h"

#include "kit/Unicode.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <span>
#include <atomic>
#include <thread>
#include <vector>

namespace {

bool isAsciiText(QStringView text)
{
    char16_t bits = 0;
    for (QChar c : text)
        bits |= c.unicode();
    return bits < 0x80;
}

char32_t scalarAt(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    return c;
}

// One leading "/" goes, but only when it is a Character of its own ("/" with a combining mark
// is another Character).
QStringView droppingLeadingSlash(QStringView text)
{
    if (!text.startsWith(u'/'))
        return text;
    if (text.size() == 1 || text[1].unicode() < 0x80 || Unicode::leftGraphemes(text, 1).size() == 1)
        return text.mid(1);
    return text;
}

bool asciiContains(QStringView text, QStringView term);

// A text lower-cased and composed (NFC), with its Character boundaries, so that comparing
// Characters under canonical equivalence becomes comparing UTF-16 units at boundaries. ASCII
// text, by far the most common, needs neither ICU nor a boundary table: its only Character of
// more than one unit is CR LF. Caseless text is ASCII kept as written and read in lower case:
// a library's titles mostly start with a capital, and a folded copy of each doubled what they
// cost. A view: the text and its marks belong to a FoldedText or a KeptText.
class FoldedView
{
public:
    FoldedView() = default;
    FoldedView(QStringView text, const char *marks, bool caseless = false)
        : m_text(text)
        , m_marks(marks)
        , m_caseless(caseless)
    {
    }

    QStringView text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool isAscii() const { return !m_marks; }
    bool isCaseless() const { return m_caseless; }

    bool isBoundary(qsizetype i) const
    {
        if (i <= 0 || i >= m_text.size())
            return true;
        if (!m_marks)
            return !(m_text[i - 1] == u'\r' && m_text[i] == u'\n');
        return m_marks[i] != 0;
    }

    // The offset where the Character that starts at i ends.
    qsizetype nextBoundary(qsizetype i) const
    {
        if (!m_marks)
            return (m_text[i] == u'\r' && i + 1 < m_text.size() && m_text[i + 1] == u'\n') ? i + 2 : i + 1;
        do {
            ++i;
        } while (i < m_text.size() && !m_marks[i]);
        return i;
    }

    bool isLetterOrNumberAt(qsizetype i) const
    {
        if (!m_marks) {
            const char16_t c = m_text[i].unicode();
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        }
        const char32_t scalar = scalarAt(m_text, i);
        return Unicode::isAlphabetic(scalar) || Unicode::isNumeric(scalar);
    }

    bool isWhiteSpaceAt(qsizetype i) const { return Unicode::isWhiteSpace(scalarAt(m_text, i)); }

    // Whether the Characters from `at` on begin with the term's, the match ending at or before
    // `limit`.
    bool hasPrefixAt(qsizetype at, const FoldedView &term, qsizetype limit) const
    {
        const qsizetype end = at + term.size();
        return end <= limit && hasUnitsAt(at, term.text()) && isBoundary(end);
    }

    bool equals(const FoldedView &term) const { return size() == term.size() && hasUnitsAt(0, term.text()); }

    bool startsWith(const FoldedView &term) const { return hasPrefixAt(0, term, m_text.size()); }

    bool contains(const FoldedView &term) const
    {
        if (m_caseless)
            return term.isAscii() && asciiContains(m_text, term.text());
        qsizetype from = 0;
        while (true) {
            const qsizetype at = m_text.indexOf(term.text(), from);
            if (at < 0)
                return false;
            if (isBoundary(at) && isBoundary(at + term.size()))
                return true;
            from = at + 1;
        }
    }

protected:
    // Whether the units from `at` on are those of folded `units` (which fit in the text).
    bool hasUnitsAt(qsizetype at, QStringView units) const
    {
        if (!m_caseless)
            return m_text.sliced(at, units.size()) == units;
        for (qsizetype i = 0; i < units.size(); ++i) {
            char16_t c = m_text[at + i].unicode();
            if (c >= u'A' && c <= u'Z')
                c += 32;
            if (c != units[i].unicode())
                return false;
        }
        return true;
    }

    QStringView m_text;
    // One mark per unit and one past the end, set where a Character starts; none for ASCII text.
    const char *m_marks = nullptr;
    bool m_caseless = false;
};

// A text folded for one ranking. Buffers are kept for reuse within one ranking. Not copied: the
// view would read the other's buffers.
class FoldedText : public FoldedView
{
public:
    FoldedText() = default;
    FoldedText(const FoldedText &) = delete;
    FoldedText &operator=(const FoldedText &) = delete;
    FoldedText(FoldedText &&) noexcept = default;
    FoldedText &operator=(FoldedText &&) noexcept = default;

    void fold(QStringView raw)
    {
        m_marks = nullptr;
        if (isAsciiText(raw)) {
            if (std::none_of(raw.begin(), raw.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; })) {
                m_text = raw;
                return;
            }
            m_storage.resize(raw.size());
            char16_t *out = reinterpret_cast<char16_t *>(m_storage.data());
            for (qsizetype i = 0; i < raw.size(); ++i) {
                const char16_t c = raw[i].unicode();
                out[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            }
            m_text = m_storage;
            return;
        }
        m_storage = Unicode::nfc(Unicode::lowercased(raw));
        m_text = m_storage;
        if (!isAsciiText(m_text))
            markBoundaries();
    }

    // Takes a slice of text that is folded already (a word of the folded query).
    void adoptFolded(QStringView folded)
    {
        m_marks = nullptr;
        m_text = folded;
        if (!isAsciiText(folded))
            markBoundaries();
    }

    // Whether the text is the folding's own (not the raw text unchanged).
    bool isStored() const { return !m_text.isEmpty() && m_text.data() == m_storage.constData(); }

private:
    void markBoundaries()
    {
        m_boundaries.assign(size_t(m_text.size()) + 1, 0);
        for (QStringView character : Unicode::graphemes(m_text))
            m_boundaries[size_t(character.data() - m_text.data())] = 1;
        m_boundaries[size_t(m_text.size())] = 1;
        m_marks = m_boundaries.data();
    }

    QString m_storage;
    std::vector<char> m_boundaries;
};

// A folded text kept between rankings, as small as it goes: ASCII text, and any text that
// folding leaves unchanged, shares the raw text's storage (a summary's string); ASCII text
// keeps no marks.
class KeptText
{
public:
    KeptText() = default;

    // `raw` lies within `owner`.
    KeptText(QStringView raw, const QString &owner)
    {
        if (raw.isEmpty())
            return;
        if (isAsciiText(raw)) {
            m_storage = owner;
            m_offset = qint32(raw.data() - owner.constData());
            m_length = quint32(raw.size());
            m_caseless = std::any_of(raw.begin(), raw.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
            return;
        }
        FoldedText folded;
        folded.fold(raw);
        if (folded.isEmpty())
            return;
        // Folding through ICU makes a new string even when nothing changed.
        // The folding's buffer has room to grow; the copy kept has none.
        if (folded.isStored() && folded.text() != raw) {
            m_storage = folded.text().toString();
            m_offset = 0;
        } else {
            m_storage = owner;
            m_offset = qint32(raw.data() - owner.constData());
        }
        m_length = quint32(folded.size());
        if (!folded.isAscii()) {
            m_marks = std::make_unique<char[]>(size_t(m_length) + 1);
            for (qsizetype i = 0; i <= qsizetype(m_length); ++i)
                m_marks[size_t(i)] = folded.isBoundary(i) ? 1 : 0;
        }
    }

    FoldedView view() const
    {
        return {QStringView(m_storage).sliced(m_offset, qsizetype(m_length)), m_marks.get(), m_caseless != 0};
    }

private:
    QString m_storage;
    qint32 m_offset = 0;
    quint32 m_length : 31 = 0;
    quint32 m_caseless : 1 = 0;
    std::unique_ptr<char[]> m_marks;
};

// Whether ASCII text contains a lower-case ASCII term, ignoring ASCII case, at Character
// boundaries (in ASCII only CR LF is one Character of two units). Candidates are found with the
// vectorised single-character search, for the term's first letter in both cases.
bool asciiContains(QStringView text, QStringView term)
{
    const qsizetype length = term.size();
    const char16_t lower = term[0].unicode();
    const bool letter = lower >= u'a' && lower <= u'z';
    const QChar upper(letter ? char16_t(lower - 32) : lower);
    qsizetype nextLower = text.indexOf(QChar(lower));
    qsizetype nextUpper = letter ? text.indexOf(upper) : -1;
    while (nextLower >= 0 || nextUpper >= 0) {
        qsizetype at;
        if (nextUpper < 0 || (nextLower >= 0 && nextLower < nextUpper)) {
            at = nextLower;
            nextLower = text.indexOf(QChar(lower), at + 1);
        } else {
            at = nextUpper;
            nextUpper = text.indexOf(upper, at + 1);
        }
        const qsizetype end = at + length;
        if (end > text.size())
            return false;
        qsizetype k = 1;
        for (; k < length; ++k) {
            char16_t c = text[at + k].unicode();
            if (c >= u'A' && c <= u'Z')
                c += 32;
            if (c != term[k].unicode())
                break;
        }
        if (k < length)
            continue;
        const bool startsCharacter = at == 0 || !(text[at - 1] == u'\r' && text[at] == u'\n');
        const bool endsCharacter = end == text.size() || !(text[end - 1] == u'\r' && text[end] == u'\n');
        if (startsCharacter && endsCharacter)
            return true;
    }
    return false;
}

// Offsets in one title or query: 32 bits halve what every snippet keeps of its title's words.
struct Range
{
    qint32 begin;
    qint32 end;
};

// The title cut into words at every Character that is neither a letter nor a number.
void wordsOf(const FoldedView &text, std::vector<Range> &words)
{
    words.clear();
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); i = text.nextBoundary(i)) {
        const bool inWord = text.isLetterOrNumberAt(i);
        if (inWord && start < 0)
            start = i;
        else if (!inWord && start >= 0) {
            words.push_back({qint32(start), qint32(i)});
            start = -1;
        }
    }
    if (start >= 0)
        words.push_back({qint32(start), qint32(text.size())});
}

// The normalised form of one summary. Each field is built on first use, since most summaries
// are decided (or dropped) before the body is needed; the buffers are reused for the next summary.
class Haystack
{
public:
    void reset(const SnippetSummary &summary)
    {
        m_summary = &summary;
        m_built = 0;
    }

    const FoldedText &trigger()
    {
        if (once(TriggerBuilt))
            m_trigger.fold(droppingLeadingSlash(Unicode::trimmedWhiteSpace(m_summary->trigger)));
        return m_trigger;
    }

    const FoldedText &title()
    {
        if (once(TitleBuilt))
            m_title.fold(m_summary->title);
        return m_title;
    }

    const std::vector<Range> &titleWords()
    {
        if (once(WordsBuilt))
            wordsOf(title(), m_words);
        return m_words;
    }

    qsizetype tagCount() const { return m_summary->tags.size(); }

    const FoldedText &tag(qsizetype i)
    {
        if (once(TagsBuilt)) {
            if (m_tags.size() < size_t(tagCount()))
                m_tags.resize(size_t(tagCount()));
            for (qsizetype t = 0; t < tagCount(); ++t)
                m_tags[size_t(t)].fold(m_summary->tags[t]);
        }
        return m_tags[size_t(i)];
    }

    // Whether the body contains the term. A body of ASCII text, the common case, is searched in
    // place: bodies are long, and lower-casing a copy of each one cost more than the search.
    bool bodyContains(const FoldedView &term)
    {
        if (once(BodyChecked))
            m_bodyAscii = isAsciiText(m_summary->body);
        if (m_bodyAscii)
            return term.isAscii() && asciiContains(m_summary->body, term.text());
        if (once(BodyBuilt))
            m_body.fold(m_summary->body);
        return m_body.contains(term);
    }

private:
    enum Part { TriggerBuilt = 1, TitleBuilt = 2, WordsBuilt = 4, TagsBuilt = 8, BodyChecked = 16, BodyBuilt = 32 };

    bool once(Part part)
    {
        if (m_built & part)
            return false;
        m_built |= part;
        return true;
    }

    const SnippetSummary *m_summary = nullptr;
    int m_built = 0;
    FoldedText m_trigger;
    FoldedText m_title;
    std::vector<Range> m_words;
    std::vector<FoldedText> m_tags;
    bool m_bodyAscii = false;
    FoldedText m_body;
};

// Characters are short (mostly one unit): comparing them in line is much cheaper than a call
// to the general string comparison for each position of the title. `a` is read in lower case
// when caseless.
template <bool caseless>
inline bool sameUnits(QStringView a, qsizetype aBegin, qsizetype aEnd, QStringView b, qsizetype bBegin, qsizetype bEnd)
{
    if (aEnd - aBegin != bEnd - bBegin)
        return false;
    for (qsizetype i = 0; i < aEnd - aBegin; ++i) {
        char16_t c = a[aBegin + i].unicode();
        if (caseless && c >= u'A' && c <= u'Z')
            c += 32;
        if (c != b[bBegin + i].unicode())
            return false;
    }
    return true;
}

// The in-order Characters score of a term in a title: greedy, no backtracking.
std::optional<int> subsequenceScore(const FoldedView &term, const FoldedView &title)
{
    if (term.isEmpty())
        return std::nullopt;
    qsizetype termAt = 0;
    qsizetype matched = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype position = 0;
    for (qsizetype at = 0; at < title.size() && termAt < term.size(); ++position) {
        const qsizetype next = title.nextBoundary(at);
        const qsizetype termNext = term.nextBoundary(termAt);
        if (title.isCaseless() ? sameUnits<true>(title.text(), at, next, term.text(), termAt, termNext)
                               : sameUnits<false>(title.text(), at, next, term.text(), termAt, termNext)) {
            if (first < 0)
                first = position;
            last = position;
            termAt = termNext;
            ++matched;
        }
        at = next;
    }
    if (termAt < term.size())
        return std::nullopt;
    const qsizetype span = last - first + 1;
    return int(std::max<qsizetype>(1, matched * 99 / span));
}

template <typename Hay> std::optional<int> score(const FoldedView &term, Hay &haystack)
{
    const FoldedView &trigger = haystack.trigger();
    if (!trigger.isEmpty() && trigger.equals(term))
        return 1000;
    if (!trigger.isEmpty() && trigger.startsWith(term))
        return 900;
    const FoldedView &title = haystack.title();
    if (title.startsWith(term))
        return 800;
    for (const Range &word : haystack.titleWords()) {
        if (title.hasPrefixAt(word.begin, term, word.end))
            return 700;
    }
    for (qsizetype i = 0; i < haystack.tagCount(); ++i) {
        if (haystack.tag(i).startsWith(term))
            return 600;
    }
    if (const auto c = subsequenceScore(term, title))
        return 400 + *c;
    if (haystack.bodyContains(term))
        return 200;
    return std::nullopt;
}

// The query made ready once per call: the whole term and its words.
struct Query
{
    FoldedText whole;
    std::vector<FoldedText> words;

    explicit Query(const QString &typed)
    {
        whole.fold(droppingLeadingSlash(Unicode::trimmedWhiteSpace(typed)));
        std::vector<Range> ranges;
        qsizetype start = -1;
        for (qsizetype i = 0; i < whole.size(); i = whole.nextBoundary(i)) {
            const bool space = whole.isWhiteSpaceAt(i);
            if (!space && start < 0)
                start = i;
            else if (space && start >= 0) {
                ranges.push_back({qint32(start), qint32(i)});
                start = -1;
            }
        }
        if (start >= 0)
            ranges.push_back({qint32(start), qint32(whole.size())});
        if (ranges.size() >= 2) {
            words.resize(ranges.size());
            for (size_t w = 0; w < ranges.size(); ++w)
                words[w].adoptFolded(whole.text().sliced(ranges[w].begin, ranges[w].end - ranges[w].begin));
        }
    }

    template <typename Hay> std::optional<int> scoreOf(Hay &haystack) const
    {
        const std::optional<int> wholeScore = score(whole, haystack);
        if (words.empty())
            return wholeScore;
        int smallest = 0;
        for (size_t w = 0; w < words.size(); ++w) {
            const std::optional<int> wordScore = score(words[w], haystack);
            if (!wordScore)
                return wholeScore;
            smallest = w == 0 ? *wordScore : std::min(smallest, *wordScore);
        }
        return wholeScore ? std::max(*wholeScore, smallest) : smallest;
    }
};

// One summary on its way through the ranking. The sort keys travel with it, so that sorting
// reads no summary; `ordinal` is its place among the entries in input order.
struct Entry
{
    const SnippetSummary *summary;
    int score;
    qint64 useCount;
    qsizetype ordinal;
};

// Titles in the user's locale, case-insensitive (as Unicode::localeCompare compares them); only
// an answer of ascending puts one title first. Entries are sorted by their other keys first and
// then each run of equal keys by title: a one-letter query gives most of a library the same
// score, and collating titles log n times each was most of the ranking's time. Long runs are
// ordered by collation keys, made once per title (their byte order is the collator's order) in
// one pass in input order, which reads the titles front to back.
class TitleOrder
{
public:
    // `inInputOrder` holds the entries' summaries by ordinal.
    template <typename SameKeys>
    void sortRuns(
        std::vector<Entry> &entries, const std::vector<const SnippetSummary *> &inInputOrder, SameKeys sameKeys) const
    {
        std::vector<std::pair<size_t, size_t>> longRuns;
        std::vector<char> needsKey;
        size_t begin = 0;
        while (begin < entries.size()) {
            size_t end = begin + 1;
            while (end < entries.size() && sameKeys(entries[begin], entries[end]))
                ++end;
            if (end - begin >= keyedRunLength) {
                if (needsKey.empty())
                    needsKey.assign(entries.size(), 0);
                longRuns.emplace_back(begin, end);
                for (size_t i = begin; i < end; ++i)
                    needsKey[size_t(entries[i].ordinal)] = 1;
            } else if (end - begin > 1) {
                std::stable_sort(entries.begin() + begin, entries.begin() + end, [&](const Entry &a, const Entry &b) {
                    return Unicode::localeCompare(a.summary->title, b.summary->title) < 0;
                });
            }
            begin = end;
        }
        if (longRuns.empty())
            return;

        std::vector<std::optional<QCollatorSortKey>> keys(entries.size());
        for (size_t o = 0; o < entries.size(); ++o) {
            if (needsKey[o])
                keys[o].emplace(Unicode::localeSortKey(inInputOrder[o]->title));
        }
        // Each run is sorted as a compact list of (key, place in run); the place breaks ties, which
        // keeps equal titles in input order without the merge sort's buffer.
        std::vector<std::pair<const QCollatorSortKey *, size_t>> order;
        std::vector<Entry> run;
        for (const auto &[runBegin, runEnd] : longRuns) {
            order.clear();
            for (size_t i = runBegin; i < runEnd; ++i)
                order.emplace_back(&*keys[size_t(entries[i].ordinal)], i - runBegin);
            std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
                const int c = a.first->compare(*b.first);
                return c != 0 ? c < 0 : a.second < b.second;
            });
            run.assign(entries.begin() + runBegin, entries.begin() + runEnd);
            for (size_t k = 0; k < order.size(); ++k)
                entries[runBegin + k] = run[order[k].second];
        }
    }

private:
    static constexpr size_t keyedRunLength = 16;
};

// The empty query's order before titles: used before never used, and the later use first.
// Equal dates (and two unused) fall to the title order.
bool usedBefore(const SnippetSummary &a, const SnippetSummary &b)
{
    if (a.lastUsedAt.has_value() != b.lastUsedAt.has_value())
        return a.lastUsedAt.has_value();
    return a.lastUsedAt && *a.lastUsedAt > *b.lastUsedAt;
}

} // namespace

namespace SnippetSearch {

// One snippet of an Index: its summary and everything the ranking reads of it, folded once.
// A library's worth of these stays in memory: each part is kept at its exact size.
struct PreparedSnippet
{
    explicit PreparedSnippet(const SnippetSummary &from)
        : summary(from)
        , trigger(droppingLeadingSlash(Unicode::trimmedWhiteSpace(summary.trigger)), summary.trigger)
        , title(summary.title, summary.title)
        , bodyAscii(isAsciiText(summary.body))
    {
        std::vector<Range> titleWords;
        wordsOf(title.view(), titleWords);
        wordCount = qint32(titleWords.size());
        if (wordCount > 0) {
            words = std::make_unique<Range[]>(titleWords.size());
            std::copy(titleWords.begin(), titleWords.end(), words.get());
        }
        // at(), not [], which would give this summary a copy of the list of its own.
        if (std::any_of(
                summary.tags.cbegin(), summary.tags.cend(), [](const QString &tag) { return !isAsciiText(tag); })) {
            tags = std::make_unique<KeptText[]>(size_t(summary.tags.size()));
            for (qsizetype t = 0; t < summary.tags.size(); ++t)
                tags[size_t(t)] = KeptText(summary.tags.at(t), summary.tags.at(t));
        }
        if (!bodyAscii)
            body = std::make_unique<const KeptText>(summary.body, summary.body);
    }

    SnippetSummary summary;
    KeptText trigger;
    KeptText title;
    std::unique_ptr<Range[]> words;
    qint32 wordCount = 0;
    bool bodyAscii = true;
    // As many as the summary's tags, or none when they are all ASCII: those are read in place.
    std::unique_ptr<KeptText[]> tags;
    // Only for a body with non-ASCII text; an ASCII body is searched in place.
    std::unique_ptr<const KeptText> body;
};

} // namespace SnippetSearch

namespace {

// The haystack of a prepared snippet, with the interface of Haystack.
class PreparedHaystack
{
public:
    explicit PreparedHaystack(const SnippetSearch::PreparedSnippet &snippet)
        : m_snippet(snippet)
    {
    }

    FoldedView trigger() const { return m_snippet.trigger.view(); }
    FoldedView title() const { return m_snippet.title.view(); }
    std::span<const Range> titleWords() const { return {m_snippet.words.get(), size_t(m_snippet.wordCount)}; }
    qsizetype tagCount() const { return m_snippet.summary.tags.size(); }
    FoldedView tag(qsizetype i) const
    {
        if (!m_snippet.tags)
            return {m_snippet.summary.tags.at(i), nullptr, true};
        return m_snippet.tags[size_t(i)].view();
    }

    bool bodyContains(const FoldedView &term) const
    {
        if (m_snippet.bodyAscii)
            return term.isAscii() && asciiContains(m_snippet.summary.body, term.text());
        return m_snippet.body->view().contains(term);
    }

private:
    const SnippetSearch::PreparedSnippet &m_snippet;
};

// Below this many candidates one thread ranks faster than several start.
constexpr size_t parallelCandidates = 16384;
// Candidates scored between two looks at the cancellation.
constexpr size_t cancellationStride = 512;

// Runs `work(begin, end)` over slices of 0 … count, on several threads when there is enough to
// share; false when a slice answered false (it was cancelled).
template <typename Work> bool forEachInParallel(size_t count, const Work &work)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads
        = count < parallelCandidates ? 1 : std::clamp<size_t>(count / (parallelCandidates / 2), 1, cores);
    if (threads == 1)
        return work(size_t(0), count);
    std::vector<std::thread> workers;
    std::vector<char> done(threads, 0);
    const size_t step = (count + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t) {
        workers.emplace_back([&, t] { done[t] = work(std::min(count, t * step), std::min(count, (t + 1) * step)); });
    }
    done[0] = work(size_t(0), std::min(count, step));
    for (std::thread &worker : workers)
        worker.join();
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

} // namespace

namespace SnippetSearch {

QList<SnippetSummary> rank(const QString &query, const QList<SnippetSummary> &summaries)
{
    const Query q(query);
    std::vector<Entry> entries;
    std::vector<const SnippetSummary *> inInputOrder;
    const TitleOrder titleOrder;
    if (q.whole.isEmpty()) {
        entries.reserve(size_t(summaries.size()));
        for (const SnippetSummary &summary : summaries) {
            entries.push_back({&summary, 0, 0, qsizetype(entries.size())});
            inInputOrder.push_back(&summary);
        }
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return usedBefore(*a.summary, *b.summary); });
        titleOrder.sortRuns(entries, inInputOrder, [](const Entry &a, const Entry &b) {
            return !usedBefore(*a.summary, *b.summary) && !usedBefore(*b.summary, *a.summary);
        });
    } else {
        // Scores by input position, 0 for none (every score is at least 200).
        std::vector<qint16> scores(size_t(summaries.size()), 0);
        forEachInParallel(size_t(summaries.size()), [&](size_t begin, size_t end) {
            Haystack haystack;
            for (size_t i = begin; i < end; ++i) {
                haystack.reset(summaries[qsizetype(i)]);
                if (const std::optional<int> s = q.scoreOf(haystack))
                    scores[i] = qint16(*s);
            }
            return true;
        });
        for (qsizetype i = 0; i < summaries.size(); ++i) {
            if (const qint16 s = scores[size_t(i)]) {
                const SnippetSummary &summary = summaries[i];
                entries.push_back({&summary, s, summary.useCount, qsizetype(entries.size())});
                inInputOrder.push_back(&summary);
            }
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            if (a.score != b.score)
                return a.score > b.score;
            return a.useCount > b.useCount;
        });
        titleOrder.sortRuns(entries, inInputOrder,
            [](const Entry &a, const Entry &b) { return a.score == b.score && a.useCount == b.useCount; });
    }

    // Copying a summary touches the headers of all its texts. In input order those are read
    // front to back; in ranked order, on a large library, each would be a wait on memory.
    std::vector<qsizetype> rankOf(entries.size());
    for (size_t r = 0; r < entries.size(); ++r)
        rankOf[size_t(entries[r].ordinal)] = qsizetype(r);
    QList<SnippetSummary> ranked(qsizetype(entries.size()));
    SnippetSummary *const out = ranked.data();
    for (size_t o = 0; o < inInputOrder.size(); ++o)
        out[rankOf[o]] = *inInputOrder[o];
    return ranked;
}

std::optional<int> finalScore(const QString &query, const SnippetSummary &summary)
{
    const Query q(query);
    if (q.whole.isEmpty())
        return std::nullopt;
    Haystack haystack;
    haystack.reset(summary);
    return q.scoreOf(haystack);
}

} // namespace SnippetSearch

namespace SnippetSearch {

Index::Index() = default;

Index::Index(const QList<SnippetSummary> &summaries)
{
    m_entries.reserve(size_t(summaries.size()));
    for (const SnippetSummary &summary : summaries)
        m_entries.push_back(std::make_shared<const PreparedSnippet>(summary));
    rankTitles({});
    order();
}

Index Index::updated(const QList<SnippetSummary> &changed, const QList<QUuid> &removed) const
{
    Index next;
    next.m_entries = m_entries;
    // Whether each entry of `next` is one of this index's, kept: its title rank still orders it.
    std::vector<char> kept(m_entries.size(), 1);
    QHash<QUuid, size_t> positions;
    positions.reserve(qsizetype(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i)
        positions.insert(m_entries[i]->summary.id, i);
    for (const SnippetSummary &summary : changed) {
        auto entry = std::make_shared<const PreparedSnippet>(summary);
        if (const auto found = positions.constFind(summary.id); found != positions.cend()) {
            next.m_entries[*found] = std::move(entry);
            kept[*found] = 0;
        } else {
            positions.insert(summary.id, next.m_entries.size());
            next.m_entries.push_back(std::move(entry));
            kept.push_back(0);
        }
    }
    // The kept entries' old ranks, by their positions in `next` (-1 for a new entry).
    std::vector<qint32> oldRanks(next.m_entries.size(), -1);
    for (size_t i = 0; i < m_titleRank.size(); ++i) {
        if (kept[i])
            oldRanks[i] = m_titleRank[i];
    }
    if (!removed.isEmpty()) {
        const QSet<QUuid> gone(removed.cbegin(), removed.cend());
        size_t out = 0;
        for (size_t i = 0; i < next.m_entries.size(); ++i) {
            if (gone.contains(next.m_entries[i]->summary.id))
                continue;
            next.m_entries[out] = std::move(next.m_entries[i]);
            oldRanks[out] = oldRanks[i];
            ++out;
        }
        next.m_entries.resize(out);
        oldRanks.resize(out);
    }
    next.rankTitles(oldRanks);
    next.order();
    return next;
}

void Index::rankTitles(const std::vector<qint32> &oldRanks)
{
    const size_t n = m_entries.size();
    std::vector<qsizetype> fresh;
    std::vector<qsizetype> kept;
    for (size_t i = 0; i < n; ++i)
        (oldRanks.empty() || oldRanks[i] < 0 ? fresh : kept).push_back(qsizetype(i));
    m_titleRank.assign(n, 0);
    // Titles ranked by their collation keys, made for the ranking and dropped after it: a key
    // is several times the size of a rank. Equal keys share a rank, so that equal titles fall to
    // their positions, as in the ranking's stable sorts. Many changes rank every title again.
    if (kept.empty() || fresh.size() * 8 > n) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (const auto &entry : m_entries)
            keys.push_back(Unicode::localeSortKey(entry->summary.title));
        std::vector<qsizetype> byTitle(n);
        for (size_t i = 0; i < n; ++i)
            byTitle[i] = qsizetype(i);
        std::sort(byTitle.begin(), byTitle.end(), [&](qsizetype a, qsizetype b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)]);
            return c != 0 ? c < 0 : a < b;
        });
        qint32 rank = 0;
        for (size_t r = 0; r < n; ++r) {
            if (r > 0 && keys[size_t(byTitle[r])].compare(keys[size_t(byTitle[r - 1])]) != 0)
                ++rank;
            m_titleRank[size_t(byTitle[r])] = rank;
        }
        return;
    }

    // A few changes: the kept titles stay in their order, and each new one is placed among them
    // by keys made for the comparisons it needs.
    std::stable_sort(
        kept.begin(), kept.end(), [&](qsizetype a, qsizetype b) { return oldRanks[size_t(a)] < oldRanks[size_t(b)]; });
    struct Placed
    {
        qsizetype position;
        QCollatorSortKey key;
        size_t before; // the first kept title not ordered before this one
        bool equalsBefore;
    };
    std::vector<Placed> placed;
    placed.reserve(fresh.size());
    for (qsizetype position : fresh) {
        QCollatorSortKey key = Unicode::localeSortKey(m_entries[size_t(position)]->summary.title);
        size_t low = 0, high = kept.size();
        std::optional<int> atLow;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            const int c = Unicode::localeSortKey(m_entries[size_t(kept[middle])]->summary.title).compare(key);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle;
                atLow = c;
            }
        }
        // `atLow` is the comparison with kept[low] when the search made it; otherwise make it.
        if (low < kept.size() && !atLow)
            atLow = Unicode::localeSortKey(m_entries[size_t(kept[low])]->summary.title).compare(key);
        const bool equal = low < kept.size() && *atLow == 0;
        placed.push_back({position, std::move(key), low, equal});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.before != b.before)
            return a.before < b.before;
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.position < b.position;
    });

    // One merged walk numbers the ranks: a rank goes up between two titles that differ.
    qint32 rank = -1;
    size_t p = 0;
    const Placed *previousPlaced = nullptr;
    for (size_t k = 0; k <= kept.size(); ++k) {
        for (; p < placed.size() && placed[p].before == k; ++p) {
            const bool same
                = previousPlaced && previousPlaced->before == k && previousPlaced->key.compare(placed[p].key) == 0;
            if (!same)
                ++rank;
            m_titleRank[size_t(placed[p].position)] = rank;
            previousPlaced = &placed[p];
        }
        if (k == kept.size())
            break;
        const qsizetype position = kept[k];
        bool same;
        if (previousPlaced && previousPlaced->before == k)
            same = previousPlaced->equalsBefore;
        else
            same = k > 0 && oldRanks[size_t(kept[k - 1])] == oldRanks[size_t(position)];
        if (!same || rank < 0)
            ++rank;
        m_titleRank[size_t(position)] = rank;
        previousPlaced = nullptr;
    }
}

const SnippetSummary &Index::at(qsizetype position) const
{
    return m_entries[size_t(position)]->summary;
}

QList<SnippetSummary> Index::summaries() const
{
    QList<SnippetSummary> out;
    out.reserve(size());
    for (const auto &entry : m_entries)
        out.append(entry->summary);
    return out;
}

void Index::order()
{
    const size_t n = m_entries.size();
    const std::vector<qint32> &titleRank = m_titleRank;
    std::vector<qsizetype> byTitle(n);
    for (size_t i = 0; i < n; ++i)
        byTitle[i] = qsizetype(i);

    m_byUse = byTitle;
    std::sort(m_byUse.begin(), m_byUse.end(), [&](qsizetype a, qsizetype b) {
        const qint64 ua = m_entries[size_t(a)]->summary.useCount, ub = m_entries[size_t(b)]->summary.useCount;
        if (ua != ub)
            return ua > ub;
        if (titleRank[size_t(a)] != titleRank[size_t(b)])
            return titleRank[size_t(a)] < titleRank[size_t(b)];
        return a < b;
    });

    m_recent = std::move(byTitle);
    std::sort(m_recent.begin(), m_recent.end(), [&](qsizetype a, qsizetype b) {
        const SnippetSummary &x = m_entries[size_t(a)]->summary, &y = m_entries[size_t(b)]->summary;
        if (usedBefore(x, y))
            return true;
        if (usedBefore(y, x))
            return false;
        if (titleRank[size_t(a)] != titleRank[size_t(b)])
            return titleRank[size_t(a)] < titleRank[size_t(b)];
        return a < b;
    });
}

std::optional<std::vector<qsizetype>> Index::rank(
    const QString &query, const std::vector<qsizetype> *within, const std::function<bool()> &cancelled) const
{
    const Query q(query);
    if (q.whole.isEmpty())
        return m_recent;

    // Scores by position, 0 for none (every score is at least 200).
    const size_t n = m_entries.size();
    std::vector<qint16> scores(n, 0);
    // The candidates as marks by position: scoring then reads the library front to back, as
    // without them, whatever order they came in.
    std::vector<char> isCandidate;
    if (within) {
        isCandidate.assign(n, 0);
        for (qsizetype position : *within)
            isCandidate[size_t(position)] = 1;
    }
    const size_t candidates = n;
    std::atomic<bool> stopped = false;
    const bool finished = forEachInParallel(candidates, [&](size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            if ((c - begin) % cancellationStride == 0
                && (stopped.load(std::memory_order_relaxed) || (cancelled && cancelled()))) {
                stopped = true;
                return false;
            }
            if (within && !isCandidate[c])
                continue;
            const size_t position = c;
            PreparedHaystack haystack(*m_entries[position]);
            if (const std::optional<int> s = q.scoreOf(haystack))
                scores[position] = qint16(*s);
        }
        return true;
    });
    if (!finished)
        return std::nullopt;

    // Scores lie between 200 and 1000: a counting sort over the order of equal scores gives the
    // ranking's order without comparing.
    constexpr int lowest = 200, highest = 1000;
    std::vector<qsizetype> starts(highest - lowest + 2, 0);
    for (size_t i = 0; i < n; ++i) {
        if (scores[i])
            ++starts[size_t(highest - scores[i]) + 1];
    }
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<qsizetype> ranked(size_t(starts.back()));
    for (qsizetype position : m_byUse) {
        if (const qint16 s = scores[size_t(position)])
            ranked[size_t(starts[size_t(highest - s)]++)] = position;
    }
    return ranked;
}

bool Index::listsEverything(const QString &query)
{
    return Query(query).whole.isEmpty();
}

bool Index::narrows(const QString &query, const QString &previous)
{
    const Query now(query), before(previous);
    return !before.whole.isEmpty() && now.whole.isAscii() && before.whole.isAscii()
        && now.whole.text().startsWith(before.whole.text());
}

} // namespace SnippetSearch
