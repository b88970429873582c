/*
 * Turns the state of the update, paste, scratchpad, settings and direct-paste sources into rows,
 * texts and enabled states, and turns clicks into calls of the supplied actions. Most source
 * signals are passed straight on as changed(), after which a listener reads the getters again.
 * Direct paste goes through a cached flag instead, so changed() follows only when that flag flips.
 * setVisible() has to hear of each show and hide, because it takes and drops the direct-paste
 * watcher and saves the scratchpad on leaving.
 */
#include "app/TrayWindowModel.h"

#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/KeyCaps.h"
#include "core/ScratchpadController.h"
#include "core/WindowRequests.h"
#include "kit/AppIdentity.h"
#include "kit/Unicode.h"

namespace {

// Tests whole code points, so a character stored as a surrogate pair is judged once and not as two
// halves. An empty text gives false.
bool hasVisibleCharacter(const QString &text)
{
    for (const char32_t scalar : text.toUcs4()) {
        if (!Unicode::isWhiteSpace(scalar))
            return true;
    }
    return false;
}

} // namespace

// Any source may be null and any action unset; the getters then fall back and the commands skip
// that step. The sources are plain pointers the model does not own, so they must stay alive as
// long as it uses them.
TrayWindowModel::TrayWindowModel(Sources sources, Actions actions, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
    , m_actions(std::move(actions))
{
    if (m_sources.updates)
        connect(m_sources.updates, &UpdateService::changed, this, &TrayWindowModel::changed);
    if (m_sources.requests)
        connect(m_sources.requests, &WindowRequests::interruptedPasteChanged, this, &TrayWindowModel::changed);
    if (m_sources.scratchpad) {
        connect(m_sources.scratchpad, &ScratchpadController::saveFailedChanged, this, &TrayWindowModel::changed);
        connect(m_sources.scratchpad, &ScratchpadController::textChanged, this, &TrayWindowModel::changed);
    }
    if (m_sources.settings) {
        connect(m_sources.settings, &AppSettings::launcherHotkeyChanged, this, &TrayWindowModel::changed);
        connect(m_sources.settings, &AppSettings::captureHotkeyChanged, this, &TrayWindowModel::changed);
        connect(m_sources.settings, &AppSettings::captureDestinationChanged, this, &TrayWindowModel::changed);
    }
    if (m_sources.directPaste) {
        // Read directly at the start, because availableChanged reports only later changes.
        m_directPasteAvailable = m_sources.directPaste->isAvailable();
        connect(
            m_sources.directPaste, &DirectPasteMonitor::availableChanged, this, &TrayWindowModel::refreshDirectPaste);
    }
}

TrayWindowModel::~TrayWindowModel() = default;

QList<TrayWindowModel::Row> TrayWindowModel::rows() const
{
    QList<Row> rows;
    // The presence of a version decides, not its text.
    if (m_sources.updates && m_sources.updates->pendingUpdateVersion())
        rows << Row::updateBanner;
    if (m_sources.requests && m_sources.requests->interruptedPaste())
        rows << Row::stoppedPaste;
    if (m_sources.scratchpad && m_sources.scratchpad->saveFailed())
        rows << Row::draftSaveFailed;
    rows << Row::quickInsert << Row::panelButtons << Row::scratchpadEditor << Row::captureHint << Row::bottomRow;
    return rows;
}

QString TrayWindowModel::updateText() const
{
    const std::optional<QString> version = m_sources.updates ? m_sources.updates->pendingUpdateVersion() : std::nullopt;
    if (!version)
        return {};
    // Both values go in with one arg() call, so a "%1" inside a value would not be taken as a
    // placeholder.
    return tr("%1 %2 is available").arg(AppIdentity::appName, *version);
}

QString TrayWindowModel::quickInsertShortcut() const
{
    // Without settings the default hotkey is shown, so the text still names a shortcut.
    return (m_sources.settings ? m_sources.settings->launcherHotkey() : AppSettings::defaultLauncherHotkey())
        .displayString();
}

QString TrayWindowModel::captureShortcut() const
{
    return (m_sources.settings ? m_sources.settings->captureHotkey() : AppSettings::defaultCaptureHotkey())
        .displayString();
}

QString TrayWindowModel::captureCaption() const
{
    // Missing settings, like any destination other than the inbox, read as the scratchpad.
    const bool toInbox = m_sources.settings && m_sources.settings->captureDestination() == CaptureDestination::inbox;
    return toInbox ? tr("Saves to Captured folder") : tr("Saves to Scratchpad");
}

bool TrayWindowModel::canSaveAsSnippet() const
{
    // A draft of nothing but white space cannot be saved. The textChanged connection lets the
    // button follow the text as it is typed.
    return m_sources.scratchpad && hasVisibleCharacter(m_sources.scratchpad->text());
}

bool TrayWindowModel::canCheckForUpdates() const
{
    return m_sources.updates && m_sources.updates->canCheckForUpdates();
}

QList<TrayWindowModel::MoreEntry> TrayWindowModel::moreEntries() const
{
    // The order is a contract with TrayWindowView, which pairs entries with its menu actions by
    // index. Only the update entry's enabled state varies.
    return {
        {MoreItem::welcome, tr("Welcome to Quorvelle"), QStringLiteral("house"), true, false, {}},
        {MoreItem::userGuide, tr("User Guide"), {}, true, false, {}},
        {MoreItem::privacy, tr("Privacy"), {}, true, false, {}},
        {MoreItem::checkForUpdates, tr("Check for Updates…"), QStringLiteral("arrow.triangle.2.circlepath"),
            canCheckForUpdates(), false, {}},
        {MoreItem::settings, tr("Settings…"), QStringLiteral("gearshape"), true, false, {}},
        {MoreItem::quit, tr("Quit Quorvelle"), {}, true, true, KeyCaps::command(QStringLiteral("Q"))},
    };
}

void TrayWindowModel::setVisible(bool visible)
{
    // A repeated call stops here, so the watcher is not taken again and the draft is not saved a
    // second time.
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible) {
        if (m_sources.directPaste) {
            m_watcher = m_sources.directPaste->watch();
            // The flag may be out of date from the time the popup was hidden, so it is read again
            // once the watcher is held.
            refreshDirectPaste();
        }
        return;
    }
    // An empty watcher replaces the held one, ending this model's watch while the popup is off
    // screen.
    m_watcher = {};
    // Edits of the quick editor are stored now rather than after the autosave pause; a failure
    // shows in the recovery banner.
    if (m_sources.scratchpad)
        (void)m_sources.scratchpad->saveNow();
}

void TrayWindowModel::refreshDirectPaste()
{
    const bool available = m_sources.directPaste && m_sources.directPaste->isAvailable();
    // setVisible() and the monitor's signal can both arrive with the same state; only a real flip
    // reaches the view.
    if (available == m_directPasteAvailable)
        return;
    m_directPasteAvailable = available;
    emit changed();
}

void TrayWindowModel::hidePopup()
{
    if (m_actions.hidePopup)
        m_actions.hidePopup();
}

void TrayWindowModel::viewUpdate()
{
    hidePopup();
    if (m_sources.updates)
        m_sources.updates->checkForUpdates();
}

void TrayWindowModel::copyStoppedText()
{
    // The popup stays open here. The banner goes when the request source signals that no
    // interrupted paste is left.
    if (m_actions.retryInterruptedPaste)
        m_actions.retryInterruptedPaste();
}

void TrayWindowModel::retryDraftSave()
{
    // The result is dropped because saveFailedChanged brings the outcome to the banner.
    if (m_sources.scratchpad)
        (void)m_sources.scratchpad->saveNow();
}

void TrayWindowModel::copyDraft()
{
    if (m_actions.copyScratchpadDraft)
        m_actions.copyScratchpadDraft();
}

void TrayWindowModel::quickInsert()
{
    hidePopup();
    // The argument selects the scratchpad: false here, true in scratchpad().
    if (m_actions.showPanel)
        m_actions.showPanel(false);
}

void TrayWindowModel::scratchpad()
{
    hidePopup();
    if (m_actions.showPanel)
        m_actions.showPanel(true);
}

void TrayWindowModel::library()
{
    hidePopup();
    if (m_actions.openLibrary)
        m_actions.openLibrary();
}

void TrayWindowModel::saveAsSnippet(std::optional<TextSelection> editorSelection)
{
    // Checked here as well as on the button, and before hiding, so a refused call leaves the popup
    // open.
    if (!canSaveAsSnippet())
        return;
    hidePopup();
    if (m_actions.saveScratchpadAsSnippet)
        m_actions.saveScratchpadAsSnippet(editorSelection);
}

void TrayWindowModel::enableDirectPaste()
{
    hidePopup();
    if (m_actions.showDirectPasteHelp)
        m_actions.showDirectPasteHelp();
}

void TrayWindowModel::trigger(MoreItem item)
{
    // Hides first, then runs the action. With an unset action the popup still closes.
    const auto call = [this](const std::function<void()> &action) {
        hidePopup();
        if (action)
            action();
    };
    switch (item) {
    case MoreItem::welcome:
        call(m_actions.openWelcome);
        break;
    case MoreItem::userGuide:
        call(m_actions.showUserGuide);
        break;
    case MoreItem::privacy:
        call(m_actions.showPrivacy);
        break;
    case MoreItem::checkForUpdates:
        // viewUpdate() hides the popup itself, so call() is not used. When no check is possible,
        // the popup stays open.
        if (canCheckForUpdates())
            viewUpdate();
        break;
    case MoreItem::settings:
        call(m_actions.openSettings);
        break;
    case MoreItem::quit:
        call(m_actions.quit);
        break;
    }
}
