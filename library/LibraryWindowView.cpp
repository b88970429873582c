/*
 * Builds the window's widgets around one LibraryWindowState and wires them in both directions:
 * controls call a command on the state, and the state's change signals call back into functions
 * here that read the state again and bring the widgets into line. Those functions carry no
 * arguments from the signal, so they have to cope with being called when there is nothing to show
 * or when the right thing is already showing. Confirmations and sheets open without blocking; a
 * guarded pointer to each marks it as open, and its finished handler clears that pointer before
 * telling the state. Typed text is committed before an editor is replaced and before the closing
 * window saves.
 */
#include "library/LibraryWindowView.h"

#include "core/KeyCaps.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetLibrary.h"
#include "core/SnippetTextHelpers.h"
#include "core/WindowRequests.h"
#include "library/LibrarySidebarView.h"
#include "library/SnippetListView.h"
#include "resources/SymbolTable.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tooltip and the placeholder show this text. It is not derived from the shortcut that
// buildToolbar sets, so the two have to be changed together.
QString newSnippetKeys()
{
    return KeyCaps::ctrl() + KeyCaps::separator() + QStringLiteral("N");
}

// Until an editor is plugged in: the snippet's title and text, read-only.
QWidget *plainSnippetView(Snippet *snippet)
{
    // The page starts without a parent; showDetail adds it to m_detail, which then owns it. The
    // title and body are read once, so later changes to the snippet do not appear in an existing
    // page.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(SnippetText::shownTitle(snippet->title()), page);
    // A label guesses the format by default; plain text shows a title such as "<b>x</b>" as it was
    // typed.
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    auto *body = new QPlainTextEdit(snippet->body(), page);
    body->setReadOnly(true);
    body->setAccessibleName(QCoreApplication::translate("LibraryWindowView", "Snippet body"));
    layout->addWidget(title);
    layout->addWidget(body, 1);
    return page;
}

// The slot is looked up by name, so an editor factory can return any QWidget without a shared base
// class. It must be known to the meta-object and take no arguments; an editor without it, like the
// plain view above, is skipped, and so is null. The direct call finishes before this returns, so
// the caller can then save or remove the editor.
void commitEditor(QWidget *editor)
{
    if (editor && editor->metaObject()->indexOfMethod("commitPendingEdits()") >= 0)
        QMetaObject::invokeMethod(editor, "commitPendingEdits", Qt::DirectConnection);
}

} // namespace

// The order matters: the state exists first because the sidebar and the list take a reference to
// it, and buildToolbar runs before the final showDetail, which uses the two menu actions made
// there.
LibraryWindowView::LibraryWindowView(SnippetLibrary &library, WindowRequests *requests, AppSettings *settings,
    QWidget *parent, EditorFactory editorFactory)
    : QMainWindow(parent)
    , m_state(std::make_unique<LibraryWindowState>(library, requests, settings))
    , m_editorFactory(std::move(editorFactory))
{
    setWindowTitle(tr("Quorvelle Library"));
    setWindowIcon(SymbolTable::applicationIcon());
    setMinimumSize(860, 480);
    resize(1080, 640);
    m_state->readClipboard = []() -> std::optional<QString> {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return std::nullopt;
        // The test is for a null string, not an empty one: an empty string that is not null is
        // passed on as a value.
        const QString text = clipboard->text();
        return text.isNull() ? std::nullopt : std::optional(text);
    };

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // Dragging a handle stops at a column's minimum width instead of hiding the column.
    splitter->setChildrenCollapsible(false);
    m_sidebar = new LibrarySidebarView(*m_state, splitter);
    m_list = new SnippetListView(*m_state, splitter);
    m_detail = new QStackedWidget(splitter);
    m_detail->setMinimumWidth(320);

    m_placeholder = new QWidget(m_detail);
    auto *placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setSpacing(8);
    // With one part of stretch above and two below, the block sits above the middle: 300 spare
    // pixels split into 100 over it and 200 under it.
    placeholder->addStretch(1);
    auto *icon = new QLabel(m_placeholder);
    icon->setPixmap(SymbolTable::icon(QStringLiteral("square.and.pencil")).pixmap(36, 36));
    icon->setAlignment(Qt::AlignCenter);
    auto *heading = new QLabel(tr("Choose a snippet"), m_placeholder);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.15);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    auto *description
        = new QLabel(tr("Choose a snippet to edit, or create one for the text you use often."), m_placeholder);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    description->setForegroundRole(QPalette::PlaceholderText);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *newButton = new QPushButton(SymbolTable::icon(QStringLiteral("plus")), tr("New snippet"), m_placeholder);
    auto *keys = new QLabel(newSnippetKeys(), m_placeholder);
    keys->setForegroundRole(QPalette::PlaceholderText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(keys->font().pointSizeF() * 0.85);
    keys->setFont(mono);
    actions->addWidget(newButton);
    actions->addWidget(keys);
    actions->addStretch(1);
    for (QLabel *label : {heading, description})
        label->setTextFormat(Qt::PlainText);
    placeholder->addWidget(icon);
    placeholder->addWidget(heading);
    placeholder->addWidget(description);
    placeholder->addLayout(actions);
    placeholder->addStretch(2);
    m_detail->addWidget(m_placeholder);
    connect(newButton, &QPushButton::clicked, this, [this] { m_state->createNewSnippet(); });

    // These calls fix the order from left to right, which the indexes and the size list below
    // depend on.
    splitter->addWidget(m_sidebar);
    splitter->addWidget(m_list);
    splitter->addWidget(m_detail);
    // Only the detail column takes extra width: widening the window by 200 pixels takes it from
    // about 560 to about 760. The starting sizes add up to the 1080 given to resize().
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 0);
    splitter->setStretchFactor(2, 1);
    splitter->setSizes({220, 300, 560});
    setCentralWidget(splitter);

    // One box is made here and reused for each error; it stays hidden until showAlert opens it.
    m_alert = new QMessageBox(QMessageBox::Warning, tr("Something went wrong"), QString(), QMessageBox::Ok, this);
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setWindowModality(Qt::WindowModal);
    // Dismissing the alert clears the message in the state. If that signals a change, showAlert
    // finds no message and returns, so the box does not open again.
    connect(m_alert, &QDialog::finished, this, [this] {
        if (m_state->errorMessage())
            m_state->setErrorMessage(std::nullopt);
    });

    buildToolbar();

    // The selected snippet depends on both the chosen id and the visible list, so either change
    // can alter the detail column. When both signals arrive for one change, the second call finds
    // the editor already in place.
    connect(m_state.get(), &LibraryWindowState::visibleSnippetsChanged, this, &LibraryWindowView::showDetail);
    connect(m_state.get(), &LibraryWindowState::selectedSnippetIdChanged, this, &LibraryWindowView::showDetail);
    connect(m_state.get(), &LibraryWindowState::errorMessageChanged, this, &LibraryWindowView::showAlert);
    connect(m_state.get(), &LibraryWindowState::snippetPendingDeletionChanged, this,
        &LibraryWindowView::confirmSnippetDeletion);
    connect(m_state.get(), &LibraryWindowState::folderPendingDeletionChanged, this,
        &LibraryWindowView::confirmFolderDeletion);
    connect(m_state.get(), &LibraryWindowState::isShowingOnboardingChanged, this, &LibraryWindowView::showOnboarding);
    // Typing comes back here through setSearchText with the text already equal, and the test ends
    // the loop without setText moving the cursor. A search changed by the state itself does
    // differ, and the field follows it.
    connect(m_state.get(), &LibraryWindowState::searchTextChanged, this, [this] {
        if (m_search->text() != m_state->searchText())
            m_search->setText(m_state->searchText());
    });
    if (requests) {
        connect(
            requests, &WindowRequests::pendingScratchpadSnippetChanged, this, &LibraryWindowView::showScratchpadSheet);
    }
    // Sets the first page and enables or disables the snippet actions without waiting for a
    // signal.
    showDetail();
}

// Members are destroyed before the QMainWindow base deletes its child widgets. Without this
// explicit delete, m_state would be gone while those widgets still held references to it.
LibraryWindowView::~LibraryWindowView()
{
    // The editor and the lists refer to the state; they go first.
    delete centralWidget();
}

// Creates the actions that showDetail enables and the search field that the constructor's handler
// writes to, so it must run once, before either is used.
void LibraryWindowView::buildToolbar()
{
    QToolBar *toolbar = addToolBar(tr("Library"));
    toolbar->setObjectName(QStringLiteral("libraryToolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Keeps a right click on the toolbar from bringing up the main window's own menu, which could
    // hide the toolbar.
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);

    QAction *newSnippet = toolbar->addAction(SymbolTable::icon(QStringLiteral("plus")), tr("New snippet"));
    newSnippet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newSnippet->setShortcutContext(Qt::WindowShortcut);
    newSnippet->setToolTip(tr("New snippet (%1)").arg(newSnippetKeys()));
    connect(newSnippet, &QAction::triggered, this, [this] { m_state->createNewSnippet(); });

    QAction *fromClipboard
        = toolbar->addAction(SymbolTable::icon(QStringLiteral("doc.on.clipboard")), tr("New from clipboard"));
    fromClipboard->setToolTip(tr("New snippet from the clipboard"));
    connect(fromClipboard, &QAction::triggered, this, [this] { m_state->createSnippetFromClipboard(); });

    auto *menu = new QMenu(this);
    menu->addAction(SymbolTable::icon(QStringLiteral("folder.badge.plus")), tr("New folder"), this,
        [this] { m_state->createFolder(); });
    menu->addSeparator();
    // The snippet is asked for when the action fires, not captured here, so the action follows the
    // selection. The null test covers a selection that is no longer visible.
    m_duplicateAction = menu->addAction(
        SymbolTable::icon(QStringLiteral("plus.square.on.square")), tr("Duplicate snippet"), this, [this] {
            if (Snippet *shown = m_state->selectedSnippet())
                m_state->duplicateSnippet(shown);
        });
    // This only marks the snippet as pending; the state's signal opens confirmSnippetDeletion, and
    // the delete follows from the answer there.
    m_deleteAction
        = menu->addAction(SymbolTable::icon(QStringLiteral("trash")), tr("Delete snippet\u2026"), this, [this] {
              if (Snippet *shown = m_state->selectedSnippet())
                  m_state->setSnippetPendingDeletion(shown);
          });
    menu->addSeparator();
    QMenu *exportMenu = menu->addMenu(SymbolTable::icon(QStringLiteral("square.and.arrow.up")), tr("Export library"));
    exportMenu->addAction(
        tr("Export as JSON\u2026"), this, [this] { exportAs(LibraryWindowState::ExportFormat::json); });
    exportMenu->addAction(
        tr("Export as Markdown\u2026"), this, [this] { exportAs(LibraryWindowState::ExportFormat::markdown); });

    auto *more = new QToolButton(toolbar);
    more->setIcon(SymbolTable::icon(QStringLiteral("ellipsis")));
    more->setText(tr("Library actions"));
    more->setToolTip(tr("Folders, duplicate, delete, and export"));
    more->setAccessibleName(tr("Library actions"));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setToolButtonStyle(Qt::ToolButtonIconOnly);
    more->setMenu(menu);
    toolbar->addWidget(more);

    // The expanding empty widget pushes the search field to the far end of the toolbar.
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_search = new QLineEdit(toolbar);
    m_search->setPlaceholderText(tr("Search snippets"));
    m_search->setAccessibleName(tr("Search snippets"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(SymbolTable::icon(QStringLiteral("magnifyingglass")), QLineEdit::LeadingPosition);
    m_search->setMinimumWidth(220);
    m_search->setMaximumWidth(320);
    toolbar->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_state->setSearchText(text); });
    auto *findAction = new QAction(this);
    findAction->setShortcut(QKeySequence::Find);
    connect(findAction, &QAction::triggered, this, [this] {
        m_search->setFocus();
        // With the old query selected, typing replaces it.
        m_search->selectAll();
    });
    // The action has no button or menu entry, so its shortcut works only because the window itself
    // holds the action.
    addAction(findAction);
}

void LibraryWindowView::showDetail()
{
    Snippet *shown = m_state->selectedSnippet();
    const bool hasSnippet = shown != nullptr;
    m_duplicateAction->setEnabled(hasSnippet);
    m_deleteAction->setEnabled(hasSnippet);
    // While the same snippet stays selected its editor is kept. A list refresh caused by typing
    // would otherwise replace the editor under the user and lose the cursor.
    if (shown == m_editorSnippet && (m_editor || !shown)) {
        m_detail->setCurrentWidget(m_editor ? m_editor.data() : m_placeholder);
        return;
    }
    if (m_editor) {
        // The old editor's typed tags reach its snippet before the editor goes.
        commitEditor(m_editor);
        // Removing the page from the stack does not delete it. The deletion is deferred because
        // this function can be reached through a signal raised by the editor's own edits, with its
        // code still running.
        m_detail->removeWidget(m_editor);
        m_editor->deleteLater();
    }
    m_editorSnippet = shown;
    if (!shown) {
        m_detail->setCurrentWidget(m_placeholder);
        return;
    }
    // The folder list is the one the state holds at this moment. Adding the widget to the stack
    // gives it its owner and must come before it can be made current.
    m_editor = m_editorFactory ? m_editorFactory(shown, m_state->folders()) : plainSnippetView(shown);
    m_detail->addWidget(m_editor);
    m_detail->setCurrentWidget(m_editor);
}

// Also runs when the message is cleared, and then does nothing.
void LibraryWindowView::showAlert()
{
    const std::optional<QString> &message = m_state->errorMessage();
    if (!message)
        return;
    // One alert: a newer message replaces the text of the one showing.
    m_alert->setText(*message);
    if (!m_alert->isVisible())
        m_alert->open();
}

// Opens the question and returns at once; the answer arrives in the finished handler. While a box
// is open, a further request does not open a second one.
void LibraryWindowView::confirmSnippetDeletion()
{
    Snippet *pending = m_state->snippetPendingDeletion();
    if (!pending || m_snippetConfirmation)
        return;
    auto *box = new QMessageBox(QMessageBox::Question, tr("Delete this snippet?"),
        tr("\u201c%1\u201d will be removed from your library.").arg(pending->title()), QMessageBox::Cancel, this);
    // The title is the user's text, so any markup in it is shown literally.
    box->setTextFormat(Qt::PlainText);
    QPushButton *remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    // Pressing Enter straight away cancels instead of deleting.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    // The event loop keeps running while the box is open, so the snippet may be destroyed
    // meanwhile. The guarded pointer then turns null and a confirmed delete does nothing.
    QPointer<Snippet> target(pending);
    connect(box, &QDialog::finished, this, [this, box, remove, target] {
        // The clicked button is compared because a button added with a role has no standard result
        // code to test. Escape counts as Cancel here.
        const bool confirmed = box->clickedButton() == remove;
        // Closed by a button or Escape alike; the next request gets a new confirmation.
        m_snippetConfirmation = nullptr;
        box->deleteLater();
        // Cleared for either answer, and before the delete, so the state no longer has the snippet
        // pending when it goes. If this signals a change, confirmSnippetDeletion runs again and
        // returns because nothing is pending.
        m_state->setSnippetPendingDeletion(nullptr);
        if (confirmed && target)
            m_state->deleteSnippet(target);
    });
    m_snippetConfirmation = box;
    box->open();
}

// Follows the same steps as confirmSnippetDeletion, with its own box pointer, so an open snippet
// question does not block this one.
void LibraryWindowView::confirmFolderDeletion()
{
    SnippetFolder *pending = m_state->folderPendingDeletion();
    if (!pending || m_folderConfirmation)
        return;
    auto *box = new QMessageBox(QMessageBox::Question, tr("Delete this folder?"),
        tr("The snippets in \u201c%1\u201d stay in your library without a folder.").arg(pending->name()),
        QMessageBox::Cancel, this);
    box->setTextFormat(Qt::PlainText);
    QPushButton *remove = box->addButton(tr("Delete folder"), QMessageBox::DestructiveRole);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    QPointer<SnippetFolder> target(pending);
    connect(box, &QDialog::finished, this, [this, box, remove, target] {
        const bool confirmed = box->clickedButton() == remove;
        m_folderConfirmation = nullptr;
        box->deleteLater();
        m_state->setFolderPendingDeletion(nullptr);
        if (confirmed && target)
            m_state->deleteFolder(target);
    });
    m_folderConfirmation = box;
    box->open();
}

// Only stores the factory. A draft that is already pending gets its sheet the next time
// showScratchpadSheet runs, so the factory belongs in place before the window is shown.
void LibraryWindowView::setScratchpadSheetFactory(ScratchpadSheetFactory factory)
{
    m_scratchpadSheetFactory = std::move(factory);
}

void LibraryWindowView::setOnboardingSheetFactory(OnboardingSheetFactory factory)
{
    m_onboardingSheetFactory = std::move(factory);
}

// A request that comes while the window is hidden is dropped here; showEvent calls this again once
// the window is visible.
void LibraryWindowView::showOnboarding()
{
    if (!m_state->isShowingOnboarding() || m_onboarding || !m_onboardingSheetFactory || !isVisible())
        return;
    // One sheet at a time: a save sheet that is open goes on after onboarding.
    if (m_scratchpadSheet)
        return;
    QDialog *sheet = m_onboardingSheetFactory(this);
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // However it went away; a later request opens a new sheet.
        m_onboarding = nullptr;
        sheet->deleteLater();
        m_state->onboardingClosed();
        // A draft that arrived during onboarding was held back by the m_onboarding test. This call
        // picks it up, and works only because that pointer was cleared first.
        showScratchpadSheet();
    });
    m_onboarding = sheet;
    sheet->open();
}

// Brings the sheet into line with the pending draft: no draft closes an open sheet, the same draft
// keeps it, and another draft replaces it. During onboarding nothing changes and the draft stays
// pending.
void LibraryWindowView::showScratchpadSheet()
{
    WindowRequests *requests = m_state->requests();
    if (!requests || !m_scratchpadSheetFactory || !isVisible() || m_onboarding)
        return;
    // Taken as a copy, because closing the old sheet below reports to the state, which may change
    // the pending draft while this function still needs it.
    const std::optional<ScratchpadSnippetDraft> draft = requests->pendingScratchpadSnippet();
    if (!draft) {
        if (m_scratchpadSheet)
            m_scratchpadSheet->close();
        return;
    }
    // Compared by id, so a repeated signal for the same draft leaves the sheet and whatever was
    // typed in it alone.
    if (m_scratchpadSheet && m_scratchpadSheetDraft == draft->id)
        return;
    if (m_scratchpadSheet) {
        // A newer draft replaces the sheet; the old one's close leaves the newer draft pending.
        QDialog *old = m_scratchpadSheet;
        m_scratchpadSheet = nullptr;
        old->close();
    }
    QDialog *sheet = m_scratchpadSheetFactory(this, Snippet::derivedTitle(draft->body), draft->body,
        [this](const QString &title, const QString &text) { m_state->saveScratchpadSnippet(title, text); });
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Each handler keeps its own draft's id. If draft B replaces draft A, A's sheet still reports
    // A, although m_scratchpadSheetDraft moves on to B.
    const QUuid id = draft->id;
    connect(sheet, &QDialog::finished, this, [this, sheet, id] {
        // A replaced sheet must not clear the pointer to its successor.
        if (m_scratchpadSheet == sheet)
            m_scratchpadSheet = nullptr;
        sheet->deleteLater();
        m_state->scratchpadSheetClosed(id);
    });
    m_scratchpadSheet = sheet;
    m_scratchpadSheetDraft = id;
    sheet->open();
}

// Returns an empty string when the dialog is cancelled. The dialog runs its own event loop, so
// other events are handled before this returns.
QString LibraryWindowView::askExportPath(LibraryWindowState::ExportFormat format)
{
    const bool json = format == LibraryWindowState::ExportFormat::json;
    QFileDialog dialog(this, json ? tr("Export as JSON") : tr("Export as Markdown"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one added.
    dialog.setDefaultSuffix(LibraryWindowState::exportSuffix(format));
    dialog.setNameFilter(json ? tr("JSON (*.json)") : tr("Markdown (*.md)"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(documents);
    dialog.selectFile(LibraryWindowState::suggestedExportName(format));
    // The one modal exception: the export waits for its file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// A set chooser takes the place of the file dialog. A cancelled choice is not tested here: the
// empty path goes on to exportLibrary, which has to treat it as no export.
void LibraryWindowView::exportAs(LibraryWindowState::ExportFormat format)
{
    const QString path = chooseExportPath ? chooseExportPath(format) : askExportPath(format);
    m_state->exportLibrary(format, path);
}

void LibraryWindowView::commitPendingEdits()
{
    m_sidebar->commitRename();
    commitEditor(m_editor);
}

// A show event also comes when a minimized window is restored, hence the test. The lists are
// refreshed before the state serves its requests. Onboarding is tried before the draft, so if its
// sheet opens, the draft waits for it to finish.
void LibraryWindowView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_state->isWindowShown())
        return;
    m_state->refresh();
    m_state->windowShown();
    showOnboarding();
    showScratchpadSheet();
}

// The commit has to come before windowClosed(), which saves; in the other order, a folder name or
// tags still being typed would miss that save.
void LibraryWindowView::closeEvent(QCloseEvent *event)
{
    commitPendingEdits();
    m_state->windowClosed();
    QMainWindow::closeEvent(event);
}
