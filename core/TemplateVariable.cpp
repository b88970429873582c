/*
 * Fields of a template are described, labelled and collected here. The factories keep default text
 * and options apart: a choice carries only options, the other kinds only a default. Collecting the
 * fields relies on TemplateSegment::parse, so the form asks for the same placeholders that the
 * expansion later replaces.
 */
#include "core/TemplateVariable.h"

#include "core/TemplateSegment.h"

#include "kit/Unicode.h"

#include <QSet>

VariableKind VariableKind::text(QString defaultValue)
{
    return {Type::Text, std::move(defaultValue), {}};
}

VariableKind VariableKind::choice(QStringList options)
{
    return {Type::Choice, {}, std::move(options)};
}

VariableKind VariableKind::multiline(QString defaultValue)
{
    return {Type::Multiline, std::move(defaultValue), {}};
}

QStringList VariableKind::choiceOptions(QStringView text)
{
    QStringList options;
    QSet<QString> seen;
    for (QStringView piece : text.split(u'|', Qt::SkipEmptyParts)) {
        // Trimming comes before the duplicate test, so "a| a |b" gives "a" and "b".
        const QString option = Unicode::trimmedBlank(piece).toString();
        if (option.isEmpty() || seen.contains(option))
            continue;
        seen.insert(option);
        options.append(option);
    }
    return options;
}

// Covers the members that operator== compares; a member added to the type belongs in both, and
// equal values must hash equally.
size_t qHash(const VariableKind &kind, size_t seed)
{
    return qHashMulti(seed, int(kind.type), kind.defaultValue, kind.options);
}

QString TemplateVariable::labelForName(QStringView name)
{
    QStringList words;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last word is closed like the others. For
    // "project_name" the words end at 7, the underscore, and at 12, the size.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != u'_' && name[i] != u'-')
            continue;
        // Leading, trailing and doubled separators produce no empty words.
        if (i > start) {
            const QStringView piece = name.sliced(start, i - start);
            // Only the first Character is uppercased and the rest stays as written: "userID"
            // becomes "UserID".
            const QStringView first = Unicode::leftGraphemes(piece, 1);
            words.append(Unicode::uppercased(first).append(piece.sliced(first.size())));
        }
        start = i + 1;
    }
    // A name made of separators only, such as "__", is its own label, so the label is not left
    // empty.
    if (words.isEmpty())
        return name.toString();
    return words.join(u' ');
}

QList<TemplateVariable> TemplateVariable::variables(QStringView text)
{
    QList<TemplateVariable> fields;
    QSet<QString> taken;
    for (const TemplateSegment &segment : TemplateSegment::parse(text)) {
        if (segment.type != TemplateSegment::Type::Token || segment.token.type != TemplateToken::Type::Variable)
            continue;
        const TemplateVariable &variable = segment.token.variable;
        // A later placeholder of the same name is skipped even if its kind or default differs, in
        // line with the defaults used by ExpandedSnippet::expand.
        if (taken.contains(variable.name))
            continue;
        taken.insert(variable.name);
        fields.append(variable);
    }
    return fields;
}

size_t qHash(const TemplateVariable &variable, size_t seed)
{
    return qHashMulti(seed, variable.name, variable.label, variable.kind);
}
