/*
 * Lays out the scratchpad and ties its editor to two owners: the controller holds the text, the
 * model the selection. An edit goes to the controller, whose textChanged leads to syncText, which
 * refreshes the editor and the count. A selection goes to the model and comes back through
 * scratchpadSelectionChanged. Both round trips end in the editor, which ignores values it already
 * shows. The model and the controller are held by reference and must outlive the view.
 */
#include "hud/ScratchpadHUDView.h"

#include "hud/HUDModel.h"
#include "core/ScratchpadController.h"
#include "kit/Unicode.h"
#include "resources/SymbolTable.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"
#include "widgets/ShortcutButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Draws the icon as a square of the given size, which the callers take from the height of the font
// beside it. A symbol without an icon gives a hidden label, so it leaves no gap in the row.
QLabel *symbol(const QString &name, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    const QIcon icon = SymbolTable::icon(name);
    label->setPixmap(icon.pixmap(size, size));
    label->setVisible(!icon.isNull());
    return label;
}

} // namespace

// The count picks the plural form of the translation, and tr takes it as an int.
QString ScratchpadHUDView::characterCount(qsizetype count)
{
    return tr("%n character(s)", nullptr, int(count));
}

ScratchpadHUDView::ScratchpadHUDView(
    HUDModel &model, ScratchpadController &scratchpad, std::function<void()> copyDraft, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_scratchpad(scratchpad)
    , m_copyDraft(std::move(copyDraft))
{
    setObjectName(QStringLiteral("ScratchpadHUDView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 12, 18, 12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    const QFont headline = HUDStyle::headline(font());
    titleRow->addWidget(symbol(QStringLiteral("square.and.pencil"), QFontMetrics(headline).height(), this));
    auto *title = new QLabel(tr("Scratchpad"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(headline);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    auto *subtitle = new QLabel(tr("Stage text before you paste"), this);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(subtitle);
    titles->addWidget(subtitle);
    header->addLayout(titles);
    header->addStretch(1);
    m_count = new QLabel(this);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(HUDStyle::caption(font()));
    HUDStyle::setSecondary(m_count);
    header->addWidget(m_count, 0, Qt::AlignBottom);
    layout->addLayout(header);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));

    // The banner is built once and then only shown or hidden, so its buttons exist even while no
    // save has failed.
    m_banner = new QWidget(this);
    auto *bannerLayout = new QVBoxLayout(m_banner);
    bannerLayout->setContentsMargins(12, 10, 12, 0);
    bannerLayout->setSpacing(8);
    auto *warningRow = new QHBoxLayout;
    warningRow->setSpacing(6);
    QFont callout = HUDStyle::callout(font());
    callout.setWeight(QFont::Medium);
    warningRow->addWidget(
        symbol(QStringLiteral("exclamationmark.triangle.fill"), QFontMetrics(callout).height(), m_banner));
    auto *warning = new QLabel(tr("Draft could not be saved"), m_banner);
    warning->setTextFormat(Qt::PlainText);
    warning->setFont(callout);
    warningRow->addWidget(warning);
    warningRow->addStretch(1);
    bannerLayout->addLayout(warningRow);
    auto *buttons = new QHBoxLayout;
    m_retry = new ShortcutButton(tr("Retry"), QString(), m_banner);
    m_copyDraftButton = new ShortcutButton(tr("Copy draft"), QString(), m_banner);
    for (QPushButton *button : {m_retry, m_copyDraftButton}) {
        // Clicking a button leaves the keyboard focus in the editor, so typing can go on.
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    bannerLayout->addLayout(buttons);
    layout->addWidget(m_banner);

    m_editor = new ScratchpadEditor;
    HUDStyle::slimScrollBars(m_editor);
    auto *box = new RoundedBox(m_editor, 10, 8, this);
    auto *editorHolder = new QVBoxLayout;
    editorHolder->setContentsMargins(12, 12, 12, 12);
    editorHolder->addWidget(box);
    // The stretch gives the editor all height that the header and the banner leave over.
    layout->addLayout(editorHolder, 1);

    // The result is dropped here, because the banner follows saveFailedChanged.
    connect(m_retry, &QPushButton::clicked, this, [this] { (void)m_scratchpad.saveNow(); });
    connect(m_copyDraftButton, &QPushButton::clicked, this, [this] {
        if (m_copyDraft)
            m_copyDraft();
    });
    connect(m_editor, &ScratchpadEditor::textEdited, this, [this](const QString &text) {
        // The text is read back directly, so the correction does not hang on textChanged being
        // emitted. When nothing was removed, the texts are equal and showText leaves the caret and
        // the undo history alone.
        m_scratchpad.setText(text);
        // The controller may have removed U+0000: show what it holds.
        m_editor->showText(m_scratchpad.text());
    });
    connect(m_editor, &ScratchpadEditor::selectionEdited, this,
        [this](std::optional<TextSelection> selection) { m_model.setScratchpadSelection(selection); });
    connect(&m_model, &HUDModel::scratchpadSelectionChanged, this,
        [this] { m_editor->showSelection(m_model.scratchpadSelection()); });
    connect(&m_scratchpad, &ScratchpadController::textChanged, this, &ScratchpadHUDView::syncText);
    connect(&m_scratchpad, &ScratchpadController::saveFailedChanged, this,
        [this] { m_banner->setVisible(m_scratchpad.saveFailed()); });
    // A new presentation may find this view already visible, in which case no show event would
    // bring the focus back.
    connect(&m_model, &HUDModel::presentationCountChanged, this, &ScratchpadHUDView::focusEditor);

    // The signals tell only of later changes, so the state at construction is fetched here, after
    // the widgets exist.
    m_banner->setVisible(m_scratchpad.saveFailed());
    syncText();
}

QString ScratchpadHUDView::countText() const
{
    return m_count->text();
}

// Counts the controller's text by graphemes, not code units: an "e" followed by a combining accent
// is one character.
void ScratchpadHUDView::syncText()
{
    m_editor->showText(m_scratchpad.text());
    m_count->setText(characterCount(Unicode::graphemeCount(m_scratchpad.text())));
}

void ScratchpadHUDView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QPointer<ScratchpadHUDView> self(this);
    // The focus is asked for once the event loop runs again, when the showing is through. The view
    // may be gone by then, hence the guarded pointer.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->focusEditor();
    });
}

void ScratchpadHUDView::focusEditor()
{
    // The presentation signal also arrives while the view is hidden, and then the focus is left
    // where it is.
    if (isVisible())
        m_editor->setFocus(Qt::OtherFocusReason);
}
