#pragma once

#include "core/TemplateVariable.h"
#include "services/InsertionMode.h"
#include "widgets/VariablePrompt.h"

#include <memory>

// Small fill-in prompts shared by the prompt, prompt view and panel model tests.
namespace PromptFixtures {

inline TemplateVariable field(const QString &name, VariableKind kind)
{
    return {name, TemplateVariable::labelForName(name), std::move(kind)};
}

// a: text with default x; b: choice p, q, r; c: multiline, empty default.
inline QList<TemplateVariable> abc()
{
    return {field("a", VariableKind::text("x")), field("b", VariableKind::choice({"p", "q", "r"})),
        field("c", VariableKind::multiline())};
}

inline std::shared_ptr<VariablePrompt> prompt(QList<TemplateVariable> fields, InsertionMode mode = InsertionMode::paste)
{
    return std::make_shared<VariablePrompt>("Title", "{{a}}", std::move(fields), mode, std::nullopt);
}

} // namespace PromptFixtures
