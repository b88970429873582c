#pragma once

#include "core/TemplateVariable.h"
#include "widgets/KeyHint.h"

#include "services/InsertionMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// The fill-in form's model: the template, its fields, one value per field name, the focused field
// and how the finished text is delivered. It answers the panel's prompt commands; the panel's
// owner expands and inserts. Observed values notify only on a real change, except single
// entries of `values`, which notify every time.
class VariablePrompt : public QObject
{
    Q_OBJECT

public:
    VariablePrompt(QString title, QString templateText, QList<TemplateVariable> variables, InsertionMode insertionMode,
        std::optional<QUuid> snippetID, QObject *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &templateText() const { return m_template; }
    const QList<TemplateVariable> &variables() const { return m_variables; }
    InsertionMode insertionMode() const { return m_insertionMode; }
    const std::optional<QUuid> &snippetID() const { return m_snippetID; }

    const QHash<QString, QString> &values() const { return m_values; }
    void setValues(const QHash<QString, QString> &values);
    // One entry, as a field's control writes it.
    QString value(const QString &name) const { return m_values.value(name); }
    void setValue(const QString &name, const QString &value);

    const std::optional<QString> &focusedName() const { return m_focusedName; }
    void setFocusedName(const std::optional<QString> &name);
    qint64 focusRequestCount() const { return m_focusRequestCount; }

    // The field named `focusedName`, or none.
    std::optional<TemplateVariable> focusedVariable() const;
    void moveFocus(int offset);
    void cycleChoice(int offset);
    // True: submit now. False: the focus moved on to the next field.
    bool advance();
    QList<KeyHint> shortcutHints() const;

signals:
    void valuesChanged();
    void focusedNameChanged();
    void focusRequestCountChanged();

private:
    // The position of the first field with that name, or -1.
    qsizetype indexOf(const std::optional<QString> &name) const;
    void requestFocus();

    QString m_title;
    QString m_template;
    QList<TemplateVariable> m_variables;
    InsertionMode m_insertionMode;
    std::optional<QUuid> m_snippetID;
    QHash<QString, QString> m_values;
    std::optional<QString> m_focusedName;
    qint64 m_focusRequestCount = 0;
};
