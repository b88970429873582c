#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// What kind of fill-in field a placeholder asks for.
struct VariableKind
{
    enum class Type { Text, Choice, Multiline };

    Type type = Type::Text;
    // The default of a text or multiline field; may be empty.
    QString defaultValue;
    // The options of a choice: never empty, each non-empty and trimmed of blanks, no two equal.
    QStringList options;

    static VariableKind text(QString defaultValue = {});
    static VariableKind choice(QStringList options);
    static VariableKind multiline(QString defaultValue = {});

    // The options written after the first "|" of a placeholder: cut at every "|", each piece
    // trimmed of blanks, empty pieces and repeats dropped, in order of first appearance.
    static QStringList choiceOptions(QStringView text);

    friend bool operator==(const VariableKind &, const VariableKind &) = default;
};

size_t qHash(const VariableKind &kind, size_t seed = 0);

// One fill-in field of a template; its identity is its name.
struct TemplateVariable
{
    QString name;
    QString label;
    VariableKind kind;

    // The name made readable: "project_name" becomes "Project Name".
    static QString labelForName(QStringView name);
    // The fields a template asks for, in order; the first placeholder of a name decides.
    static QList<TemplateVariable> variables(QStringView text);

    friend bool operator==(const TemplateVariable &, const TemplateVariable &) = default;
};

size_t qHash(const TemplateVariable &variable, size_t seed = 0);
