/*
 * Lays out one input per template variable beside a read-only output and refreshes that output
 * after every change. An edit calls setValue() on the model, the model emits changed(), and
 * showRun() reads the expanded text back; it never writes to the inputs, so typing is not
 * disturbed and no loop arises. The set of inputs and the clipboard button are decided once in the
 * constructor, from the run it is given. A clipboard load reaches showRun() by the same signal,
 * possibly much later.
 */
#include "library/TemplateTestSheet.h"

#include "library/SheetParts.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TemplateTestSheet::TemplateTestSheet(TemplateTestRun run, ClipboardReader readClipboard, QWidget *parent)
    : QDialog(parent)
    , m_model(new TemplateTestSheetModel(std::move(run), std::move(readClipboard), this))
{
    setObjectName(QStringLiteral("TemplateTestSheet"));
    setWindowTitle(tr("Test template"));
    setFixedWidth(660);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(SheetParts::heading(tr("Test template"), this));

    auto *row = new QHBoxLayout;
    row->setSpacing(16);

    // The fields column.
    auto *fieldsArea = new QScrollArea(this);
    fieldsArea->setFixedWidth(230);
    fieldsArea->setFixedHeight(290);
    fieldsArea->setFrameShape(QFrame::NoFrame);
    fieldsArea->setWidgetResizable(true);
    fieldsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fieldsArea->viewport()->setAutoFillBackground(false);
    // Created without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto *fields = new QWidget;
    fields->setAutoFillBackground(false);
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 8, 0);
    fieldsLayout->setSpacing(12);
    m_noFields = new QLabel(TemplateTestSheetModel::noFieldsText(), fields);
    m_noFields->setTextFormat(Qt::PlainText);
    m_noFields->setWordWrap(true);
    m_noFields->setFont(HUDStyle::callout(font()));
    m_noFields->setVisible(m_model->variables().isEmpty());
    fieldsLayout->addWidget(m_noFields);
    // The handlers capture a copy of the variable, since the loop's reference is gone by the time
    // they run. Each input gets its starting value before its signal is connected, so filling it
    // in does not count as an edit.
    for (const TemplateVariable &variable : m_model->variables()) {
        auto *field = new QVBoxLayout;
        field->setSpacing(4);
        // The label is made from the user's field name: shown as written.
        QLabel *label = SheetParts::fieldLabel(variable.label, fields);
        field->addWidget(label);
        QWidget *input = nullptr;
        switch (variable.kind.type) {
        case VariableKind::Type::Text: {
            auto *line = new QLineEdit(m_model->value(variable), fields);
            line->setAccessibleName(variable.label);
            connect(line, &QLineEdit::textEdited, this,
                [this, variable](const QString &text) { m_model->setValue(variable, text); });
            input = line;
            break;
        }
        case VariableKind::Type::Choice: {
            // A pop-up picker: a row of segments does not fit the narrow column.
            auto *choice = new QComboBox(fields);
            choice->addItems(variable.kind.options);
            // indexOf() gives -1 for a value that is not among the options, and max() turns that
            // into the first one. With options "red" and "blue", "blue" selects index 1 and
            // "green" index 0.
            choice->setCurrentIndex(std::max(0, int(variable.kind.options.indexOf(m_model->value(variable)))));
            choice->setAccessibleName(variable.label);
            connect(choice, &QComboBox::activated, this,
                [this, variable, choice](int index) { m_model->setValue(variable, choice->itemText(index)); });
            input = choice;
            break;
        }
        case VariableKind::Type::Multiline: {
            auto *editor = new QPlainTextEdit(fields);
            editor->setPlainText(m_model->value(variable));
            editor->setFixedHeight(72);
            // Tab moves on to the next input instead of being typed into the text.
            editor->setTabChangesFocus(true);
            editor->setAccessibleName(variable.label);
            connect(editor, &QPlainTextEdit::textChanged, this, [this, variable, editor] {
                m_model->setValue(variable, ScratchpadEditor::plainText(*editor->document()));
            });
            input = editor;
            break;
        }
        }
        label->setBuddy(input);
        field->addWidget(input);
        // Keyed by the variable's name, not its label, because input() looks it up by name.
        m_inputs.insert(variable.name, input);
        fieldsLayout->addLayout(field);
    }
    // Without a clipboard placeholder both pointers stay null, so showRun() and users of the
    // accessors must allow for that.
    if (m_model->usesClipboard()) {
        m_loadClipboard = SheetParts::button(tr("Load clipboard text"), fields);
        m_loadClipboard->setAutoDefault(false);
        connect(m_loadClipboard, &QPushButton::clicked, m_model, &TemplateTestSheetModel::loadClipboard);
        fieldsLayout->addWidget(m_loadClipboard, 0, Qt::AlignLeft);
        m_clipboardCaption = SheetParts::note(QString(), fields);
        fieldsLayout->addWidget(m_clipboardCaption);
    }
    fieldsLayout->addStretch(1);
    // The layout has to be in place by now: Qt does not show content whose layout is added after
    // setWidget().
    fieldsArea->setWidget(fields);
    row->addWidget(fieldsArea, 0, Qt::AlignTop);

    // The output column.
    auto *outputColumn = new QVBoxLayout;
    outputColumn->setSpacing(6);
    auto *outputHeading = new QLabel(tr("Output"), this);
    outputHeading->setTextFormat(Qt::PlainText);
    outputHeading->setFont(HUDStyle::headline(font()));
    outputColumn->addWidget(outputHeading);
    m_output = new QPlainTextEdit(this);
    m_output->setReadOnly(true);
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_output->setFrameShape(QFrame::NoFrame);
    m_output->setFont(HUDStyle::bodyMono(font()));
    m_output->setAccessibleName(tr("Output"));
    {
        // The transparent base colour and the unfilled viewport together let the box behind the
        // text show through.
        QPalette palette = m_output->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_output->setPalette(palette);
        m_output->viewport()->setAutoFillBackground(false);
    }
    HUDStyle::slimScrollBars(m_output);
    outputColumn->addWidget(new RoundedBox(m_output, 8, 10, this), 1);
    m_caretNote = SheetParts::note(TemplateTestSheetModel::caretNoteText(), this);
    outputColumn->addWidget(m_caretNote);
    row->addLayout(outputColumn, 1);
    // The row takes the height of the fields column, so a long output or many fields scroll inside
    // it instead of stretching the dialog.
    auto *rowBox = new QWidget(this);
    rowBox->setFixedHeight(290);
    rowBox->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rowBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_done = SheetParts::button(tr("Done"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit
    // could then press Done and close the sheet.
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    connect(m_model, &TemplateTestSheetModel::changed, this, &TemplateTestSheet::showRun);
    showRun();
}

void TemplateTestSheet::showRun()
{
    if (m_clipboardCaption)
        m_clipboardCaption->setText(m_model->clipboardCaption());
    const QString text = m_model->outputText();
    // setPlainText() resets cursor, selection and scroll position, so it is skipped when the text
    // is the same, for example after a clipboard load that changed nothing.
    if (ScratchpadEditor::plainText(*m_output->document()) != text)
        m_output->setPlainText(text);
    m_caretNote->setVisible(m_model->showsCaretNote());
}
