/*
 * Sets up one trial of a template and expands it from its own stored values, so repeated
 * expansions use the same moment and zone until a caller changes them.
 */
#include "library/TemplateTestRun.h"

TemplateTestRun TemplateTestRun::make(const QString &templateText, const QDateTime &now, const QTimeZone &timeZone)
{
    TemplateTestRun run;
    run.templateText = templateText;
    run.variables = TemplateVariable::variables(templateText);
    for (const TemplateVariable &variable : run.variables)
        run.values.insert(variable.name, defaultValue(variable));
    run.now = now;
    run.timeZone = timeZone;
    return run;
}

QString TemplateTestRun::defaultValue(const TemplateVariable &variable)
{
    // value(0) gives an empty string for an empty list, where first() must not be called.
    if (variable.kind.type == VariableKind::Type::Choice)
        return variable.kind.options.value(0);
    return variable.kind.defaultValue;
}

ExpandedSnippet TemplateTestRun::expanded() const
{
    return ExpandedSnippet::expand(templateText, values, ExpansionContext {clipboard, now, timeZone});
}
