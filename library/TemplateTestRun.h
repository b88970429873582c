#pragma once

#include "core/TemplateExpansion.h"
#include "core/TemplateVariable.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// One try of a template: its fields with their current values, the clipboard text once the user
// loaded it, and the moment and zone that "{{date}}" and "{{datetime}}" show, fixed for the try.
struct TemplateTestRun
{
    QString templateText;
    QList<TemplateVariable> variables;
    QHash<QString, QString> values;
    std::optional<QString> clipboard;
    QDateTime now;
    QTimeZone timeZone;

    // Every field at its default, the clipboard not loaded.
    static TemplateTestRun make(const QString &templateText, const QDateTime &now, const QTimeZone &timeZone);
    // A text or multiline field's default; a choice's first option (empty when it has none).
    static QString defaultValue(const TemplateVariable &variable);

    ExpandedSnippet expanded() const;
};
