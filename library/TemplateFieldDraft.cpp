/*
 * Turns the raw text of a fill-in field form into one "{{...}}" placeholder, or into nothing when
 * the input cannot make one. The kind picks the suffix after the name, and the assembled text then
 * goes through the template parser, whose reading must match it. Nothing is stored on the way, so
 * the result depends on the four inputs alone.
 */
#include "library/TemplateFieldDraft.h"

#include "core/SnippetTextHelpers.h"
#include "core/TemplateSegment.h"
#include "kit/Unicode.h"

#include <QSet>

const QList<TemplateFieldDraft::Kind> &TemplateFieldDraft::kinds()
{
    static const QList<Kind> all {Kind::Text, Kind::DefaultText, Kind::Choice, Kind::Multiline};
    return all;
}

QString TemplateFieldDraft::displayName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("Text");
    case Kind::DefaultText:
        return QStringLiteral("Text with a default");
    case Kind::Choice:
        return QStringLiteral("Choice");
    case Kind::Multiline:
        return QStringLiteral("Multiline text");
    }
    return {};
}

std::optional<TemplateFieldDraft::Kind> TemplateFieldDraft::kindNamed(QStringView name)
{
    // The lookup goes back through displayName(), so the match is exact and case-sensitive, and
    // two kinds with the same name would make the later one unreachable.
    for (Kind kind : kinds()) {
        if (displayName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

std::optional<QString> TemplateFieldDraft::placeholder() const
{
    const QString trimmedName = Unicode::trimmedWhiteSpace(name).toString();
    // On their own these would be fields, but they end blocks in other template languages.
    if (trimmedName == QLatin1String("end") || trimmedName == QLatin1String("else"))
        return std::nullopt;

    QString suffix;
    switch (kind) {
    case Kind::Text:
        break;
    case Kind::DefaultText:
        suffix = QLatin1Char('=') + defaultValue;
        break;
    case Kind::Choice: {
        QStringList options;
        for (QStringView line : SnippetText::splitLines(choices)) {
            const QStringView option = Unicode::trimmedBlank(line);
            if (!option.isEmpty())
                options.append(option.toString());
        }
        // The set only counts distinct options; the list keeps the typed order, because the first
        // option is the default. The lines "red", an empty one and "blue" give two options and the
        // suffix "|red|blue".
        if (QSet<QString>(options.cbegin(), options.cend()).size() < 2)
            return std::nullopt;
        // The bar separates options, so one typed as "a|b" would read back as two. The final check
        // compares only raw text and name and would not catch that by itself.
        for (const QString &option : options) {
            if (option.contains(QLatin1Char('|')))
                return std::nullopt;
        }
        suffix = QLatin1Char('|') + options.join(QLatin1Char('|'));
        break;
    }
    case Kind::Multiline:
        suffix = defaultValue.isEmpty() ? QStringLiteral(":multiline") : QStringLiteral(":multiline=") + defaultValue;
        break;
    }

    const QString candidate = QStringLiteral("{{") + trimmedName + suffix + QStringLiteral("}}");
    // The template language decides: only what it reads back as this one field is offered.
    const QList<TemplateSegment> segments = TemplateSegment::parse(candidate);
    if (segments.size() != 1)
        return std::nullopt;
    const TemplateSegment &segment = segments.first();
    if (segment.type != TemplateSegment::Type::Token || segment.token.type != TemplateToken::Type::Variable)
        return std::nullopt;
    if (segment.raw() != candidate || segment.token.variable.name != trimmedName)
        return std::nullopt;
    return candidate;
}
