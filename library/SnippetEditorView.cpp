#include "library/SnippetEditorView.h"

#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "library/SnippetEditorModel.h"
#include "library/TemplateFieldSheet.h"
#include "library/TemplateTestSheet.h"
#include "resources/SymbolTable.h"
#include "widgets/ElidedLabel.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"

#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A tooltip shows its text as written: Qt would read "<b>" in a plain string as markup.
QString plainToolTip(const QString &text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// A menu or action text shows "&" as written.
QString menuText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

SnippetEditorView::SnippetEditorView(
    Snippet *snippet, SnippetLibrary &library, ClipboardReader readClipboard, QWidget *parent)
    : QWidget(parent)
    , m_model(new SnippetEditorModel(snippet, library, this))
    , m_readClipboard(std::move(readClipboard))
{
    setObjectName(QStringLiteral("SnippetEditorView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: the title and the "Details" group.
    auto *header = new QVBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(16);
    m_title = new QLineEdit(this);
    m_title->setFrame(false);
    m_title->setPlaceholderText(tr("Untitled snippet"));
    QFont titleFont = HUDStyle::title2(font());
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setAccessibleName(tr("Title"));
    {
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_title->setPalette(palette);
    }
    connect(m_title, &QLineEdit::textEdited, m_model, &SnippetEditorModel::setTitle);
    header->addWidget(m_title);

    const QFont callout = HUDStyle::callout(font());
    m_details = new QToolButton(this);
    m_details->setText(tr("Details"));
    m_details->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_details->setArrowType(Qt::RightArrow);
    m_details->setAutoRaise(true);
    m_details->setFont(callout);
    m_details->setAccessibleName(tr("Details"));
    header->addWidget(m_details);

    m_detailsForm = new QWidget(this);
    auto *form = new QFormLayout(m_detailsForm);
    form->setContentsMargins(0, 8, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_trigger = new QLineEdit(m_detailsForm);
    m_trigger->setPlaceholderText(tr("/keyword"));
    m_trigger->setFont(HUDStyle::bodyMono(callout));
    m_trigger->setAccessibleName(tr("Search keyword"));
    connect(m_trigger, &QLineEdit::textEdited, m_model, &SnippetEditorModel::setTrigger);
    m_tags = new QLineEdit(m_detailsForm);
    m_tags->setPlaceholderText(tr("Separate with commas"));
    m_tags->setFont(callout);
    m_tags->setAccessibleName(tr("Tags"));
    m_tags->installEventFilter(this);
    connect(m_tags, &QLineEdit::textEdited, m_model, &SnippetEditorModel::setTagsText);
    connect(m_tags, &QLineEdit::returnPressed, this, &SnippetEditorView::commitTags);
    m_folder = new QComboBox(m_detailsForm);
    m_folder->setFont(callout);
    m_folder->setAccessibleName(tr("Folder"));
    connect(m_folder, &QComboBox::activated, this, [this](int index) {
        const QUuid id = m_folder->itemData(index).toUuid();
        m_model->selectFolder(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
    });
    const auto addRow = [&](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, m_detailsForm);
        label->setTextFormat(Qt::PlainText);
        label->setFont(callout);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(tr("Search keyword"), m_trigger);
    addRow(tr("Tags"), m_tags);
    addRow(tr("Folder"), m_folder);
    m_detailsForm->setVisible(false);
    header->addWidget(m_detailsForm);
    // A disclosure, not a toggle button: a checked tool button would look pressed.
    connect(m_details, &QToolButton::clicked, this, [this] { setShowingDetails(m_detailsForm->isHidden()); });
    layout->addLayout(header);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    // The text toolbar.
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(20, 8, 20, 8);
    toolbar->setSpacing(12);
    auto *bodyLabel = new QLabel(tr("Snippet text"), this);
    bodyLabel->setTextFormat(Qt::PlainText);
    QFont subheadline = HUDStyle::subheadline(font());
    subheadline.setWeight(QFont::Medium);
    bodyLabel->setFont(subheadline);
    toolbar->addWidget(bodyLabel);
    toolbar->addSpacing(8);
    toolbar->addStretch(1);

    m_textStyle = new QToolButton(this);
    m_textStyle->setIcon(SymbolTable::icon(QStringLiteral("textformat")));
    m_textStyle->setAutoRaise(true);
    m_textStyle->setPopupMode(QToolButton::InstantPopup);
    m_textStyle->setAccessibleName(tr("Text style"));
    auto *styleMenu = new QMenu(m_textStyle);
    styleMenu->addSection(tr("Font"));
    m_fonts = new QActionGroup(styleMenu);
    for (const bool mono : {true, false}) {
        QAction *action = styleMenu->addAction(mono ? tr("Monospaced") : tr("Proportional"));
        action->setCheckable(true);
        action->setData(mono);
        m_fonts->addAction(action);
        connect(action, &QAction::triggered, this, [this, mono] { m_model->setMonospaced(mono); });
    }
    m_textStyle->setMenu(styleMenu);
    toolbar->addWidget(m_textStyle);

    m_template = new QToolButton(this);
    m_template->setText(tr("Template"));
    m_template->setIcon(SymbolTable::icon(QStringLiteral("curlybraces")));
    m_template->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_template->setAutoRaise(true);
    m_template->setPopupMode(QToolButton::InstantPopup);
    m_template->setFont(callout);
    m_template->setAccessibleName(tr("Template"));
    auto *templateMenu = new QMenu(m_template);
    connect(templateMenu->addAction(tr("Add fill-in field…")), &QAction::triggered, this,
        &SnippetEditorView::openFieldSheet);
    m_testAction = templateMenu->addAction(tr("Test template…"));
    connect(m_testAction, &QAction::triggered, this, &SnippetEditorView::openTestSheet);
    templateMenu->addSection(tr("Filled in for you"));
    for (const SnippetEditorModel::BuiltInToken &token : SnippetEditorModel::builtInTokens()) {
        const QString text = token.token;
        connect(templateMenu->addAction(menuText(token.title)), &QAction::triggered, this,
            [this, text] { m_model->insertToken(text); });
    }
    m_template->setMenu(templateMenu);
    toolbar->addWidget(m_template);
    layout->addLayout(toolbar);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    // The body.
    m_body = new ScratchpadEditor(this);
    m_body->setPlaceholderText(QString());
    m_body->setFrameShape(QFrame::NoFrame);
    {
        QPalette palette = m_body->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        m_body->setPalette(palette);
        m_body->viewport()->setAutoFillBackground(false);
    }
    m_body->setAccessibleName(tr("Snippet body"));
    HUDStyle::slimScrollBars(m_body);
    connect(m_body, &ScratchpadEditor::textEdited, m_model, &SnippetEditorModel::setBody);
    connect(m_body, &ScratchpadEditor::selectionEdited, this, [this](std::optional<TextSelection> selection) {
        // Only what the user selected counts: a caret put back by a redraw is no choice.
        if (m_updating || !m_body->hasFocus())
            return;
        m_model->setBodySelection(
            selection ? std::optional<QList<TextSelection>>(QList<TextSelection> {*selection}) : std::nullopt);
    });
    layout->addWidget(new RoundedBox(m_body, 0, 16, this), 1);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    // The footer.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 8, 20, 8);
    footer->setSpacing(12);
    const QFont caption = HUDStyle::caption(font());
    m_source = new ElidedLabel(QString(), this);
    m_source->setFont(caption);
    HUDStyle::setSecondary(m_source);
    footer->addWidget(m_source, 1);
    m_uses = new QLabel(this);
    m_uses->setTextFormat(Qt::PlainText);
    m_uses->setFont(caption);
    m_uses->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    HUDStyle::setSecondary(m_uses);
    footer->addWidget(m_uses, 0, Qt::AlignRight);
    layout->addLayout(footer);

    connect(m_model, &SnippetEditorModel::snippetChanged, this, &SnippetEditorView::showSnippet);
    connect(m_model, &SnippetEditorModel::tagsTextChanged, this, [this] {
        if (m_tags->text() != m_model->tagsText())
            m_tags->setText(m_model->tagsText());
    });
    connect(m_model, &SnippetEditorModel::foldersChanged, this, &SnippetEditorView::showFolders);
    m_tags->setText(m_model->tagsText());
    showFolders();
    showSnippet();
}

SnippetEditorView::~SnippetEditorView()
{
    m_model->leave();
}

void SnippetEditorView::setShowingDetails(bool showing)
{
    m_details->setArrowType(showing ? Qt::DownArrow : Qt::RightArrow);
    m_detailsForm->setVisible(showing);
}

bool SnippetEditorView::isShowingDetails() const
{
    return !m_detailsForm->isHidden();
}

void SnippetEditorView::commitTags()
{
    m_model->commitTags();
}

QString SnippetEditorView::footerUseText() const
{
    return m_uses->text();
}

QString SnippetEditorView::footerSourceText() const
{
    return m_source->isHidden() ? QString() : m_source->fullText();
}

int SnippetEditorView::folderIndex() const
{
    const std::optional<QUuid> folderId = m_model->selectedFolderID();
    if (!folderId)
        return 0;
    for (int i = 0; i < m_folder->count(); ++i) {
        if (m_folder->itemData(i).toUuid() == *folderId)
            return i;
    }
    return 0;
}

bool SnippetEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tags && event->type() == QEvent::FocusOut)
        m_model->commitTags();
    return QWidget::eventFilter(watched, event);
}

void SnippetEditorView::hideEvent(QHideEvent *event)
{
    // A minimised window hides spontaneously; only a real departure commits.
    if (!event->spontaneous())
        m_model->commitTags();
    QWidget::hideEvent(event);
}

void SnippetEditorView::showSnippet()
{
    m_updating = true;
    if (m_title->text() != m_model->title())
        m_title->setText(m_model->title());
    if (m_trigger->text() != m_model->trigger())
        m_trigger->setText(m_model->trigger());
    if (m_body->text() != m_model->body())
        m_body->showText(m_model->body());
    m_updating = false;

    m_folder->setCurrentIndex(folderIndex());

    const bool mono = m_model->isMonospaced();
    for (QAction *action : m_fonts->actions())
        action->setChecked(action->data().toBool() == mono);
    m_textStyle->setToolTip(m_model->textStyleToolTip());
    showBodyFont();
    m_testAction->setEnabled(m_model->canTestTemplate());

    const std::optional<QString> source = m_model->sourceText();
    m_source->setFullText(source.value_or(QString()));
    m_source->setToolTip(source ? plainToolTip(*m_model->sourceToolTip()) : QString());
    m_source->setVisible(source.has_value());
    m_uses->setText(m_model->useCountText());
}

void SnippetEditorView::showFolders()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_folderNames))
        disconnect(connection);
    m_folderNames.clear();
    m_folder->clear();
    m_folder->addItem(tr("No folder"));
    m_folder->insertSeparator(1);
    for (const SnippetFolder *folder : m_model->folders()) {
        // Folder names show as written: a combo box item is plain text already. A nameless folder
        // reads as the sidebar shows it.
        m_folder->addItem(folder->name().isEmpty() ? tr("Untitled Folder") : folder->name(), folder->uuid());
        // A name typed in the sidebar shows here at once, before it is saved.
        m_folderNames.append(
            connect(folder, &SnippetFolder::nameChanged, this, &SnippetEditorView::showFolders, Qt::QueuedConnection));
    }
    m_folder->setCurrentIndex(folderIndex());
}

void SnippetEditorView::showBodyFont()
{
    QFont bodyFont = font();
    if (m_model->isMonospaced())
        bodyFont = HUDStyle::bodyMono(bodyFont);
    // Every keystroke redraws the editor: a font set again would lay the whole body out anew.
    if (m_body->font() != bodyFont)
        m_body->setFont(bodyFont);
}

void SnippetEditorView::openFieldSheet()
{
    auto *sheet = new TemplateFieldSheet(window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet->model(), &TemplateFieldSheetModel::inserted, m_model, &SnippetEditorModel::insertToken);
    sheet->open();
}

void SnippetEditorView::openTestSheet()
{
    if (!m_model->canTestTemplate())
        return;
    auto *sheet = new TemplateTestSheet(m_model->makeTestRun(), m_readClipboard, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
