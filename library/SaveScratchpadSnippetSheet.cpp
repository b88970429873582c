#include "library/SaveScratchpadSnippetSheet.h"

#include "core/WindowRequests.h"
#include "library/SheetParts.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SaveScratchpadSnippetSheet::SaveScratchpadSnippetSheet(const ScratchpadSnippetDraft &draft, WindowRequests &requests,
    SaveScratchpadSheetModel::SaveAction onSave, QWidget *parent)
    : QDialog(parent)
    , m_model(new SaveScratchpadSheetModel(draft, requests, std::move(onSave), this))
{
    setObjectName(QStringLiteral("SaveScratchpadSnippetSheet"));
    setWindowTitle(tr("Save as snippet"));
    setFixedWidth(500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(SheetParts::heading(tr("Save as snippet"), this));

    m_title = new QLineEdit(m_model->title(), this);
    m_title->setPlaceholderText(tr("Title"));
    m_title->setAccessibleName(tr("Title"));
    connect(m_title, &QLineEdit::textEdited, m_model, &SaveScratchpadSheetModel::setTitle);
    layout->addWidget(m_title);

    QLabel *textLabel = SheetParts::fieldLabel(tr("Snippet text"), this);
    layout->addWidget(textLabel);
    m_text = new ScratchpadEditor(this);
    m_text->setPlaceholderText(QString());
    m_text->setFont(font());
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setAccessibleName(tr("Snippet text"));
    m_text->setTabChangesFocus(true);
    {
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_text->setPalette(palette);
        m_text->viewport()->setAutoFillBackground(false);
    }
    m_text->showText(m_model->text());
    textLabel->setBuddy(m_text);
    connect(m_text, &ScratchpadEditor::textEdited, m_model, &SaveScratchpadSheetModel::setText);
    auto *box = new RoundedBox(m_text, 8, 6, this);
    box->setFixedHeight(150);
    layout->addWidget(box);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = SheetParts::button(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_save = SheetParts::button(tr("Save snippet"), this);
    m_save->setDefault(true);
    m_save->setEnabled(m_model->canSave());
    connect(m_save, &QPushButton::clicked, m_model, &SaveScratchpadSheetModel::save);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(
        m_model, &SaveScratchpadSheetModel::canSaveChanged, this, [this] { m_save->setEnabled(m_model->canSave()); });
    // The save clears the draft, and a newer draft replaces it: either way this sheet goes.
    connect(m_model, &SaveScratchpadSheetModel::closeRequested, this, [this] { done(QDialog::Accepted); });
    connect(this, &QDialog::finished, m_model, &SaveScratchpadSheetModel::closed);
}

SaveScratchpadSnippetSheet *SaveScratchpadSnippetSheet::present(
    WindowRequests &requests, SaveScratchpadSheetModel::SaveAction onSave, QWidget *window)
{
    const std::optional<ScratchpadSnippetDraft> draft = requests.pendingScratchpadSnippet();
    if (!draft)
        return nullptr;
    auto *sheet = new SaveScratchpadSnippetSheet(*draft, requests, std::move(onSave), window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}
