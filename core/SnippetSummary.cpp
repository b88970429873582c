/*
 * Compares the ids, counts, flags and dates before the texts, so most differing pairs never reach
 * the Unicode comparison.
 */
#include "core/SnippetSummary.h"

#include "kit/Unicode.h"

bool operator==(const SnippetSummary &a, const SnippetSummary &b)
{
    if (a.id != b.id || a.useCount != b.useCount || a.isMonospaced != b.isMonospaced || a.lastUsedAt != b.lastUsedAt
        || a.tags.size() != b.tags.size())
        return false;
    if (!Unicode::canonicallyEqual(a.title, b.title) || !Unicode::canonicallyEqual(a.trigger, b.trigger)
        || !Unicode::canonicallyEqual(a.body, b.body))
        return false;
    // The sizes matched above, so one index fits both lists; the same tags in another order are
    // unequal.
    for (qsizetype i = 0; i < a.tags.size(); ++i) {
        if (!Unicode::canonicallyEqual(a.tags[i], b.tags[i]))
            return false;
    }
    return true;
}
