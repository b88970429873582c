/*
 * Expansion turns a parsed template into one output string and a caret distance. Segments are
 * handled in order: literal text is copied, built-in placeholders are answered from the context,
 * and fields come from the given values or their defaults. The cursor position is noted as an
 * offset into the output while it grows, and becomes a count of Characters only once the text is
 * complete.
 */
#include "core/TemplateExpansion.h"

#include "core/TemplateDateFormat.h"
#include "core/TemplateSegment.h"

#include "kit/Unicode.h"

#include <algorithm>

namespace {

QString defaultOf(const VariableKind &kind)
{
    // A choice keeps its defaultValue empty, so its first option serves as the default; value(0)
    // gives an empty string if there are no options.
    if (kind.type == VariableKind::Type::Choice)
        return kind.options.value(0);
    return kind.defaultValue;
}

} // namespace

ExpandedSnippet ExpandedSnippet::expand(
    QStringView text, const QHash<QString, QString> &values, const ExpansionContext &context)
{
    QString output;
    QHash<QString, QString> resolvedDefaults;
    std::optional<qsizetype> cursorOffset;

    for (const TemplateSegment &segment : TemplateSegment::parse(text)) {
        if (segment.type == TemplateSegment::Type::Text) {
            output += segment.text;
            continue;
        }
        switch (segment.token.type) {
        case TemplateToken::Type::Clipboard:
            if (context.clipboard)
                output += *context.clipboard;
            break;
        case TemplateToken::Type::Date:
            output += TemplateDateFormat::date(context.now, context.timeZone);
            break;
        case TemplateToken::Type::Datetime:
            output += TemplateDateFormat::dateTime(context.now, context.timeZone);
            break;
        case TemplateToken::Type::Cursor:
            // Only the first cursor placeholder counts; later ones add no text and leave the
            // offset alone.
            if (!cursorOffset)
                cursorOffset = output.size();
            break;
        case TemplateToken::Type::Variable: {
            const TemplateVariable &variable = segment.token.variable;
            // The first placeholder of a name fixes the default for all of them: without a value,
            // "{{a=1}} {{a=2}}" expands to "1 1".
            auto resolved = resolvedDefaults.constFind(variable.name);
            if (resolved == resolvedDefaults.constEnd())
                resolved = resolvedDefaults.insert(variable.name, defaultOf(variable.kind));
            const auto value = values.constFind(variable.name);
            // A value that is present but empty still wins, so a field the user cleared expands to
            // nothing instead of its default.
            output += value != values.constEnd() ? *value : *resolved;
            break;
        }
        }
    }

    qint64 rewind = 0;
    if (cursorOffset) {
        // Counted on the whole text: a combining mark right after the cursor joins the Character
        // before it, so the left-arrow keystrokes do not pass over it separately.
        const qint64 total = Unicode::graphemeCount(output);
        const qint64 before = Unicode::graphemeCount(QStringView(output).first(*cursorOffset));
        // For "ab{{cursor}}cd" the total is 4 and 2 stand before the cursor, so the caret moves
        // back 2.
        rewind = std::max<qint64>(0, total - before);
    }
    return {output, rewind};
}
