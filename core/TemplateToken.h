#pragma once

#include "core/TemplateVariable.h"

#include <QStringView>

#include <optional>

// What a valid placeholder stands for.
struct TemplateToken
{
    enum class Type { Variable, Clipboard, Date, Datetime, Cursor };

    Type type = Type::Variable;
    // Set for a variable only.
    TemplateVariable variable;

    static TemplateToken builtIn(Type type);
    static TemplateToken field(TemplateVariable variable);

    // The text between the braces, parsed; none when it is not a valid placeholder.
    static std::optional<TemplateToken> fromPlaceholder(QStringView placeholder);

    friend bool operator==(const TemplateToken &, const TemplateToken &) = default;
};
