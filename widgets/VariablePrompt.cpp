/*
 * Holds the state of a form and turns navigation commands into changes of it, which listeners
 * learn of through signals. Focus is kept as a field name, not an index; each command looks up the
 * position with indexOf(), computes the new one and stores the name found there. Moving the focus
 * sends two signals, one for a changed name and one for the request itself. Values are kept by
 * name too, so fields with the same name share one.
 */
#include "widgets/VariablePrompt.h"

#include "core/KeyCaps.h"

namespace {

// Wraps in both directions: the remainder of truncating division takes the dividend's sign.
qsizetype wrapped(qsizetype value, qsizetype count)
{
    // For count 3, -1 gives (-1 + 3) % 3 = 2 and 3 gives 0. The count must not be zero, which both
    // callers rule out first.
    return ((value % count) + count) % count;
}

} // namespace

VariablePrompt::VariablePrompt(QString title, QString templateText, QList<TemplateVariable> variables,
    InsertionMode insertionMode, std::optional<QUuid> snippetID, QObject *parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_template(std::move(templateText))
    , m_variables(std::move(variables))
    , m_insertionMode(insertionMode)
    , m_snippetID(std::move(snippetID))
{
    for (const TemplateVariable &variable : m_variables) {
        if (m_values.contains(variable.name))
            continue; // the first field of a name wins
        const VariableKind &kind = variable.kind;
        // A choice starts on its first option, or empty when it has none; its default value is not
        // used.
        const QString initial = kind.type == VariableKind::Type::Choice
            ? (kind.options.isEmpty() ? QString() : kind.options.first())
            : kind.defaultValue;
        m_values.insert(variable.name, initial);
    }
    if (!m_variables.isEmpty())
        m_focusedName = m_variables.first().name;
}

void VariablePrompt::setValues(const QHash<QString, QString> &values)
{
    if (m_values == values)
        return;
    m_values = values;
    emit valuesChanged();
}

void VariablePrompt::setValue(const QString &name, const QString &value)
{
    // Adds the entry if the name is new; no check against the fields is made.
    m_values.insert(name, value);
    emit valuesChanged();
}

void VariablePrompt::setFocusedName(const std::optional<QString> &name)
{
    if (m_focusedName == name)
        return;
    m_focusedName = name;
    emit focusedNameChanged();
}

qsizetype VariablePrompt::indexOf(const std::optional<QString> &name) const
{
    if (!name)
        return -1;
    for (qsizetype i = 0; i < m_variables.size(); ++i) {
        if (m_variables.at(i).name == *name)
            return i;
    }
    return -1;
}

std::optional<TemplateVariable> VariablePrompt::focusedVariable() const
{
    const qsizetype index = indexOf(m_focusedName);
    return index < 0 ? std::nullopt : std::optional(m_variables.at(index));
}

void VariablePrompt::requestFocus()
{
    // The count differs on each request, so listeners hear of it even when the focused name stays
    // the same and setFocusedName() keeps quiet.
    ++m_focusRequestCount;
    emit focusRequestCountChanged();
}

void VariablePrompt::moveFocus(int offset)
{
    if (m_variables.isEmpty())
        return;
    qsizetype current = indexOf(m_focusedName);
    // With no known field focused, a step starts just outside the list: +1 goes from -1 to the
    // first field, and -1 goes from 0 to -1, which wraps to the last.
    if (current < 0)
        current = offset > 0 ? -1 : 0;
    setFocusedName(m_variables.at(wrapped(current + offset, m_variables.size())).name);
    requestFocus();
}

void VariablePrompt::cycleChoice(int offset)
{
    const auto variable = focusedVariable();
    if (!variable || variable->kind.type != VariableKind::Type::Choice || variable->kind.options.isEmpty())
        return;
    const QStringList &options = variable->kind.options;
    qsizetype index = options.indexOf(m_values.value(variable->name));
    // A value that is not among the options is treated like a missing focus in moveFocus(): +1
    // picks the first option, -1 the last.
    if (index < 0)
        index = offset > 0 ? -1 : 0;
    setValue(variable->name, options.at(wrapped(index + offset, options.size())));
}

bool VariablePrompt::advance()
{
    const qsizetype current = indexOf(m_focusedName);
    // Unlike moveFocus(), this does not wrap. With three distinct names, positions 0 and 1 move on
    // and 2 submits; so does a prompt without fields or focus.
    if (current < 0 || current == m_variables.size() - 1)
        return true;
    setFocusedName(m_variables.at(current + 1).name);
    requestFocus();
    return false;
}

QList<KeyHint> VariablePrompt::shortcutHints() const
{
    QList<KeyHint> hints;
    // With fewer than two fields there is no next one to go to.
    if (m_variables.size() >= 2) {
        hints.append({KeyCaps::tab(), tr("Next field")});
        hints.append({KeyCaps::returnKey(), tr("Next")});
    }
    const bool hasChoice = std::any_of(m_variables.begin(), m_variables.end(),
        [](const TemplateVariable &v) { return v.kind.type == VariableKind::Type::Choice; });
    if (hasChoice)
        hints.append({KeyCaps::leftRight(), tr("Choose")});
    // The submit hint names the outcome: only copyOnly reads as copying, every other mode as
    // pasting.
    hints.append({KeyCaps::command(KeyCaps::returnKey()),
        m_insertionMode == InsertionMode::copyOnly ? tr("Copy") : tr("Paste")});
    hints.append({KeyCaps::escape(), tr("Back")});
    return hints;
}
