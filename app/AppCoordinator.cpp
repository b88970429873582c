/*
 * Joins the hot keys, the inbox, text captures and the panel's commands to the stores and services
 * that carry them out, and reports most results as toasts. An insertion goes from perform()
 * through insertSelected(), insertScratchpad() or submitPrompt() to startInsertion(), and its
 * outcome comes back to finishInsertion(). Text coming in ends in storeCapturedText() for captures
 * and in deliverInboxPayload() for pushes. Both directions rely on m_insertionTarget, which
 * hudWillShow() notes before the panel appears. start() has to run before hot keys and pushes are
 * served; the panel, the inbox and the toasts are built at first use. Callbacks that may arrive
 * late hold a QPointer and do nothing once this object is gone.
 */
#include "app/AppCoordinator.h"

#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "core/Snippet.h"
#include "core/SnippetTextHelpers.h"
#include "core/TemplateSegment.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "hud/ToastController.h"
#include "kit/Logging.h"
#include "kit/QuorvelleInbox.h"
#include "kit/TestRun.h"
#include "kit/Unicode.h"
#include "services/PasteboardBorrower.h"
#include "services/SelectionCaptureService.h"
#include "services/SnippetInsertionService.h"
#include "widgets/VariablePrompt.h"

#include <QSet>
#include <QTimeZone>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
const QString successSymbol = QStringLiteral("checkmark.circle.fill");
const QString copySymbol = QStringLiteral("doc.on.doc.fill");
const QString accessSymbol = QStringLiteral("exclamationmark.shield.fill");
// Also marks a drain in which only some of the items could be imported.
const QString warningSymbol = QStringLiteral("exclamationmark.triangle.fill");
} // namespace

// Most dependencies may be missing, and the methods test for them before use. Two get a substitute
// instead: without a model a fresh HUDModel is made, so m_hudModel is dereferenced unchecked
// everywhere, and without a clock the system clock is taken.
AppCoordinator::AppCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_container(std::move(dependencies.container))
    , m_settings(dependencies.settings)
    , m_updates(dependencies.updates)
    , m_inboxDirectory(std::move(dependencies.inboxDirectory))
    , m_scratchpad(std::move(dependencies.scratchpad))
    , m_hudModel(dependencies.hudModel ? std::move(dependencies.hudModel) : std::make_unique<HUDModel>())
    , m_hotkeys(std::move(dependencies.hotkeys))
    , m_captureService(std::move(dependencies.captureService))
    , m_insertionService(std::move(dependencies.insertionService))
    , m_borrower(dependencies.borrower)
    , m_windows(dependencies.windows)
    , m_isTrusted(std::move(dependencies.isTrusted))
    , m_makePanelContent(std::move(dependencies.makePanelContent))
    , m_screenCount(std::move(dependencies.screenCount))
    , m_clickThrough(dependencies.clickThrough)
    , m_clock(dependencies.clock ? *dependencies.clock : Clock::system())
{
    // Without a container there is no library, so a null m_library later means that no store is
    // open.
    if (m_container)
        m_library = std::make_unique<SnippetLibrary>(m_container->mainContext(), m_clock);
    // The router is handed plain pointers to the library and to m_requests, so the library has to
    // be made first.
    m_router = std::make_unique<WindowRouter>(
        WindowRouter::Services {m_library.get(), &m_requests, m_settings, m_updates.data(), dependencies.directPaste});
    if (m_settings) {
        // A shortcut changed in the settings takes effect at once.
        const auto follow = [this] {
            // A change before start() needs nothing, as start() reads the settings itself. A
            // change while suspended is picked up by resumeHotkeys(), which reads them again.
            if (m_started && !m_hotkeysSuspended)
                registerHotkeys();
        };
        connect(m_settings, &AppSettings::launcherHotkeyChanged, this, follow);
        connect(m_settings, &AppSettings::captureHotkeyChanged, this, follow);
    }
    // Passed on signal to signal: whoever shows hotkeyErrors() learns here that it has to be read
    // again.
    if (m_hotkeys)
        connect(m_hotkeys.get(), &GlobalHotkeyManager::refusalsChanged, this, &AppCoordinator::hotkeyErrorsChanged);
}

AppCoordinator::~AppCoordinator()
{
    // The panel's content, the windows and the hot-key trigger call back into this object.
    m_hud.reset();
    // Reset by hand while the library, the requests and the services still exist; left to the
    // members' own destruction, the order would hang on how they are declared.
    m_router.reset();
    // The trigger's QPointer does not help here: it turns null only in the QObject destructor,
    // which runs after this body and after the members are destroyed. A key pressed in between
    // would reach a half-destroyed object.
    if (m_hotkeys)
        m_hotkeys->onTrigger = nullptr;
}

void AppCoordinator::showWindow(const QString &windowId, const QString &failureMessage)
{
    // Under tests the opened window is not activated.
    m_router->open(windowId, failureMessage, !TestRun::isRunningTests());
}

void AppCoordinator::openLibrary()
{
    showWindow(libraryWindowId, QStringLiteral("No window opener is registered, so the library cannot open"));
}

void AppCoordinator::openWelcome()
{
    showWindow(welcomeWindowId, QStringLiteral("No window opener is registered, so the welcome window cannot open"));
}

void AppCoordinator::showToast(const QString &message, const QString &symbol)
{
    // An injected toast replaces both the log line and the real toast, so the ToastController is
    // not even created.
    if (injectedToast) {
        injectedToast(message, symbol);
        return;
    }
    // The log line helps a user who starts Quorvelle from a terminal; the texts are the
    // application's own, never the user's.
    qCInfo(lcCoordinator).noquote() << "Toast:" << message;
    toastController().show(message, symbol);
}

// Made at the first toast that needs it.
ToastController &AppCoordinator::toastController()
{
    if (!m_toastController)
        m_toastController = std::make_unique<ToastController>(m_clickThrough);
    return *m_toastController;
}

// Turns the counts of one drain into at most one toast. 3 and 0 give a success, 3 and 2 give
// "Imported 3 item(s). 2 could not be imported." as a warning, 0 and 2 give only the failure. 0
// and 0 give none, which keeps the drain at every start silent when nothing was waiting.
std::optional<AppCoordinator::Toast> AppCoordinator::drainSummary(int imported, int failed)
{
    if (imported == 0 && failed == 0)
        return std::nullopt;
    if (failed == 0)
        return Toast {tr("Imported %n item(s) from the command line", nullptr, imported), successSymbol};
    if (imported > 0)
        return Toast {
            // tr() fills %n with the imported count before arg() puts the failed count into %1.
            tr("Imported %n item(s). %1 could not be imported.", nullptr, imported).arg(failed), warningSymbol};
    return Toast {tr("%n pushed item(s) could not be imported", nullptr, failed), warningSymbol};
}

// Answers false when something could not be saved. The scratchpad goes first, and its failure
// returns before the library is tried; a scratchpad or library that does not exist counts as
// saved.
bool AppCoordinator::saveBeforeQuit()
{
    // The scratchpad logs its own failure.
    if (m_scratchpad && !m_scratchpad->saveNow())
        return false;
    if (!m_library)
        return true;
    const Expected<void, StoreError> saved = m_library->save();
    if (!saved) {
        qCCritical(lcCoordinator, "Could not save at quit: %s", qUtf8Printable(saved.error().localizedDescription()));
        return false;
    }
    return true;
}

void AppCoordinator::start(bool registersGlobalShortcuts)
{
    // Has to be set before registerHotkeys(), which reads it. With false that call only clears the
    // refusals and grabs no key.
    m_registersGlobalShortcuts = registersGlobalShortcuts;
    if (m_container) {
        // A store that cannot be seeded is still used: the failure is logged and the start goes
        // on.
        const Expected<void, StoreError> seeded = QuorvelleStore::seedIfNeeded(m_container->mainContext());
        if (!seeded)
            qCWarning(
                lcCoordinator, "Could not seed the store: %s", qUtf8Printable(seeded.error().localizedDescription()));
    }
    if (m_hotkeys) {
        QPointer<AppCoordinator> weakSelf(this);
        m_hotkeys->onTrigger = [weakSelf](HotkeyAction action) {
            if (weakSelf)
                weakSelf->handleHotkey(action);
        };
    }
    registerHotkeys();
    // From here on a shortcut changed in the settings registers again at once.
    m_started = true;
    // The doorbell is connected before the first drain. A push that arrives between the two rings
    // it, while files that were waiting before the start are found by the drain; the other order
    // would leave a gap.
    QPointer<AppCoordinator> weak(this);
    inbox().start([weak](const std::optional<QString> &fileName) {
        if (weak)
            weak->handleInboxDoorbell(fileName);
    });
    drainInbox();
}

// Builds the inbox service at first use with two ways to deliver. The first function stores one
// payload and saves it at once. The batch has three: one that lets only snippets in, one that adds
// a payload without saving, and one that saves all of them together or takes them back.
InboxService &AppCoordinator::inbox()
{
    if (!m_inbox) {
        QPointer<AppCoordinator> weak(this);
        m_inbox = std::make_unique<InboxService>(
            m_inboxDirectory, [weak](const InboxPayload &payload) -> Expected<void, QString> {
                if (!weak)
                    return unexpected(QStringLiteral("The application is quitting"));
                const Expected<void, StoreError> delivered = weak->deliverInboxPayload(payload);
                if (!delivered)
                    return unexpected(delivered.error().localizedDescription());
                return {};
            });
        // A drain stores pushed snippets many to a transaction, and undoes the whole batch when
        // its commit fails: the per-push rollback only covers a save that the push itself ran.
        struct Batch
        {
            // The ids this batch has put into the context but not yet saved; a rollback looks the
            // snippets up by them.
            QList<QUuid> inserted;
            // Used only to compare addresses, never dereferenced.
            QSet<const SnippetFolder *> unsavedFoldersBefore;
        };
        // The adding and the committing function share this state and both outlive this call
        // inside the service, hence the shared ownership.
        auto batch = std::make_shared<Batch>();
        const auto quitting = [] { return unexpected(QStringLiteral("The application is quitting")); };
        m_inbox->setBatch(InboxService::Batch {
            [](const InboxPayload &payload) { return payload.destination == InboxPayload::Destination::snippet; },
            [weak, batch, quitting](const InboxPayload &payload) -> Expected<void, QString> {
                if (!weak)
                    return quitting();
                // An empty list marks the start of a batch, as the commit empties it. The snapshot
                // is taken before the payload is stored, because storing may create a folder that
                // a rollback must be able to tell from older unsaved ones. Until a payload is
                // held, each further one takes the snapshot anew.
                if (batch->inserted.isEmpty() && weak->m_library) {
                    // Folders are few; the ones still unsaved now are not this batch's to undo.
                    const Expected<QList<SnippetFolder *>, StoreError> folders
                        = weak->m_library->context().fetch<SnippetFolder>();
                    // Without the snapshot a rollback could not tell whose folder is whose, so the
                    // payload is refused before anything is inserted.
                    if (!folders)
                        return unexpected(folders.error().localizedDescription());
                    batch->unsavedFoldersBefore.clear();
                    for (const SnippetFolder *folder : *folders) {
                        // An id of 0 stands for an object that the store has not saved yet.
                        if (folder->persistentId() == 0)
                            batch->unsavedFoldersBefore.insert(folder);
                    }
                }
                // The function passed as save does not save: it notes that the library got as far
                // as saving and reports success, which leaves the snippet pending for the commit.
                // For a payload that was stored before, held stays false and the id is not listed,
                // so a rollback leaves the older snippet alone.
                bool held = false;
                const Expected<void, StoreError> delivered
                    = weak->deliverInboxPayload(payload, [&held]() -> Expected<void, StoreError> {
                          held = true;
                          return {};
                      });
                if (!delivered)
                    return unexpected(delivered.error().localizedDescription());
                if (held)
                    batch->inserted << payload.id;
                return {};
            },
            [weak, batch, quitting]() -> Expected<void, QString> {
                // Emptied before the save, so that the next batch starts afresh whether this one
                // succeeds or fails.
                const QList<QUuid> inserted = std::exchange(batch->inserted, {});
                if (!weak || !weak->m_library)
                    return quitting();
                SnippetLibrary &library = *weak->m_library;
                const Expected<void, StoreError> saved = library.save();
                if (saved)
                    return {};
                // Folders are gathered first and removed after the snippets. A set, because
                // several pushes may share one: three pushes into one new folder remove three
                // snippets but that folder once.
                QSet<SnippetFolder *> madeNow;
                for (const QUuid &id : inserted) {
                    const Expected<Snippet *, StoreError> found = library.snippetWithId(id);
                    Snippet *snippet = found ? *found : nullptr;
                    // A snippet that cannot be found needs no undoing, and one with an id other
                    // than 0 is in the store already and must stay.
                    if (!snippet || snippet->persistentId() != 0)
                        continue;
                    // Only a folder that is unsaved and was not there when the batch began was
                    // made by this batch. An unsaved folder from elsewhere is kept even if a push
                    // landed in it.
                    if (SnippetFolder *folder = snippet->folder();
                        folder && folder->persistentId() == 0 && !batch->unsavedFoldersBefore.contains(folder))
                        madeNow.insert(folder);
                    library.context().remove(snippet);
                }
                for (SnippetFolder *folder : std::as_const(madeNow))
                    library.context().remove(folder);
                // The save's error is still returned after the clean-up, so that the service does
                // not take these payloads for stored.
                return unexpected(saved.error().localizedDescription());
            }});
    }
    return *m_inbox;
}

// Serves single pushes and batches alike; they differ only in save, which a batch replaces with a
// function that does not write. A missing scratchpad or library is reported as a failed save, not
// passed over, so the push does not count as delivered.
Expected<void, StoreError> AppCoordinator::deliverInboxPayload(const InboxPayload &payload, const SaveAction &save)
{
    if (payload.destination == InboxPayload::Destination::scratchpad) {
        if (!m_scratchpad)
            return unexpected(
                StoreError(StoreError::Kind::SaveFailed, QStringLiteral("the scratchpad is not available")));
        return m_scratchpad->appendDelivery(payload.content, payload.id, save);
    }
    if (!m_library)
        return unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("no library is open")));
    // A payload stored before changes nothing; a failed save leaves nothing of the push behind.
    const Expected<Snippet *, StoreError> stored = m_library->storePushedSnippet(payload, save);
    if (!stored)
        return unexpected(stored.error());
    return {};
}

// A named file is processed on its own so that its toast can say what became of it, which the
// summary of a drain cannot. A ring without a name only starts a drain.
void AppCoordinator::handleInboxDoorbell(const std::optional<QString> &fileName)
{
    // A drain under way takes the file in with the rest, under its one summary.
    if (!fileName || inbox().isDraining()) {
        drainInbox();
        return;
    }
    const InboxService::Outcome outcome = inbox().process(*fileName);
    // Rejected and deferred items get different words here, whereas drainInbox() counts both as
    // failed.
    switch (outcome.kind) {
    case InboxService::Outcome::Kind::ingested:
        if (outcome.payload && outcome.payload->destination == InboxPayload::Destination::scratchpad)
            showToast(tr("Added to Scratchpad"), successSymbol);
        else
            showToast(tr("Added snippet"), successSymbol);
        break;
    case InboxService::Outcome::Kind::rejected:
        showToast(tr("Could not read a pushed item"), warningSymbol);
        break;
    case InboxService::Outcome::Kind::deferred:
        showToast(tr("Could not save a pushed item"), warningSymbol);
        break;
    case InboxService::Outcome::Kind::missing:
        break;
    }
    // Takes in whatever else is waiting, with a summary of its own; when nothing is left, no
    // second toast appears.
    drainInbox();
}

void AppCoordinator::drainInbox()
{
    // In slices between which the panel and the bus are answered; thousands of queued pushes
    // take seconds. Asked for again meanwhile, the running drain looks for new files itself.
    QPointer<AppCoordinator> weak(this);
    inbox().drainInSlices([weak](const QList<InboxService::Outcome> &outcomes) {
        if (!weak)
            return;
        // Outcomes of the kind missing raise neither count, so a drain that met only such files
        // shows no toast.
        int imported = 0;
        int failed = 0;
        for (const InboxService::Outcome &outcome : outcomes) {
            if (outcome.kind == InboxService::Outcome::Kind::ingested)
                ++imported;
            else if (outcome.kind == InboxService::Outcome::Kind::rejected
                || outcome.kind == InboxService::Outcome::Kind::deferred)
                ++failed;
        }
        if (const std::optional<Toast> summary = drainSummary(imported, failed))
            weak->showToast(summary->message, summary->symbol);
    });
}

// Both ways of capturing, the hot key and the Services text, end here. Without settings the text
// goes to the scratchpad, where the name and id of its source are dropped; only a snippet in the
// library keeps them.
void AppCoordinator::storeCapturedText(const CapturedText &captured)
{
    const CaptureDestination destination
        = m_settings ? m_settings->captureDestination() : CaptureDestination::scratchpad;
    if (destination == CaptureDestination::scratchpad) {
        if (!m_scratchpad) {
            qCWarning(lcCoordinator, "Could not save a capture: the scratchpad is not available");
            showToast(tr("Could not save the capture"), warningSymbol);
            return;
        }
        // An append that adds nothing is reported like an empty selection, and no save is tried.
        if (!m_scratchpad->append(captured.text)) {
            showToast(tr("Nothing selected"), warningSymbol);
            return;
        }
        // Saved at once rather than when the panel hides. If that fails the text is still in the
        // open draft, which is why the toast sends the user there.
        const bool saved = m_scratchpad->saveNow();
        if (saved)
            showToast(tr("Captured to Scratchpad"), successSymbol);
        else
            showToast(tr("Draft unsaved. Open Scratchpad to recover."), warningSymbol);
        return;
    }

    // One way out for both library failures: the log gets the reason, the user a plain message.
    const auto fail = [&](const StoreError &error) {
        qCWarning(lcCoordinator, "Could not save a capture: %s", qUtf8Printable(error.localizedDescription()));
        showToast(tr("Could not save the capture"), warningSymbol);
    };
    if (!m_library) {
        fail(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("no library is open")));
        return;
    }
    // The "Captured" folder is found by its flag, never by its name: a renamed one still
    // receives captures.
    const Expected<Snippet *, StoreError> stored
        = m_library->storeCapturedSnippet(captured.text, captured.sourceName, captured.sourceBundleId);
    if (!stored) {
        fail(stored.error());
        return;
    }
    showToast(tr("Saved to Captured folder"), successSymbol);
}

const QHash<HotkeyAction, HotkeyError> &AppCoordinator::hotkeyErrors() const
{
    // The function returns a reference, so the empty answer must outlive the call; a local object
    // would leave it dangling.
    static const GlobalHotkeyManager::Refusals none;
    return m_hotkeys ? m_hotkeys->refusals() : none;
}

// Reads both shortcuts from the settings on every call, so calling it again is enough to follow a
// change or to end a suspension.
QHash<HotkeyAction, HotkeyError> AppCoordinator::registerHotkeys()
{
    if (!m_hotkeys)
        return {};
    // Refusals from an earlier registration are cleared, as they would otherwise be shown for keys
    // that nobody is asking for now.
    if (!m_registersGlobalShortcuts || !m_settings) {
        m_hotkeys->clearRefusals();
        return {};
    }
    return m_hotkeys->registerAll({
        {HotkeyAction::toggleLauncher, m_settings->launcherHotkey()},
        {HotkeyAction::captureSelection, m_settings->captureHotkey()},
    });
}

void AppCoordinator::unregisterHotkeys()
{
    if (m_hotkeys)
        m_hotkeys->unregisterAll();
}

void AppCoordinator::suspendHotkeys()
{
    // Set along with the release of the keys: without it, the next shortcut changed in the
    // settings would grab them again during the suspension.
    m_hotkeysSuspended = true;
    unregisterHotkeys();
}

// The suspension is a flag, not a count: one call ends it, however often suspendHotkeys() was
// called.
void AppCoordinator::resumeHotkeys()
{
    m_hotkeysSuspended = false;
    registerHotkeys();
}

// Reached from two sides: from the global trigger, and from the panel's own key handler while the
// panel holds the keyboard.
void AppCoordinator::handleHotkey(HotkeyAction action)
{
    switch (action) {
    case HotkeyAction::toggleLauncher:
        // A panel showing the scratchpad is hidden too, not switched.
        if (hud().isVisible())
            hud().hide();
        else
            hud().show(HUDMode::launcher);
        break;
    case HotkeyAction::captureSelection:
        captureSelection();
        break;
    }
}

void AppCoordinator::captureSelection()
{
    if (!m_captureService)
        return;
    // Asks m_hud directly, as hud() would build the panel only to learn that it is hidden. With a
    // capture already running this block is skipped: the panel stays, and the service answers the
    // overlapping request.
    if (m_hud && m_hud->isVisible() && !m_captureService->isCapturing()) {
        // The panel holds the keyboard over the application it was opened for, and its own field
        // may own the selection: the copy keystroke would reach the panel. Capture from that
        // application with the panel out of the way, or from nothing.
        if (!m_insertionTarget) {
            showCaptureError(CaptureError::nothingSelected);
            return;
        }
        m_hud->hide();
        // Read only after the panel is hidden, then compared by process with the target noted when
        // the panel was shown. If that was process 4100 and 5200 is in front now, nothing is
        // copied, since the text would come from the wrong application.
        const std::optional<FrontWindow> front = m_windows ? m_windows->current() : std::nullopt;
        if (!front || front->pid != m_insertionTarget->pid) {
            showCaptureError(CaptureError::sourceChanged);
            return;
        }
    }
    QPointer<AppCoordinator> weak(this);
    m_captureService->capture([weak](Expected<SelectionCaptureService::Result, CaptureError> result) {
        if (!weak)
            return;
        if (!result) {
            weak->showCaptureError(result.error());
            return;
        }
        weak->storeCapturedText({result->text, result->sourceName, result->sourceBundleId});
    });
}

// Takes text that another program hands over, so there is no selection to copy; it is checked here
// and then stored like any capture.
void AppCoordinator::captureServicesText(const std::optional<QString> &text)
{
    const std::optional<QString> usable = SelectionCaptureService::usableText(text);
    if (!usable) {
        showToast(tr("Nothing selected"), warningSymbol);
        return;
    }
    // The bus takes any length; a push's limit holds for this way in too.
    if (Unicode::utf8Length(*usable) > QuorvelleInbox::maxContentBytes) {
        qCWarning(lcCoordinator, "Refused a Services text of %lld bytes: more than one push may carry",
            qlonglong(Unicode::utf8Length(*usable)));
        showToast(QuorvelleInbox::textTooLargeMessage, warningSymbol);
        return;
    }
    // The sender is not asked for its name: the window in front at this moment is taken as the
    // source. Empty strings are turned into none, so that a missing name is not stored as a blank
    // one.
    std::optional<QString> name;
    std::optional<QString> bundleId;
    if (m_windows) {
        if (const std::optional<FrontWindow> front = m_windows->current()) {
            if (!front->name.isEmpty())
                name = front->name;
            if (!front->desktopId.isEmpty())
                bundleId = front->desktopId;
        }
    }
    storeCapturedText({*usable, name, bundleId});
}

// Only missing access gets the shield; the other errors share the warning symbol.
void AppCoordinator::showCaptureError(CaptureError error)
{
    const QString message = captureErrorMessage(error);
    // An overlapping capture says nothing: the one still running reports for itself.
    if (message.isEmpty())
        return;
    showToast(message, error == CaptureError::accessibilityNotGranted ? accessSymbol : warningSymbol);
}

// Builds the panel at first use and connects its hooks. Code that must not create it tests m_hud
// instead.
HUDController &AppCoordinator::hud()
{
    if (!m_hud) {
        QPointer<AppCoordinator> weak(this);
        const auto perform = [weak](const HUDCommand &command) {
            if (weak)
                weak->perform(command);
        };
        // m_hud is still null while the content is made, so the factory must not call hud(): it
        // would start building a second panel and never end. Without a factory an empty widget
        // stands in.
        QWidget *content = m_makePanelContent ? m_makePanelContent(*this) : new QWidget;
        m_hud = std::make_unique<HUDController>(*m_hudModel, content, perform);
        m_hud->onWillShow = [weak]() -> std::optional<QRect> { return weak ? weak->hudWillShow() : std::nullopt; };
        m_hud->onDidHide = [weak] {
            if (weak)
                weak->hudDidHide();
        };
        m_hud->restoreFocus = [weak] {
            if (!weak || !weak->m_windows || !weak->m_insertionTarget)
                return;
            // Focus is given back only when both the window and the field were noted; with either
            // missing nothing is attempted.
            const InsertionTarget &target = *weak->m_insertionTarget;
            if (target.window && target.field)
                weak->m_windows->restoreFocus(*target.window, *target.field);
        };
        // While the panel holds the keyboard, the global grabs do not fire: the panel hands the
        // two shortcuts to us.
        m_hud->hotkeyHandler = [weak](quint16 keyCode, quint64 modifierFlags) {
            if (!weak || !weak->m_settings)
                return false;
            // The panel reports modifiers in another form than the settings keep, so they are
            // converted before the comparison. Key and modifiers must both match exactly, and if
            // both actions have the same shortcut, the launcher, first in the list, wins.
            const quint32 modifiers = KeyCombo::carbonModifiersFrom(modifierFlags);
            for (const auto &[action, combo] :
                {std::pair {HotkeyAction::toggleLauncher, weak->m_settings->launcherHotkey()},
                    std::pair {HotkeyAction::captureSelection, weak->m_settings->captureHotkey()}}) {
                if (combo.keyCode == keyCode && combo.carbonModifiers == modifiers) {
                    weak->handleHotkey(action);
                    return true;
                }
            }
            // Tells the panel that the key was not one of ours.
            return false;
        };
    }
    return *m_hud;
}

// Carries out one command from the panel. The prompt commands do nothing while no prompt is open,
// so a late key does no harm.
void AppCoordinator::perform(const HUDCommand &command)
{
    using Kind = HUDCommand::Kind;
    HUDModel &model = *m_hudModel;
    switch (command.kind) {
    case Kind::moveSelection:
        model.moveSelection(command.value);
        break;
    case Kind::insertResult:
        // The index comes from outside and the results may have changed since: with 3 results 0 to
        // 2 are taken, while -1 and 3 are ignored. It is selected first because insertSelected()
        // works on the selection.
        if (command.value >= 0 && command.value < model.resultCount()) {
            model.setSelectedIndex(command.value);
            insertSelected(!model.isPasteAvailable());
        }
        break;
    case Kind::promptMoveFocus:
        if (model.prompt())
            model.prompt()->moveFocus(command.value);
        break;
    case Kind::promptCycleChoice:
        if (model.prompt())
            model.prompt()->cycleChoice(command.value);
        break;
    case Kind::insertSelected:
        // Where direct paste is not available, the same command copies instead.
        insertSelected(!model.isPasteAvailable());
        break;
    case Kind::copySelected:
        insertSelected(true);
        break;
    case Kind::loadSelectedIntoScratchpad:
        loadSelectedIntoScratchpad();
        break;
    case Kind::insertScratchpad:
        insertScratchpad(false);
        break;
    case Kind::copyScratchpadDraft:
        copyScratchpadDraft();
        break;
    case Kind::insertScratchpadLiterally:
        insertScratchpad(true);
        break;
    case Kind::saveScratchpadAsSnippet:
        saveScratchpadAsSnippet(model.scratchpadSelection());
        break;
    case Kind::newSnippet:
        hud().hide();
        // The request is stored before the library opens, so that it is already there when the
        // window looks for it.
        m_requests.setPendingNewSnippet(true);
        openLibrary();
        break;
    case Kind::toggleMode:
        model.setMode(model.mode() == HUDMode::launcher ? HUDMode::scratchpad : HUDMode::launcher);
        break;
    case Kind::dismiss:
        hud().hide();
        break;
    case Kind::promptAdvance:
        if (model.prompt() && model.prompt()->advance())
            submitPrompt();
        break;
    case Kind::submitPrompt:
        submitPrompt();
        break;
    case Kind::cancelPrompt:
        // Only the prompt ends; the panel stays open, unlike with dismiss.
        model.endPrompt();
        break;
    }
}

// Collects what a template needs and hands it to done, either before this call returns or later,
// once the clipboard has been read. Callers must therefore copy the text they still need into
// done. They may capture a plain this, because a late answer is dropped when the coordinator is
// gone.
void AppCoordinator::withExpansionContext(
    const QString &templateText, std::function<void(const ExpansionContext &)> done)
{
    const Clock *clock = &m_clock;
    const auto complete = [done, clock](std::optional<QString> clipboard) {
        ExpansionContext context;
        context.clipboard = std::move(clipboard);
        // Read when the context is complete, so a date in the text is that of the expansion, not
        // of the key press before a slow clipboard.
        context.now = clock->now();
        context.timeZone = QTimeZone::systemTimeZone();
        done(context);
    };
    const QList<TemplateSegment> segments = TemplateSegment::parse(templateText);
    const bool usesClipboard = std::any_of(segments.cbegin(), segments.cend(), [](const TemplateSegment &segment) {
        return segment.type == TemplateSegment::Type::Token && segment.token.type == TemplateToken::Type::Clipboard;
    });
    // The clipboard is read only for a template that has a clipboard token; any other is completed
    // at once. Without a borrower even such a template goes on, with no clipboard text.
    if (!usesClipboard || !m_borrower)
        return complete(std::nullopt);
    QPointer<AppCoordinator> weak(this);
    m_borrower->currentText([weak, complete](std::optional<QString> text) {
        if (weak)
            complete(std::move(text));
    });
}

// Inserts the selected snippet, or opens a prompt when its body has fields to fill in. In that
// case the prompt carries body, mode and id, and submitPrompt() finishes the work.
void AppCoordinator::insertSelected(bool copyOnly)
{
    const std::optional<SnippetSummary> summary = m_hudModel->selectedSnippet();
    if (!summary)
        return;
    const QString title = SnippetText::shownTitle(summary->title);
    const InsertionMode mode = copyOnly ? InsertionMode::copyOnly : InsertionMode::paste;
    const QList<TemplateVariable> fields = TemplateVariable::variables(summary->body);
    if (!fields.isEmpty()) {
        m_hudModel->beginPrompt(std::make_shared<VariablePrompt>(title, summary->body, fields, mode, summary->id));
        return;
    }
    // The summary is a local of this function, so body and id are copied for a callback that may
    // run after it has returned.
    withExpansionContext(summary->body, [this, body = summary->body, mode, id = summary->id](const auto &context) {
        const ExpandedSnippet expanded = ExpandedSnippet::expand(body, {}, context);
        startInsertion({expanded.text, expanded.caretRewind, mode, true, id});
    });
}

void AppCoordinator::submitPrompt()
{
    // Keeps the prompt alive: endPrompt() makes the model let go of it, while its text and values
    // are needed until the clipboard has answered.
    const std::shared_ptr<VariablePrompt> prompt = m_hudModel->prompt();
    if (!prompt)
        return;
    // Its did-hide hook saves the scratchpad.
    hud().hide();
    m_hudModel->endPrompt();
    withExpansionContext(prompt->templateText(), [this, prompt](const ExpansionContext &context) {
        const ExpandedSnippet expanded = ExpandedSnippet::expand(prompt->templateText(), prompt->values(), context);
        startInsertion({expanded.text, expanded.caretRewind, prompt->insertionMode(), true, prompt->snippetID()});
    });
}

// The selected part of the draft, or all of it; none when there is no scratchpad or the text is
// not usable.
std::optional<QString> AppCoordinator::scratchpadText(std::optional<TextSelection> selection) const
{
    if (!m_scratchpad)
        return std::nullopt;
    return SelectionCaptureService::usableText(m_scratchpad->selectedOrAllText(selection));
}

void AppCoordinator::insertScratchpad(bool literally)
{
    const std::optional<QString> text = scratchpadText(m_hudModel->scratchpadSelection());
    if (!text) {
        showToast(tr("Scratchpad is empty"), warningSymbol);
        return;
    }
    // Settled here and kept in the prompt, so filling in the fields does not change whether the
    // text is pasted or copied.
    const InsertionMode mode = m_hudModel->isPasteAvailable() ? InsertionMode::paste : InsertionMode::copyOnly;
    if (literally) {
        // Double braces are pasted as typed.
        startInsertion({*text, 0, mode, true, std::nullopt});
        return;
    }
    const QList<TemplateVariable> fields = TemplateVariable::variables(*text);
    if (!fields.isEmpty()) {
        // No snippet id goes along, as the draft is not in the library; finishInsertion() then
        // records no use.
        m_hudModel->beginPrompt(std::make_shared<VariablePrompt>(tr("Scratchpad"), *text, fields, mode, std::nullopt));
        return;
    }
    withExpansionContext(*text, [this, text = *text, mode](const ExpansionContext &context) {
        const ExpandedSnippet expanded = ExpandedSnippet::expand(text, {}, context);
        startInsertion({expanded.text, expanded.caretRewind, mode, true, std::nullopt});
    });
}

void AppCoordinator::copyScratchpadDraft()
{
    // Copies the whole draft as typed, whatever is selected and even when it is empty. The false
    // keeps the panel open, unlike the other insertions.
    startInsertion({m_scratchpad ? m_scratchpad->text() : QString(), 0, InsertionMode::copyOnly, false, std::nullopt});
}

void AppCoordinator::saveScratchpadAsSnippet(std::optional<TextSelection> selection)
{
    const std::optional<QString> text = scratchpadText(selection);
    // With nothing to save the panel stays open and no window appears.
    if (!text)
        return;
    hud().hide();
    m_requests.setPendingScratchpadSnippet(ScratchpadSnippetDraft {QUuid::createUuid(), *text});
    openLibrary();
}

void AppCoordinator::loadSelectedIntoScratchpad()
{
    const std::optional<SnippetSummary> summary = m_hudModel->selectedSnippet();
    if (!summary || !m_scratchpad)
        return;
    if (m_hudModel->mode() != HUDMode::scratchpad)
        m_hudModel->setMode(HUDMode::scratchpad);
    // The range just added becomes the selection, so an insertion that follows works on this
    // snippet and not on the whole draft.
    if (const std::optional<TextSelection> added = m_scratchpad->append(summary->body))
        m_hudModel->setScratchpadSelection(added);
}

// Offers the text of a stopped paste again, as a copy only. It is not forgotten here:
// finishInsertion() clears it once the copy has succeeded. The request holds its own copy of the
// text, since that clearing empties what stopped refers to.
void AppCoordinator::retryInterruptedPaste()
{
    const std::optional<ExpandedSnippet> &stopped = m_requests.interruptedPaste();
    if (!stopped)
        return;
    startInsertion({stopped->text, stopped->caretRewind, InsertionMode::copyOnly, true, std::nullopt});
}

void AppCoordinator::startInsertion(const InsertionRequest &request)
{
    if (!m_insertionService)
        return;
    QPointer<AppCoordinator> weak(this);
    // The service hides the panel through us, weakly; the outcome comes back later (or at once
    // on the copy path). A newer request makes the service stop an older one.
    std::function<void()> hidePanel;
    // Stays empty for a request that leaves the panel open.
    if (request.hidesPanel) {
        hidePanel = [weak] {
            if (weak && weak->m_hud)
                weak->m_hud->hide();
        };
    }
    // The target is the one noted when the panel was last shown. The request is captured by value,
    // because the outcome may come after the caller's request is gone.
    m_insertionService->insert(request.text, int(request.caretRewind), request.mode, m_insertionTarget, hidePanel,
        [weak, request](InsertionOutcome outcome) {
            if (weak)
                weak->finishInsertion(outcome, request);
        });
}

void AppCoordinator::finishInsertion(InsertionOutcome outcome, const InsertionRequest &request)
{
    // Says whether a paste was delivered or lost, and nothing of the text.
    qCInfo(lcCoordinator, "Insertion ended: %s (%s%s)", insertionOutcomeName(outcome),
        request.mode == InsertionMode::paste ? "paste" : "copy only", request.snippetId ? ", a library snippet" : "");
    // The expanded text is kept together with its caret rewind for retryInterruptedPaste().
    // Returning here also means that a stopped paste does not count as a use.
    if (outcome == InsertionOutcome::stopped) {
        m_requests.setInterruptedPaste(ExpandedSnippet {request.text, request.caretRewind});
        showToast(tr("Paste stopped. Copy the text from Quorvelle."), warningSymbol);
        return;
    }
    // A copy counts as a use just as a paste does.
    if (request.snippetId)
        recordUse(*request.snippetId);
    switch (outcome) {
    case InsertionOutcome::pasted:
        break;
    case InsertionOutcome::copied:
        // Cleared only when the very text that was stopped has now been copied. If another snippet
        // is copied in between, the stopped one goes on waiting.
        if (m_requests.interruptedPaste() == ExpandedSnippet {request.text, request.caretRewind})
            m_requests.setInterruptedPaste(std::nullopt);
        showToast(tr("Copied to Clipboard"), copySymbol);
        break;
    case InsertionOutcome::copiedNeedsAccess:
        showToast(tr("Copied. Direct paste needs an X11 session."), accessSymbol);
        break;
    // Already dealt with above; listed so that the switch names this outcome too.
    case InsertionOutcome::stopped:
        break;
    }
}

// The text has been delivered by now, so a failure is logged and the user is not told.
void AppCoordinator::recordUse(const QUuid &id)
{
    if (!m_library)
        return;
    // A snippet deleted meanwhile answers false: the paste happened all the same.
    const Expected<bool, StoreError> recorded = m_library->recordUse(id);
    if (!recorded)
        qCWarning(
            lcCoordinator, "Could not record snippet use: %s", qUtf8Printable(recorded.error().localizedDescription()));
}

// Fills the panel's list from the store. When the fetch fails the list is set to empty and the
// model is not told to follow the library, so hudWillShow() tries again at the next showing.
void AppCoordinator::loadSnippets()
{
    QList<SnippetSummary> summaries;
    if (m_container) {
        const Expected<QList<Snippet *>, StoreError> all = m_container->mainContext().fetch<Snippet>();
        if (all) {
            summaries.reserve(all->size());
            for (const Snippet *snippet : *all)
                summaries << snippet->summary();
            // From here on the list follows what the context saves.
            m_hudModel->followLibrary(m_container->mainContext());
        } else {
            qCWarning(lcCoordinator, "Could not load snippets: %s", qUtf8Printable(all.error().localizedDescription()));
        }
    }
    m_hudModel->setSnippets(std::move(summaries));
    m_hudModel->refreshResults();
}

std::optional<QRect> AppCoordinator::hudWillShow()
{
    // Has to be noted before the panel appears: afterwards the panel itself could be the window in
    // front, and pastes, captures and the returning focus would miss the application the user came
    // from.
    m_insertionTarget = (TestRun::isRunningTests() || !m_windows) ? std::nullopt : InsertionTarget::current(*m_windows);
    m_hudModel->setPasteAvailable(m_isTrusted ? m_isTrusted() : false);
    // The panel's list is kept between showings; only the first showing loads it.
    if (!m_hudModel->followsLibrary())
        loadSnippets();
    // The frame of the target's window matters only with two or more screens. With one, or when
    // the number is not known and 1 is assumed, none is returned.
    const int screens = m_screenCount ? m_screenCount() : 1;
    if (screens >= 2 && m_insertionTarget && m_windows)
        return InsertionTarget::elementFrame(*m_windows, m_insertionTarget->window);
    return std::nullopt;
}

void AppCoordinator::hudDidHide()
{
    if (m_scratchpad)
        m_scratchpad->saveNow();
}
