#include "core/TemplateSegment.h"

#include <optional>
#include <vector>

namespace {

struct Match
{
    qsizetype begin;
    qsizetype end;
    std::optional<TemplateToken> token;
};

bool isBraceOrLineFeed(QChar c)
{
    return c == u'{' || c == u'}' || c == u'\n';
}

// Every "{{", one or more characters other than braces and line feeds, "}}", left to right and
// without overlap. The excluded characters are all ASCII, so working on UTF-16 units never cuts
// a surrogate pair, and a lone surrogate is just another character. Each position is looked at
// a bounded number of times: a failed attempt stops at the next brace or line feed.
std::vector<Match> placeholderMatches(QStringView text)
{
    std::vector<Match> matches;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at + 5 <= size) {
        if (text[at] != u'{' || text[at + 1] != u'{') {
            ++at;
            continue;
        }
        qsizetype end = at + 2;
        while (end < size && !isBraceOrLineFeed(text[end]))
            ++end;
        if (end > at + 2 && end + 1 < size && text[end] == u'}' && text[end + 1] == u'}') {
            const QStringView inner = text.sliced(at + 2, end - at - 2);
            matches.push_back({at, end + 2, TemplateToken::fromPlaceholder(inner)});
            at = end + 2;
            continue;
        }
        ++at;
    }
    return matches;
}

} // namespace

TemplateSegment TemplateSegment::literal(QString text)
{
    return {Type::Text, std::move(text), {}};
}

TemplateSegment TemplateSegment::placeholder(TemplateToken token, QString raw)
{
    return {Type::Token, std::move(raw), std::move(token)};
}

QList<TemplateSegment> TemplateSegment::parse(QStringView text)
{
    std::vector<Match> matches = placeholderMatches(text);

    // A template written for another template language ({{#if}} ... {{else}} ... {{end}}) keeps
    // its "else" and "end" as text, so that they do not turn into fields of those names.
    const bool anyInvalid = std::any_of(matches.begin(), matches.end(), [](const Match &m) { return !m.token; });
    if (anyInvalid) {
        for (Match &match : matches) {
            const QStringView inner = text.sliced(match.begin + 2, match.end - match.begin - 4);
            if (inner == u"end" || inner == u"else")
                match.token.reset();
        }
    }

    QList<TemplateSegment> segments;
    qsizetype cursor = 0;
    for (Match &match : matches) {
        if (!match.token)
            continue;
        if (cursor < match.begin)
            segments.append(literal(text.sliced(cursor, match.begin - cursor).toString()));
        segments.append(
            placeholder(std::move(*match.token), text.sliced(match.begin, match.end - match.begin).toString()));
        cursor = match.end;
    }
    if (cursor < text.size())
        segments.append(literal(text.sliced(cursor).toString()));
    return segments;
}
