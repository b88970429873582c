/*
 * The preview maps each parsed template segment to one display piece, leaving built-in
 * placeholders as written and showing fields by their current value.
 */
#include "core/TemplatePreview.h"

#include "core/TemplateSegment.h"

QList<PreviewSegment> PreviewSegment::segments(QStringView text, const QHash<QString, QString> &values)
{
    QList<PreviewSegment> preview;
    for (const TemplateSegment &segment : TemplateSegment::parse(text)) {
        if (segment.type == TemplateSegment::Type::Text) {
            preview.append({Type::Literal, segment.text});
            continue;
        }
        if (segment.token.type != TemplateToken::Type::Variable) {
            preview.append({Type::BuiltIn, segment.raw()});
            continue;
        }
        const QString &name = segment.token.variable.name;
        // A missing name and an empty value look alike here, unlike in ExpandedSnippet::expand,
        // where a present empty value is inserted. An unfilled "{{city=Rome}}" is shown as
        // "{{city}}", without its default.
        const QString value = values.value(name);
        if (!value.isEmpty())
            preview.append({Type::Filled, value});
        else
            preview.append({Type::Unfilled, QStringLiteral("{{") + name + QStringLiteral("}}")});
    }
    return preview;
}
