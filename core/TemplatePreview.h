#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// One piece of the live preview of a template being filled in.
struct PreviewSegment
{
    enum class Type {
        Literal, // template text
        Filled, // a field's current value
        Unfilled, // a field still without a value, shown as "{{name}}"
        BuiltIn, // a built-in placeholder's raw text, unexpanded
    };

    Type type = Type::Literal;
    QString text;

    // Values are taken as given: the caller fills them from the defaults beforehand.
    static QList<PreviewSegment> segments(QStringView text, const QHash<QString, QString> &values);

    friend bool operator==(const PreviewSegment &, const PreviewSegment &) = default;
};
