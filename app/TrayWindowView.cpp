/*
 * Builds all the tray window's widgets once, then keeps them in step with the model. showModel()
 * runs at the end of construction and on each changed(), reading every text and state afresh
 * rather than tracking what differs. Clicks go the other way, to the model's commands. The quick
 * editor is the exception: it exchanges its text directly with the ScratchpadController. The rows'
 * object names equal the names in TrayWindowModel::Row, and shownRows() reports them.
 */
#include "app/TrayWindowView.h"

#include "app/TrayWindowModel.h"
#include "core/ScratchpadController.h"
#include "resources/SymbolTable.h"
#include "widgets/DirectPasteStatusView.h"
#include "widgets/HUDStyle.h"
#include "widgets/RoundedBox.h"
#include "widgets/ScratchpadEditor.h"
#include "widgets/ShortcutButton.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Qt reads a single "&" in a button or menu text as the mark of a mnemonic. "Cut & Paste" becomes
// "Cut && Paste", which is drawn with one "&".
QString forButton(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel *glyph(const QString &symbol, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The symbol is a square as high as a line of the font, so it matches the text beside it.
    const int size = QFontMetrics(font).height();
    label->setPixmap(SymbolTable::icon(symbol).pixmap(size, size));
    return label;
}

QLabel *textLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Keeps Qt from guessing rich text: a text such as "<b>" is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(forButton(text), parent);
    button->setFont(HUDStyle::callout(parent->font()));
    return button;
}

// A banner row: a symbol, a text, a spacer and its buttons.
QWidget *banner(const QString &name, const QString &symbol, QLabel *text, QList<QPushButton *> buttons, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The symbol is optional; without one the text starts at the row's left edge.
    if (!symbol.isEmpty())
        layout->addWidget(glyph(symbol, text->font(), row));
    // The label and buttons were made as children of the view. Moving them into the row lets them
    // hide, show and be deleted with it.
    text->setParent(row);
    // The stretch gives the text the free width and keeps the buttons at the right edge.
    layout->addWidget(text, 1);
    for (QPushButton *button : buttons) {
        button->setParent(row);
        layout->addWidget(button);
    }
    return row;
}

} // namespace

TrayWindowView::TrayWindowView(
    TrayWindowModel &model, ScratchpadController *scratchpad, DirectPasteMonitor *directPaste, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_scratchpad(scratchpad)
{
    setObjectName(QStringLiteral("TrayWindowView"));
    // Only the height follows the content. The fixed width also settles where the update text
    // wraps.
    setFixedWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    const QFont callout = HUDStyle::callout(font());

    // Created empty, like the key cap and capture labels below; showModel() fills them before the
    // constructor returns.
    m_updateLabel = textLabel(QString(), callout, this);
    m_updateLabel->setWordWrap(true);
    auto *view = smallButton(tr("View"), this);
    m_updateBanner
        = banner(QStringLiteral("updateBanner"), QStringLiteral("arrow.down.circle.fill"), m_updateLabel, {view}, this);
    m_copyStopped = smallButton(tr("Copy text"), this);
    m_stoppedBanner = banner(QStringLiteral("stoppedPaste"), QStringLiteral("exclamationmark.triangle.fill"),
        textLabel(tr("Paste stopped"), callout, this), {m_copyStopped}, this);
    auto *retry = smallButton(tr("Retry"), this);
    auto *copyDraft = smallButton(tr("Copy draft"), this);
    m_draftBanner = banner(QStringLiteral("draftSaveFailed"), QStringLiteral("exclamationmark.triangle.fill"),
        textLabel(tr("Draft could not be saved"), callout, this), {retry, copyDraft}, this);

    m_quickInsert = new ShortcutButton(tr("Quick Insert"), QString(), this);
    m_quickInsert->setObjectName(QStringLiteral("quickInsert"));
    m_quickInsert->setProminent(true);
    m_quickInsert->setIcon(SymbolTable::icon(QStringLiteral("command")));

    auto *panelButtons = new QWidget(this);
    panelButtons->setObjectName(QStringLiteral("panelButtons"));
    auto *panelLayout = new QHBoxLayout(panelButtons);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_scratchpadButton = new QPushButton(
        SymbolTable::icon(QStringLiteral("square.and.pencil")), forButton(tr("Scratchpad")), panelButtons);
    m_library
        = new QPushButton(SymbolTable::icon(QStringLiteral("books.vertical")), forButton(tr("Library")), panelButtons);
    // Equal stretch factors share the spare width evenly between the two buttons.
    panelLayout->addWidget(m_scratchpadButton, 1);
    panelLayout->addWidget(m_library, 1);

    auto *editorSection = new QWidget(this);
    editorSection->setObjectName(QStringLiteral("scratchpadEditor"));
    auto *editorLayout = new QVBoxLayout(editorSection);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(8);
    m_disclosure = new QToolButton(editorSection);
    m_disclosure->setText(forButton(tr("Quick edit scratchpad")));
    m_disclosure->setCheckable(true);
    // The closed state is set by hand in three places: here, in the arrow and in the hidden editor
    // box. The toggled handler is connected later and runs only on a change, so it would not bring
    // them into line.
    m_disclosure->setChecked(false);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setAutoRaise(true);
    // A disclosure, not a toggle button: it looks the same open and closed.
    m_disclosure->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px 0; }"));
    editorLayout->addWidget(m_disclosure);
    m_editorBox = new QWidget(editorSection);
    auto *boxLayout = new QVBoxLayout(m_editorBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(8);
    m_editor = new ScratchpadEditor;
    HUDStyle::slimScrollBars(m_editor);
    auto *rounded = new RoundedBox(m_editor, 8, 6, m_editorBox, QPalette::Base, true);
    // A fixed height keeps a long draft from stretching the popup.
    rounded->setFixedHeight(140);
    boxLayout->addWidget(rounded);
    m_saveAsSnippet = new QPushButton(forButton(tr("Save as snippet…")), m_editorBox);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(m_saveAsSnippet);
    boxLayout->addLayout(saveRow);
    m_editorBox->setVisible(false);
    editorLayout->addWidget(m_editorBox);

    auto *captureHint = new QWidget(this);
    captureHint->setObjectName(QStringLiteral("captureHint"));
    auto *hintLayout = new QVBoxLayout(captureHint);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(3);
    auto *captureRow = new QHBoxLayout;
    captureRow->setSpacing(6);
    captureRow->addWidget(glyph(QStringLiteral("tray.and.arrow.down"), callout, captureHint));
    captureRow->addWidget(textLabel(tr("Capture selection"), callout, captureHint));
    captureRow->addStretch(1);
    m_captureShortcut = textLabel(QString(), HUDStyle::bodyMono(callout), captureHint);
    captureRow->addWidget(m_captureShortcut);
    hintLayout->addLayout(captureRow);
    m_captureCaption = textLabel(QString(), HUDStyle::caption(font()), captureHint);
    HUDStyle::setSecondary(m_captureCaption);
    hintLayout->addWidget(m_captureCaption);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("bottomRow"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    // The status and the enable button share this place in the row; showModel() shows exactly one
    // of them.
    m_status = new DirectPasteStatusView(directPaste, bottom);
    m_status->setTextFont(HUDStyle::caption(font()));
    m_enableDirectPaste = smallButton(tr("Enable direct paste"), bottom);
    bottomLayout->addWidget(m_status);
    bottomLayout->addWidget(m_enableDirectPaste);
    bottomLayout->addStretch(1);
    m_more = new QToolButton(bottom);
    m_more->setIcon(SymbolTable::icon(QStringLiteral("ellipsis")));
    m_more->setToolTip(tr("Help, updates, settings, and quit"));
    m_more->setAccessibleName(tr("More"));
    m_more->setAutoRaise(true);
    // A press opens the menu at once, as the button has no action of its own.
    m_more->setPopupMode(QToolButton::InstantPopup);
    // Removes the small arrow Qt adds to a button with a menu, leaving the ellipsis alone.
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_moreMenu = new QMenu(m_more);
    m_more->setMenu(m_moreMenu);
    bottomLayout->addWidget(m_more);

    // Kept in display order, since shownRows() reports in this order. The divider goes into the
    // layout but not into this list, so it is never reported as a row; the two rows below it are
    // appended afterwards. A new row has to be added to both the layout and the list.
    m_rows = {m_updateBanner, m_stoppedBanner, m_draftBanner, m_quickInsert, panelButtons, editorSection};
    // The const view keeps the loop from detaching the implicitly shared list.
    for (QWidget *row : std::as_const(m_rows))
        layout->addWidget(row);
    layout->addWidget(HUDStyle::divider(Qt::Horizontal, this));
    layout->addWidget(captureHint);
    layout->addWidget(bottom);
    m_rows << captureHint << bottom;

    // These commands take no arguments, so Qt drops the checked flag that clicked carries.
    connect(view, &QPushButton::clicked, &m_model, &TrayWindowModel::viewUpdate);
    connect(m_copyStopped, &QPushButton::clicked, &m_model, &TrayWindowModel::copyStoppedText);
    connect(retry, &QPushButton::clicked, &m_model, &TrayWindowModel::retryDraftSave);
    connect(copyDraft, &QPushButton::clicked, &m_model, &TrayWindowModel::copyDraft);
    connect(m_quickInsert, &QPushButton::clicked, &m_model, &TrayWindowModel::quickInsert);
    connect(m_scratchpadButton, &QPushButton::clicked, &m_model, &TrayWindowModel::scratchpad);
    connect(m_library, &QPushButton::clicked, &m_model, &TrayWindowModel::library);
    connect(m_enableDirectPaste, &QPushButton::clicked, &m_model, &TrayWindowModel::enableDirectPaste);
    connect(m_saveAsSnippet, &QPushButton::clicked, this, [this] {
        // The selection is read before the command runs, because saveAsSnippet() hides the popup.
        // An empty selection is passed as none, so the action has a single form of "nothing
        // selected" to handle.
        const std::optional<TextSelection> selection = m_editor->selection();
        m_model.saveAsSnippet(selection && !selection->isEmpty() ? selection : std::nullopt);
    });
    connect(m_disclosure, &QToolButton::toggled, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_editorBox->setVisible(open);
        // The view takes its new height first, then the window around it. When the view is itself
        // the window, the first call is enough.
        adjustSize();
        if (window() != this)
            window()->adjustSize();
    });
    // Without a controller the editor is still shown, but it starts empty and its edits go
    // nowhere.
    if (m_scratchpad) {
        connect(m_editor, &ScratchpadEditor::textEdited, this, [this](const QString &text) {
            m_scratchpad->setText(text);
            // The controller may have removed U+0000: show what it holds.
            m_editor->showText(m_scratchpad->text());
        });
        // Another editor's change; this one is rewritten only when its text differs, so its
        // caret and undo history survive its own edits.
        connect(m_scratchpad, &ScratchpadController::textChanged, this,
            [this] { m_editor->showText(m_scratchpad->text()); });
        // textChanged reports only later changes, so the text already held is loaded here.
        m_editor->showText(m_scratchpad->text());
    }
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [this] { m_model.trigger(TrayWindowModel::MoreItem::quit); });
    connect(&m_model, &TrayWindowModel::changed, this, &TrayWindowView::showModel);
    // The enabled states are read again each time the menu opens, in case one changed without a
    // changed() signal.
    connect(m_moreMenu, &QMenu::aboutToShow, this, &TrayWindowView::refreshMoreMenu);
    // Must come before showModel(), which ends up in refreshMoreMenu() and needs the actions to
    // exist. In the other order, "Check for Updates…" would stay enabled until the next refresh,
    // as building the menu sets no enabled state.
    buildMoreMenu();
    showModel();
}

void TrayWindowView::showModel()
{
    // Only the three banners are looked up; the model lists the other rows every time, so they are
    // never hidden here.
    const QList<TrayWindowModel::Row> rows = m_model.rows();
    m_updateBanner->setVisible(rows.contains(TrayWindowModel::Row::updateBanner));
    m_stoppedBanner->setVisible(rows.contains(TrayWindowModel::Row::stoppedPaste));
    m_draftBanner->setVisible(rows.contains(TrayWindowModel::Row::draftSaveFailed));
    m_updateLabel->setText(m_model.updateText());
    m_quickInsert->setKeyCap(m_model.quickInsertShortcut());
    // Adds the shortcut to the name that assistive tools read, since it is otherwise part of the
    // button's key cap.
    m_quickInsert->setAccessibleName(tr("Quick Insert") + QStringLiteral(", ") + m_model.quickInsertShortcut());
    m_captureShortcut->setText(m_model.captureShortcut());
    m_captureCaption->setText(m_model.captureCaption());
    m_saveAsSnippet->setEnabled(m_model.canSaveAsSnippet());
    const bool available = m_model.isDirectPasteAvailable();
    m_status->setVisible(available);
    m_enableDirectPaste->setVisible(!available);
    refreshMoreMenu();
    // Fits a popup on screen to banners that came or went. A hidden one is left alone, because
    // TrayPopup::open() adjusts the size before showing it.
    if (window() != this && window()->isVisible())
        window()->adjustSize();
}

// Texts, symbols and shortcuts are set once here and not updated later; only the enabled states
// are refreshed.
void TrayWindowView::buildMoreMenu()
{
    for (const TrayWindowModel::MoreEntry &entry : m_model.moreEntries()) {
        if (entry.separatorBefore)
            m_moreMenu->addSeparator();
        QAction *action = m_moreMenu->addAction(forButton(entry.text));
        if (!entry.symbol.isEmpty())
            action->setIcon(SymbolTable::icon(entry.symbol));
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        // Copied out because the entry belongs to a temporary list that is gone by the time the
        // action is triggered.
        const TrayWindowModel::MoreItem item = entry.item;
        connect(action, &QAction::triggered, &m_model, [this, item] { m_model.trigger(item); });
        // Separators are left out, so an action's index equals its entry's index. Quit is entry 5
        // and action 5, although the separator puts it at index 6 in the menu itself.
        m_moreActions << action;
    }
}

void TrayWindowView::refreshMoreMenu()
{
    const QList<TrayWindowModel::MoreEntry> entries = m_model.moreEntries();
    // Pairs by position, which holds as long as moreEntries() returns the same entries in the same
    // order as when the menu was built. The second bound covers a call before the actions exist.
    for (qsizetype i = 0; i < entries.size() && i < m_moreActions.size(); ++i)
        m_moreActions[i]->setEnabled(entries[i].enabled);
}

QStringList TrayWindowView::shownRows() const
{
    QStringList names;
    for (const QWidget *row : m_rows) {
        // isHidden() is true only for a row hidden itself, while isVisible() is also false when
        // the window is closed. The list is therefore right even when the popup is not on screen.
        if (!row->isHidden())
            names << row->objectName();
    }
    return names;
}
