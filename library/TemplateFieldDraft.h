#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the "Add a fill-in field" sheet edits: a name, a kind, a default and the choices (one per
// line). All four are kept when the kind changes; a kind ignores what it does not use.
struct TemplateFieldDraft
{
    enum class Kind { Text, DefaultText, Choice, Multiline };

    QString name;
    Kind kind = Kind::Text;
    QString defaultValue;
    QString choices;

    // The kinds in the order the sheet lists them.
    static const QList<Kind> &kinds();
    // The kind's name as the sheet shows it; the sheet shows these as written.
    static QString displayName(Kind kind);
    static std::optional<Kind> kindNamed(QStringView name);

    // The placeholder text that the template language reads back as exactly this one field, or
    // none when the draft does not make one.
    std::optional<QString> placeholder() const;

    friend bool operator==(const TemplateFieldDraft &, const TemplateFieldDraft &) = default;
};
