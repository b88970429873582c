#pragma once

#include "core/SnippetSummary.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Ranks snippets for the text typed into a search field. Nothing is read from the store: `rank`
// keeps nothing between calls, and an Index keeps only what it folded of its own summaries.
namespace SnippetSearch {

// The summaries that match the query, best first; for an empty query (after trimming and the
// one leading "/"), every summary in order of recent use.
QList<SnippetSummary> rank(const QString &query, const QList<SnippetSummary> &summaries);

// The score that `rank` gives one summary for a query, or none when the summary is dropped.
// Exposed so that the scores themselves can be checked.
std::optional<int> finalScore(const QString &query, const SnippetSummary &summary);

struct PreparedSnippet;

// A library made ready for ranking the same way `rank` does, for a caller that ranks the same
// library again and again: every snippet's searchable texts are folded once, every title's place
// in collation order is found once, and the empty query's order is kept. Immutable, so one ranking
// can read it on other threads while the owner builds the next version.
class Index
{
public:
    Index();
    explicit Index(const QList<SnippetSummary> &summaries);

    // This library with the given summaries replacing those of the same id (or added at the end)
    // and the ids removed. Unchanged snippets keep what was folded for them.
    Index updated(const QList<SnippetSummary> &changed, const QList<QUuid> &removed) const;

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const SnippetSummary &at(qsizetype position) const;
    QList<SnippetSummary> summaries() const;

    // The positions of `rank`'s result, in its order. `within`, when given, holds positions
    // in any order: only those are candidates (the matches of a query that this one extends). The
    // ranking stops early, answering none, once `cancelled` says so; it is asked from
    // the ranking's threads at once.
    std::optional<std::vector<qsizetype>> rank(const QString &query, const std::vector<qsizetype> *within = nullptr,
        const std::function<bool()> &cancelled = {}) const;

    // Whether every match of `query` is a match of `previous`, so that ranking `query` may be
    // limited to the matches of `previous`: the normalised query continues the earlier one, in
    // ASCII (where no Character boundary moves when letters are added).
    static bool narrows(const QString &query, const QString &previous);
    // Whether the query, normalised, is empty: its result is every snippet, in an order kept.
    static bool listsEverything(const QString &query);

private:
    // Ranks the titles in collation order into m_titleRank. `oldRanks` holds, by position, the
    // rank an unchanged entry had in the index this one was updated from, -1 for a new one; empty
    // when every title is new.
    void rankTitles(const std::vector<qint32> &oldRanks);
    void order();

    std::vector<std::shared_ptr<const PreparedSnippet>> m_entries;
    // Each title's place in collation order; equal titles share one.
    std::vector<qint32> m_titleRank;
    // Positions by use count (descending), then title, then position: the order of equal scores.
    std::vector<qsizetype> m_byUse;
    // The empty query's result.
    std::vector<qsizetype> m_recent;
};

} // namespace SnippetSearch
