#pragma once

#include "core/TemplateToken.h"

#include <QList>
#include <QString>
#include <QStringView>

// One piece of a parsed template: literal text, or a valid placeholder with its text as written.
// Joining the texts of the segments in order gives back the template exactly.
struct TemplateSegment
{
    enum class Type { Text, Token };

    Type type = Type::Text;
    // The literal text (never empty), or for a token its raw text, both brace pairs included.
    QString text;
    // Set for a token only.
    TemplateToken token;

    static TemplateSegment literal(QString text);
    static TemplateSegment placeholder(TemplateToken token, QString raw);

    const QString &raw() const { return text; }

    // Never fails: whatever does not form a valid placeholder is literal text.
    static QList<TemplateSegment> parse(QStringView text);

    friend bool operator==(const TemplateSegment &, const TemplateSegment &) = default;
};
