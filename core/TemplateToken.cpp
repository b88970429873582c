/*
 * The text between a placeholder's braces is turned into a token here, or rejected. The longest
 * run of name characters is split off first, then the name is looked up among the built-ins, and
 * what follows the name selects the kind of field. A rejection matters beyond the one placeholder:
 * TemplateSegment::parse keeps it as literal text and then also stops treating "end" and "else" as
 * fields.
 */
#include "core/TemplateToken.h"

namespace {

// ASCII only, on purpose stricter than QChar::isLetter: a name with an accented letter ends at
// that letter, and the leftover makes the placeholder invalid.
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}

std::optional<TemplateToken::Type> builtInNamed(QStringView name)
{
    static const QHash<QString, TemplateToken::Type> builtIns = {
        {QStringLiteral("clipboard"), TemplateToken::Type::Clipboard},
        {QStringLiteral("date"), TemplateToken::Type::Date},
        {QStringLiteral("datetime"), TemplateToken::Type::Datetime},
        {QStringLiteral("cursor"), TemplateToken::Type::Cursor},
    };
    // The lookup is case-sensitive, so "{{Date}}" is an ordinary field named "Date".
    const auto found = builtIns.constFind(name.toString());
    if (found == builtIns.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

TemplateToken TemplateToken::builtIn(Type type)
{
    return {type, {}};
}

TemplateToken TemplateToken::field(TemplateVariable variable)
{
    return {Type::Variable, std::move(variable)};
}

std::optional<TemplateToken> TemplateToken::fromPlaceholder(QStringView placeholder)
{
    qsizetype nameLength = 0;
    while (nameLength < placeholder.size() && isNameCharacter(placeholder[nameLength]))
        ++nameLength;
    const QStringView name = placeholder.first(nameLength);
    // Names start with a letter or an underscore; "{{2nd}}" and "{{-x}}" stay text.
    if (name.isEmpty() || name[0].isDigit() || name[0] == u'-')
        return std::nullopt;
    const QStringView rest = placeholder.sliced(nameLength);
    const std::optional<Type> builtInType = builtInNamed(name);
    if (builtInType) {
        // Built-ins take no suffix: "{{date=today}}" is rejected rather than read as a field
        // called "date".
        if (!rest.isEmpty())
            return std::nullopt;
        return builtIn(*builtInType);
    }

    const auto fieldOf = [&](VariableKind kind) {
        return field({name.toString(), TemplateVariable::labelForName(name), std::move(kind)});
    };
    if (rest.isEmpty())
        return fieldOf(VariableKind::text());
    // The first character after the name decides, and the remainder is taken verbatim: "a=x|y" is
    // a text field with the default "x|y", not a choice.
    if (rest.startsWith(u'='))
        return fieldOf(VariableKind::text(rest.sliced(1).toString()));
    if (rest.startsWith(u'|')) {
        QStringList options = VariableKind::choiceOptions(rest.sliced(1));
        // With nothing but blanks and bars after the name, as in "{{a| |}}", the field becomes
        // plain text, which keeps the rule that a choice has at least one option.
        if (options.isEmpty())
            return fieldOf(VariableKind::text());
        return fieldOf(VariableKind::choice(std::move(options)));
    }
    static const QString multilineMarker = QStringLiteral(":multiline");
    if (rest.startsWith(multilineMarker)) {
        const QStringView after = rest.sliced(multilineMarker.size());
        if (after.isEmpty())
            return fieldOf(VariableKind::multiline());
        if (after.startsWith(u'='))
            return fieldOf(VariableKind::multiline(after.sliced(1).toString()));
    }
    // Reached by other leftovers, such as the space in "first name" or the tail of ":multilinex".
    return std::nullopt;
}
