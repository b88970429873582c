/*
 * Holds the draft and announces each setter call with changed(), without comparing old and new
 * values, so a listener must not call a setter back unconditionally. Validity is not cached:
 * placeholder() and insert() work it out from the draft when asked.
 */
#include "library/TemplateFieldSheetModel.h"

TemplateFieldSheetModel::TemplateFieldSheetModel(QObject *parent)
    : QObject(parent)
{
}

void TemplateFieldSheetModel::setName(const QString &name)
{
    m_draft.name = name;
    emit changed();
}

void TemplateFieldSheetModel::setKind(TemplateFieldDraft::Kind kind)
{
    m_draft.kind = kind;
    emit changed();
}

void TemplateFieldSheetModel::setDefaultValue(const QString &value)
{
    m_draft.defaultValue = value;
    emit changed();
}

void TemplateFieldSheetModel::setChoices(const QString &choices)
{
    m_draft.choices = choices;
    emit changed();
}

bool TemplateFieldSheetModel::usesDefault() const
{
    return m_draft.kind == TemplateFieldDraft::Kind::DefaultText || m_draft.kind == TemplateFieldDraft::Kind::Multiline;
}

bool TemplateFieldSheetModel::usesChoices() const
{
    return m_draft.kind == TemplateFieldDraft::Kind::Choice;
}

// The text comes from the draft itself, not from what the view last displayed; on false no signal
// is sent, so the caller can keep its dialog open.
bool TemplateFieldSheetModel::insert()
{
    const std::optional<QString> text = m_draft.placeholder();
    if (!text)
        return false;
    emit inserted(*text);
    return true;
}

QString TemplateFieldSheetModel::hintText()
{
    return tr("Use a name like project_name. Defaults and choices can use plain text.");
}
