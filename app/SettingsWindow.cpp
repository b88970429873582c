/*
 * Builds the tabbed settings window and keeps its widgets in step with four models, which hold the
 * settings logic. User input goes from a widget's signal to a model's setter; the matching sync
 * method then reads the model back into the widgets, and the models' change signals lead to the
 * same methods. Signals of the checkboxes, the combo box and the recorders are blocked during a
 * refresh, so it does not write back what it shows. While visible, the window holds a watch on the
 * direct-paste monitor if there is one.
 */
#include "app/SettingsWindow.h"

#include "app/InsertionSettingsModel.h"
#include "resources/SymbolTable.h"
#include "widgets/HotkeyRecorderView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width is fixed in the constructor, so wrapped labels have a known width and
// fitToCurrentTab() changes the height alone.
constexpr int windowWidth = 500;

// Texts of ours in buttons: a "&" would mark a mnemonic.
QString buttonText(QString text)
{
    // "Copy & Paste" becomes "Copy && Paste", which a button draws with one "&". Accessible names
    // are set from the unescaped text, as they are not drawn as button labels.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // By default QLabel guesses the format, and text that looks like markup would be rendered as
    // such instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The secondary text under a section, wrapped to the window's width.
QLabel *footerLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    // A palette role rather than a fixed colour, so the text follows the desktop's theme.
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    // A 10 point font becomes 9.2 points.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    return label;
}

// One titled box of rows with its footer underneath, as the platform's grouped forms lay it out.
struct Section
{
    QGroupBox *box;
    QFormLayout *form;
};

// The layout must already sit on its page, as pageLayout() arranges: the footer takes its parent
// from there. An empty footer adds no label, which callers use when they make their own. The box
// gets its parent from addWidget().
Section addSection(QVBoxLayout *page, const QString &title, const QString &footer = QString())
{
    auto *box = new QGroupBox(title);
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    page->addWidget(box);
    if (!footer.isEmpty())
        page->addWidget(footerLabel(footer, page->parentWidget()));
    return {box, form};
}

// A button at its own width at the start of a row, as a form shows its actions.
QWidget *leading(QWidget *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    // The stretch takes up the spare width, which would otherwise widen the button to the whole
    // row.
    layout->addStretch(1);
    return row;
}

QVBoxLayout *pageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    return layout;
}

QFont monospaced(const QFont &like)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font sized in pixels reports a point size of -1, which cannot be set; the system's fixed
    // font then keeps its own size.
    if (like.pointSizeF() > 0)
        font.setPointSizeF(like.pointSizeF());
    return font;
}

} // namespace

// m_general has to be built before m_shortcuts and m_insertion, since both take the settings
// object from it. Members are initialised in the order of their declaration, whatever the order of
// this list. The window is the parent of the models and deletes them.
SettingsWindow::SettingsWindow(Dependencies dependencies, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_general(new SettingsWindowModel(std::move(dependencies.general), this))
    , m_shortcuts(new ShortcutsSettingsModel(*m_general->settings(), std::move(dependencies.hotkeys), this))
    , m_insertion(new InsertionSettingsModel(*m_general->settings(), this))
    , m_commandLine(
          new CommandLineSettingsModel(std::move(dependencies.installer), std::move(dependencies.copyText), this))
{
    setWindowTitle(tr("Quorvelle Settings"));
    setObjectName(QStringLiteral("settingsWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    // showTab() and currentTab() cast between Tab and the index, so the order of these calls has
    // to match the order of the enumerators.
    m_tabs->addTab(makeGeneralTab(), tr("General"));
    m_tabs->addTab(makeShortcutsTab(), tr("Shortcuts"));
    m_tabs->addTab(makeInsertionTab(), tr("Insertion"));
    m_tabs->addTab(makePermissionsTab(), tr("Permissions"));
    m_tabs->addTab(makeCommandLineTab(), tr("Command Line"));
    layout->addWidget(m_tabs);
    setFixedWidth(windowWidth);

    // Connected after the tabs are added, because adding the first one already changes the current
    // index.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // A link made in a terminal meanwhile shows as installed.
        if (currentTab() == Tab::commandLine)
            m_commandLine->refreshStatus();
        fitToCurrentTab();
    });
    // The tabs were added before the connection above existed, so the first fit is made by hand.
    fitToCurrentTab();
    // One model serves two tabs: the general options and the direct-paste status both come from
    // m_general.
    connect(m_general, &SettingsWindowModel::changed, this, [this] {
        syncGeneral();
        syncPermissions();
    });
    connect(m_shortcuts, &ShortcutsSettingsModel::changed, this, &SettingsWindow::syncShortcuts);
    connect(m_shortcuts, &ShortcutsSettingsModel::stopRecordingRequested, this, [this](HotkeyAction action) {
        // value() gives null for an action without a recorder, and the request is then dropped.
        if (HotkeyRecorderView *recorder = m_recorders.value(action))
            recorder->stopRecording();
    });
    connect(m_insertion, &InsertionSettingsModel::changed, this, &SettingsWindow::syncInsertion);
    connect(m_commandLine, &CommandLineSettingsModel::changed, this, &SettingsWindow::syncCommandLine);

    // The pages are built without values; these calls give the widgets their first contents.
    syncGeneral();
    syncShortcuts();
    syncInsertion();
    syncPermissions();
    syncCommandLine();
}

SettingsWindow::~SettingsWindow()
{
    // The recorders go after the models they report to: end their recording while both exist.
    m_shortcuts->stopAllRecordings();
    // The callbacks capture this window and reach into m_shortcuts. Emptying them keeps a recorder
    // that is destroyed later, as a child of the window, from calling a model that is gone.
    for (HotkeyRecorderView *recorder : std::as_const(m_recorders))
        recorder->setOnRecordingChange({});
}

void SettingsWindow::fitToCurrentTab()
{
    // The height follows the tab shown: the pages behind it do not count towards the size.
    for (int i = 0; i < m_tabs->count(); ++i) {
        // An ignored policy takes a page's size hint out of the calculation. Without it a short
        // tab would be as tall as the tallest one.
        const QSizePolicy::Policy policy = i == m_tabs->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_tabs->widget(i)->setSizePolicy(policy, policy);
    }
    // The layouts cache their size hints, so they are told to work them out afresh before
    // adjustSize() uses them.
    m_tabs->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    adjustSize();
}

void SettingsWindow::showTab(Tab tab)
{
    // A change of index runs the currentChanged handler, which refits the window; asking for the
    // tab already shown does nothing.
    m_tabs->setCurrentIndex(int(tab));
}

SettingsWindow::Tab SettingsWindow::currentTab() const
{
    return Tab(m_tabs->currentIndex());
}

QWidget *SettingsWindow::makeGeneralTab()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);

    Section window = addSection(layout, QString(), tr("Quorvelle always stays in the system tray."));
    m_showInTaskbar = new QCheckBox(tr("Show in taskbar"));
    m_showWelcome = new QCheckBox(tr("Show welcome at launch"));
    window.form->addRow(m_showInTaskbar);
    window.form->addRow(m_showWelcome);
    // After the write the widgets are read back from the model, so the box ends up showing the
    // value the model reports, even if that differs from the click.
    connect(m_showInTaskbar, &QCheckBox::toggled, this, [this](bool checked) {
        m_general->setShowsInTaskbar(checked);
        syncGeneral();
    });
    connect(m_showWelcome, &QCheckBox::toggled, this, [this](bool checked) {
        m_general->setShowsWelcomeAtLaunch(checked);
        syncGeneral();
    });

    Section captures = addSection(
        layout, QString(), tr("The Captured folder keeps each capture as its own snippet, with the app it came from."));
    m_captureDestination = new QComboBox;
    // Items carry no data of their own: an item's index is its position in allCaptureDestinations,
    // which both the handler below and syncGeneral() rely on.
    for (CaptureDestination destination : allCaptureDestinations)
        m_captureDestination->addItem(SettingsWindowModel::captureDestinationTitle(destination));
    m_captureDestination->setAccessibleName(tr("Send captures to"));
    captures.form->addRow(tr("Send captures to"), m_captureDestination);
    // `activated` comes from a choice by the user and not from setCurrentIndex(), so a refresh
    // does not arrive here. The range check guards the array access.
    connect(m_captureDestination, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(allCaptureDestinations.size()))
            m_general->setCaptureDestination(allCaptureDestinations[size_t(index)]);
        syncGeneral();
    });

    Section updates = addSection(layout, tr("Updates"));
    m_checksAutomatically = new QCheckBox(tr("Check for updates automatically"));
    updates.form->addRow(m_checksAutomatically);
    m_checkNow = new QPushButton(buttonText(tr("Check Now…")));
    m_checkNow->setAccessibleName(tr("Check Now…"));
    m_checkNow->setAccessibleDescription(tr("Look for a new version"));
    updates.form->addRow(tr("Look for a new version"), m_checkNow);
    // Made apart from addSection() because its text changes: syncGeneral() fills it from the
    // model, and the label has to be kept for that.
    m_updateFooter = footerLabel(QString(), page);
    layout->addWidget(m_updateFooter);
    connect(m_checksAutomatically, &QCheckBox::toggled, this, [this](bool checked) {
        m_general->setChecksAutomatically(checked);
        syncGeneral();
    });
    // Nothing is read back here; if the check alters what the tab shows, the update has to come
    // through the model's `changed`.
    connect(m_checkNow, &QPushButton::clicked, this, [this] { m_general->checkForUpdates(); });

    Section data = addSection(layout, tr("Data"));
    auto *reveal = new QPushButton(buttonText(tr("Show in File Manager")));
    reveal->setAccessibleName(tr("Show in File Manager"));
    reveal->setAccessibleDescription(tr("Library file"));
    data.form->addRow(tr("Library file"), reveal);
    connect(reveal, &QPushButton::clicked, this, [this] { m_general->revealLibraryFile(); });

    layout->addStretch(1);
    return page;
}

QWidget *SettingsWindow::makeShortcutsTab()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);
    Section rows = addSection(layout, QString(), ShortcutsSettingsModel::footer());
    // An action takes two rows: its title with the recorder, and below that a refusal row which
    // syncShortcuts() shows when the model has a refusal text for it. The three hashes find these
    // widgets again by action.
    for (HotkeyAction action : ShortcutsSettingsModel::actions) {
        auto *recorder = new HotkeyRecorderView;
        recorder->setObjectName(hotkeyActionName(action));
        recorder->setAccessibleDescription(ShortcutsSettingsModel::title(action));
        recorder->setOnRecordingChange(
            [this, action](bool recording) { m_shortcuts->recordingChanged(action, recording); });
        // The refresh follows the write, so the recorder returns to the combo the model holds, and
        // a refusal appears in the row below.
        connect(recorder, &HotkeyRecorderView::comboChanged, this, [this, action](const KeyCombo &combo) {
            m_shortcuts->setCombo(action, combo);
            syncShortcuts();
        });
        rows.form->addRow(plainLabel(ShortcutsSettingsModel::title(action), page), recorder);
        m_recorders.insert(action, recorder);

        auto *refusal = new QWidget;
        auto *refusalLayout = new QHBoxLayout(refusal);
        refusalLayout->setContentsMargins(0, 0, 0, 0);
        refusalLayout->setSpacing(6);
        auto *icon = new QLabel;
        const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
        icon->setPixmap(SymbolTable::icon(QStringLiteral("exclamationmark.triangle.fill")).pixmap(iconSize));
        auto *text = footerLabel(QString(), refusal);
        // footerLabel() gives the muted colour of secondary text; a refusal has to stand out, so
        // it goes back to the normal text colour.
        text->setForegroundRole(QPalette::WindowText);
        refusalLayout->addWidget(icon, 0, Qt::AlignTop);
        refusalLayout->addWidget(text, 1);
        refusal->setObjectName(hotkeyActionName(action) + QStringLiteral("Refusal"));
        // The empty label puts the refusal in the field column, right under its recorder.
        rows.form->addRow(QString(), refusal);
        m_refusals.insert(action, refusal);
        m_refusalTexts.insert(action, text);
    }

    Section restore = addSection(layout, QString());
    m_restoreDefaults = new QPushButton(buttonText(ShortcutsSettingsModel::restoreDefaultsTitle()));
    restore.form->addRow(leading(m_restoreDefaults));
    connect(m_restoreDefaults, &QPushButton::clicked, this, [this] {
        m_shortcuts->restoreDefaults();
        syncShortcuts();
    });
    layout->addStretch(1);
    return page;
}

QWidget *SettingsWindow::makeInsertionTab()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);
    Section section = addSection(layout, QString(), InsertionSettingsModel::footer());
    m_preserveClipboard = new QCheckBox(InsertionSettingsModel::preserveTitle());
    section.form->addRow(m_preserveClipboard);
    connect(m_preserveClipboard, &QCheckBox::toggled, this, [this](bool checked) {
        m_insertion->setPreservesClipboard(checked);
        syncInsertion();
    });

    // A label and two buttons rather than a spin box: a spin box would show a stored value
    // outside its range as its limit, and write that back on the first step.
    m_delayRow = new QWidget;
    auto *row = new QHBoxLayout(m_delayRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_delayValue = plainLabel(QString(), m_delayRow);
    m_delayValue->setFont(monospaced(m_delayValue->font()));
    // Room for four digits, so that the buttons stay in place when the value goes from "50 ms" to
    // "2000 ms". It is a minimum: a longer stored value still widens the label.
    m_delayValue->setMinimumWidth(m_delayValue->fontMetrics().horizontalAdvance(QStringLiteral("0000 ms")) + 4);
    m_delayValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_delayDown = new QToolButton;
    m_delayDown->setText(QStringLiteral("−"));
    m_delayDown->setAccessibleName(tr("Shorter restore delay"));
    // Holding the button sends repeated clicks, and a click moves one grid step. At the limit
    // syncInsertion() disables the button, which ends the repeat.
    m_delayDown->setAutoRepeat(true);
    m_delayUp = new QToolButton;
    m_delayUp->setText(QStringLiteral("+"));
    m_delayUp->setAccessibleName(tr("Longer restore delay"));
    m_delayUp->setAutoRepeat(true);
    row->addWidget(m_delayValue);
    row->addWidget(m_delayDown);
    row->addWidget(m_delayUp);
    row->addStretch(1);
    // Kept as a member because it lies beside m_delayRow and not inside it, so syncInsertion() has
    // to disable it separately.
    m_delayTitle = plainLabel(InsertionSettingsModel::delayTitle(), page);
    section.form->addRow(m_delayTitle, m_delayRow);
    connect(m_delayDown, &QToolButton::clicked, this, [this] {
        m_insertion->stepDown();
        syncInsertion();
    });
    connect(m_delayUp, &QToolButton::clicked, this, [this] {
        m_insertion->stepUp();
        syncInsertion();
    });
    layout->addStretch(1);
    return page;
}

QWidget *SettingsWindow::makePermissionsTab()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);
    Section status = addSection(layout, QString());
    // Starts empty; syncPermissions() fills it whenever m_general reports a change and when the
    // window is shown.
    m_directPasteStatus = plainLabel(QString(), page);
    status.form->addRow(m_directPasteStatus);
    status.form->addRow(footerLabel(tr("Quorvelle reads the text you have selected and pastes at your cursor through "
                                       "the X11 desktop. Your text stays on this computer."),
        page));

    Section actions = addSection(layout, QString());
    auto *guide = new QPushButton(buttonText(tr("How to enable direct paste")));
    auto *setup = new QPushButton(buttonText(tr("Show setup guide…")));
    // The two buttons have fixed texts and no state to refresh, so no member keeps them.
    actions.form->addRow(leading(guide));
    actions.form->addRow(leading(setup));
    connect(guide, &QPushButton::clicked, this, [this] { m_general->openDirectPasteGuide(); });
    connect(setup, &QPushButton::clicked, this, [this] { m_general->showSetupGuide(); });
    layout->addStretch(1);
    return page;
}

QWidget *SettingsWindow::makeCommandLineTab()
{
    auto *page = new QWidget;
    QVBoxLayout *layout = pageLayout(page);
    Section link = addSection(layout, QString(), CommandLineSettingsModel::footer(CLIInstaller::defaultLinkPath()));
    m_cliStatus = plainLabel(QString(), page);
    m_cliStatus->setWordWrap(true);
    // Lets the user select and copy the status text with the mouse.
    m_cliStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link.form->addRow(CommandLineSettingsModel::statusRowTitle(), m_cliStatus);
    // Made without a text: title, accessible name and enabled state depend on the link's status
    // and come from syncCommandLine().
    m_cliAction = new QPushButton;
    link.form->addRow(leading(m_cliAction));
    // This row is hidden while the model has no message, so it takes up no room until an action
    // leaves one.
    m_cliMessage = footerLabel(QString(), page);
    link.form->addRow(m_cliMessage);
    connect(m_cliAction, &QPushButton::clicked, this, [this] {
        // The status, the button and the message can all differ after the action, so the whole tab
        // is read again.
        m_commandLine->performAction();
        syncCommandLine();
    });

    Section examples = addSection(layout, CommandLineSettingsModel::examplesHeader());
    for (const QString &example : CommandLineSettingsModel::examples()) {
        QLabel *line = plainLabel(example, page);
        QFont font = monospaced(line->font());
        // Examples are a little smaller than the other text, 9 points for a 10 point font, so that
        // more of a command fits on a line.
        font.setPointSizeF(font.pointSizeF() * 0.9);
        line->setFont(font);
        // Wrapped on screen only; a selection copies the line as it is.
        line->setWordWrap(true);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Has to follow the interaction flags, since setting those picks a focus policy too. With
        // strong focus the Tab key reaches the line, which keyboard selection needs.
        line->setFocusPolicy(Qt::StrongFocus);
        line->setAccessibleName(example);
        examples.form->addRow(line);
    }
    layout->addStretch(1);
    return page;
}

void SettingsWindow::syncGeneral()
{
    // setChecked() emits `toggled` when the state changes, and the handlers would write to the
    // model and call this method again. The blockers last until the method returns.
    const QSignalBlocker taskbar(m_showInTaskbar);
    const QSignalBlocker welcome(m_showWelcome);
    const QSignalBlocker destination(m_captureDestination);
    const QSignalBlocker automatic(m_checksAutomatically);
    m_showInTaskbar->setChecked(m_general->showsInTaskbar());
    m_showWelcome->setChecked(m_general->showsWelcomeAtLaunch());
    const auto it
        = std::find(allCaptureDestinations.begin(), allCaptureDestinations.end(), m_general->captureDestination());
    // A destination that is not in the list gives the list's size as index, one past the last
    // item, and the box then shows no choice.
    m_captureDestination->setCurrentIndex(int(it - allCaptureDestinations.begin()));
    m_checksAutomatically->setChecked(m_general->checksAutomatically());
    m_checkNow->setEnabled(m_general->canCheckForUpdates());
    m_updateFooter->setText(m_general->updateFooter());
}

void SettingsWindow::syncShortcuts()
{
    for (HotkeyAction action : ShortcutsSettingsModel::actions) {
        HotkeyRecorderView *recorder = m_recorders.value(action);
        // A recorder that records keeps its prompt; it shows the stored value once it ends.
        if (!recorder->isRecording()) {
            // Keeps a comboChanged sent by setCombo() from being stored as if the user had typed
            // it.
            const QSignalBlocker blocker(recorder);
            recorder->setCombo(m_shortcuts->combo(action));
        }
        const std::optional<QString> refusal = m_shortcuts->refusalText(action);
        m_refusalTexts.value(action)->setText(refusal.value_or(QString()));
        m_refusals.value(action)->setVisible(refusal.has_value());
        // The refusal is a separate label that a screen reader would not connect with the
        // recorder, so its text is added to the recorder's description: the title, then ". ", then
        // the refusal. Without a refusal the plain title is put back.
        if (refusal)
            recorder->setAccessibleDescription(ShortcutsSettingsModel::title(action) + QStringLiteral(". ") + *refusal);
        else
            recorder->setAccessibleDescription(ShortcutsSettingsModel::title(action));
    }
    // Off while there is nothing to restore.
    m_restoreDefaults->setEnabled(!m_shortcuts->isAtDefaults());
}

void SettingsWindow::syncInsertion()
{
    // Blocked for the same reason as in syncGeneral(). The step buttons need no blocker, as
    // enabling them does not click them.
    const QSignalBlocker preserve(m_preserveClipboard);
    m_preserveClipboard->setChecked(m_insertion->preservesClipboard());
    m_delayValue->setText(m_insertion->delayText());
    m_delayTitle->setEnabled(m_insertion->isDelayEnabled());
    // Disabling the row disables the value and both buttons with it.
    m_delayRow->setEnabled(m_insertion->isDelayEnabled());
    // Besides the limits, canStepDown() and canStepUp() take in whether the delay is in use. With
    // 5000 stored, "−" is on and "+" is off.
    m_delayDown->setEnabled(m_insertion->canStepDown());
    m_delayUp->setEnabled(m_insertion->canStepUp());
    // Gives a screen reader the title and the value together, such as the title followed by "150
    // ms".
    m_delayValue->setAccessibleName(
        InsertionSettingsModel::delayTitle() + QStringLiteral(" ") + m_insertion->delayText());
}

void SettingsWindow::syncPermissions()
{
    m_directPasteStatus->setText(m_general->directPasteStatus());
}

// Sets labels and a button, whose setters do not emit `clicked`, so no blockers are needed here.
void SettingsWindow::syncCommandLine()
{
    m_cliStatus->setText(m_commandLine->statusText());
    m_cliAction->setText(buttonText(m_commandLine->buttonTitle()));
    m_cliAction->setAccessibleName(m_commandLine->buttonTitle());
    m_cliAction->setEnabled(m_commandLine->isActionEnabled());
    m_cliMessage->setText(m_commandLine->message());
    // Hiding the label as well as emptying it removes the gap it would leave in the form.
    m_cliMessage->setVisible(!m_commandLine->message().isEmpty());
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    // The watch is held while the window is shown and dropped in hideEvent(). Without a monitor
    // there is nothing to hold, and emplace() replaces a watch left from an earlier show event.
    if (DirectPasteMonitor *monitor = m_general->directPaste())
        m_directPasteWatch.emplace(monitor->watch());
    // Opening the window on this tab sends no currentChanged, so the link's status is looked up
    // here as well.
    if (currentTab() == Tab::commandLine)
        m_commandLine->refreshStatus();
    // Reads the models again in case something changed, without a signal, while the window was
    // hidden.
    syncGeneral();
    syncShortcuts();
    syncInsertion();
    syncPermissions();
    syncCommandLine();
    QWidget::showEvent(event);
    // Keyboard users start at the tabs: arrows choose one, Tab enters it.
    if (!m_tabs->tabBar()->hasFocus() && !focusWidget())
        m_tabs->tabBar()->setFocus(Qt::OtherFocusReason);
}

void SettingsWindow::hideEvent(QHideEvent *event)
{
    // Matches the watch taken in showEvent(), so that a hidden window does not hold on to it.
    m_directPasteWatch.reset();
    QWidget::hideEvent(event);
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window and does not by itself delete it, so a recording still running
    // would outlive the view the user sees.
    m_shortcuts->stopAllRecordings();
    QWidget::closeEvent(event);
}
