#pragma once

#include "core/SnippetSummary.h"

#include <QList>
#include <QString>

#include <optional>

// Ranks snippets for the text typed into a search field. A pure computation: nothing is kept
// between calls and nothing is read from the store, so it can run on every keystroke.
namespace SnippetSearch {

// The summaries that match the query, best first; for an empty query (after trimming and the
// one leading "/"), every summary in order of recent use.
QList<SnippetSummary> rank(const QString &query, const QList<SnippetSummary> &summaries);

// The score that `rank` gives one summary for a query, or none when the summary is dropped.
// Exposed so that the scores themselves can be checked.
std::optional<int> finalScore(const QString &query, const SnippetSummary &summary);

} // namespace SnippetSearch
