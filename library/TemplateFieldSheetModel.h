#pragma once

#include "library/TemplateFieldDraft.h"

#include <QObject>

// The state of the "Add a fill-in field" sheet: a draft that starts empty, the inputs its kind
// uses, and the insertion of its placeholder. Main thread only.
class TemplateFieldSheetModel : public QObject
{
    Q_OBJECT

public:
    explicit TemplateFieldSheetModel(QObject *parent = nullptr);

    const TemplateFieldDraft &draft() const { return m_draft; }
    void setName(const QString &name);
    void setKind(TemplateFieldDraft::Kind kind);
    void setDefaultValue(const QString &value);
    void setChoices(const QString &choices);

    bool usesDefault() const;
    bool usesChoices() const;
    std::optional<QString> placeholder() const { return m_draft.placeholder(); }
    // Computes the placeholder again; when there is one, reports it and answers true.
    bool insert();

    static QString hintText();

signals:
    void changed();
    void inserted(const QString &placeholder);

private:
    TemplateFieldDraft m_draft;
};
