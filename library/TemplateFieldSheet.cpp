/*
 * Builds the form and keeps it in step with the model. User input goes one way into the model's
 * setters; each setter emits changed(), and showDraft() then updates row visibility, preview, hint
 * and Insert button from the model, without writing to the input fields. The Insert button asks
 * the model for the placeholder once more and closes the dialog only when there was one.
 */
#include "library/TemplateFieldSheet.h"

#include "library/SheetParts.h"
#include "widgets/HUDStyle.h"
#include "widgets/ScratchpadEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TemplateFieldSheet::TemplateFieldSheet(QWidget *parent)
    : QDialog(parent)
    , m_model(new TemplateFieldSheetModel(this))
{
    setObjectName(QStringLiteral("TemplateFieldSheet"));
    setWindowTitle(tr("Add a fill-in field"));
    setFixedWidth(460);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(SheetParts::heading(tr("Add a fill-in field"), this));

    auto *form = new QFormLayout;
    m_form = form;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text keeps a label from being taken as markup; the buddy ties the label to its input.
    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setBuddy(buddy);
        return l;
    };
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("project_name"));
    m_name->setAccessibleName(tr("Name"));
    // textEdited fires for typing but not for setText(), so code that fills the field itself must
    // also call the model's setter.
    connect(m_name, &QLineEdit::textEdited, m_model, &TemplateFieldSheetModel::setName);
    form->addRow(label(tr("Name"), m_name), m_name);

    m_kind = new QComboBox(this);
    m_kind->setAccessibleName(tr("Type"));
    // The enum value travels as item data, so setKind() does not depend on the row number or on
    // the shown name. Text comes first and is the draft's initial kind, so picker and model agree
    // from the start.
    for (const TemplateFieldDraft::Kind kind : TemplateFieldDraft::kinds())
        m_kind->addItem(TemplateFieldDraft::displayName(kind), int(kind));
    connect(m_kind, &QComboBox::activated, this,
        [this](int index) { m_model->setKind(TemplateFieldDraft::Kind(m_kind->itemData(index).toInt())); });
    form->addRow(label(tr("Type"), m_kind), m_kind);

    m_default = new QLineEdit(this);
    m_default->setPlaceholderText(tr("Optional"));
    m_default->setAccessibleName(tr("Default"));
    connect(m_default, &QLineEdit::textEdited, m_model, &TemplateFieldSheetModel::setDefaultValue);
    m_defaultLabel = label(tr("Default"), m_default);
    form->addRow(m_defaultLabel, m_default);

    m_choicesBox = new QWidget(this);
    auto *choices = new QVBoxLayout(m_choicesBox);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(6);
    m_choices = new QPlainTextEdit(m_choicesBox);
    m_choices->setFixedHeight(70);
    m_choices->setTabChangesFocus(true);
    m_choices->setAccessibleName(tr("Choices"));
    // QPlainTextEdit has no signal for user edits alone, so changes made from code reach the model
    // here too.
    connect(m_choices, &QPlainTextEdit::textChanged, this,
        [this] { m_model->setChoices(ScratchpadEditor::plainText(*m_choices->document())); });
    auto *choicesLabel = label(tr("Choices"), m_choices);
    choices->addWidget(choicesLabel);
    choices->addWidget(m_choices);
    choices->addWidget(
        SheetParts::note(tr("Enter at least two choices, one per line. The first is the default."), m_choicesBox));
    // Added as one widget across both columns, with its label inside, so hiding this single row
    // takes label, editor and note away together.
    form->addRow(m_choicesBox);
    layout->addLayout(form);

    m_preview = new QLabel(this);
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_preview->setFont(HUDStyle::bodyMono(font()));
    m_preview->setWordWrap(true);
    m_preview->setAccessibleName(tr("Placeholder"));
    layout->addWidget(m_preview);
    m_hint = new QLabel(TemplateFieldSheetModel::hintText(), this);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setFont(HUDStyle::callout(font()));
    HUDStyle::setSecondary(m_hint);
    layout->addWidget(m_hint);
    layout->addWidget(SheetParts::note(tr("Fields with the same name reuse the first field\u2019s value."), this));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = SheetParts::button(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_insert = SheetParts::button(tr("Insert field"), this);
    m_insert->setDefault(true);
    // inserted() goes out before accept(), so directly connected receivers run while the dialog is
    // still open.
    connect(m_insert, &QPushButton::clicked, this, [this] {
        if (m_model->insert())
            accept();
    });
    buttons->addWidget(m_insert);
    layout->addLayout(buttons);

    connect(m_model, &TemplateFieldSheetModel::changed, this, &TemplateFieldSheet::showDraft);
    // Nothing has emitted changed() yet, so the first state must be shown by hand.
    showDraft();
}

void TemplateFieldSheet::showDraft()
{
    // Hidden rows take no room, so the sheet does not show gaps for the other kinds.
    m_form->setRowVisible(m_default, m_model->usesDefault());
    m_form->setRowVisible(m_choicesBox, m_model->usesChoices());
    // One result drives the calls below, so the preview and the hint are never shown together and
    // the button is enabled exactly when there is a placeholder to insert.
    const std::optional<QString> placeholder = m_model->placeholder();
    m_preview->setText(placeholder.value_or(QString()));
    m_preview->setVisible(placeholder.has_value());
    m_hint->setVisible(!placeholder.has_value());
    m_insert->setEnabled(placeholder.has_value());
    // The height follows what the kind shows.
    adjustSize();
}
