#pragma once

#include "app/UpdateService.h"
#include "app/WindowRouter.h"
#include "core/ModelContainer.h"
#include "core/ScratchpadController.h"
#include "core/SnippetLibrary.h"
#include "core/TemplateExpansion.h"
#include "core/TextSelection.h"
#include "core/WindowRequests.h"
#include "hud/HUDCommand.h"
#include "hud/HUDModel.h"
#include "inbox/InboxService.h"
#include "kit/Expected.h"
#include "kit/InboxPayload.h"
#include "services/CaptureError.h"
#include "services/GlobalHotkeyManager.h"
#include "services/HotkeyAction.h"
#include "services/InsertionMode.h"
#include "services/InsertionOutcome.h"
#include "services/InsertionTarget.h"
#include "services/SelectionCaptureService.h"
#include "services/SnippetInsertionService.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ClickThrough;
class DirectPasteMonitor;
class FrontWindowProvider;
class HUDController;
class PasteboardBorrower;
class QWidget;
class ToastController;

// The hub of the running application: it owns the services for the life of the process, hands
// the windows the requests they observe, routes the hot keys, panel commands, captures, Services
// text and pushed items, shows every toast, opens windows by id and saves before quitting.
// Everything runs on the main thread.
class AppCoordinator : public QObject
{
    Q_OBJECT
public:
    struct Dependencies
    {
        // The library; its main context serves every fetch and save of the application.
        std::unique_ptr<ModelContainer> container;
        AppSettings *settings = nullptr;
        UpdateService *updates = nullptr;
        QString inboxDirectory;
        std::unique_ptr<ScratchpadController> scratchpad;
        std::unique_ptr<HUDModel> hudModel;
        std::unique_ptr<GlobalHotkeyManager> hotkeys;
        std::unique_ptr<SelectionCaptureService> captureService;
        std::unique_ptr<SnippetInsertionService> insertionService;
        // The clipboard borrower the two services share: "{{clipboard}}" reads through it.
        PasteboardBorrower *borrower = nullptr;
        FrontWindowProvider *windows = nullptr;
        std::function<bool()> isTrusted;
        // Whether direct paste is possible, for the windows that show it.
        DirectPasteMonitor *directPaste = nullptr;
        // The panel's content over the model, made with the panel on first use.
        std::function<QWidget *(AppCoordinator &)> makePanelContent;
        // The number of screens, for choosing where the panel goes.
        std::function<int()> screenCount;
        // Keeps the toasts click-through.
        ClickThrough *clickThrough = nullptr;
        // The dates the library stores and the "now" of every expansion; the live clock when unset.
        const Clock *clock = nullptr;
    };

    explicit AppCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    ~AppCoordinator() override;

    static inline const QString &libraryWindowId = WindowRouter::libraryWindowId;
    static inline const QString &welcomeWindowId = WindowRouter::welcomeWindowId;

    ModelContainer *container() const { return m_container.get(); }
    AppSettings *settings() const { return m_settings; }
    UpdateService *updates() const { return m_updates; }
    QString inboxDirectory() const { return m_inboxDirectory; }
    ScratchpadController *scratchpad() const { return m_scratchpad.get(); }
    HUDModel *hudModel() const { return m_hudModel.get(); }
    const std::optional<InsertionTarget> &insertionTarget() const { return m_insertionTarget; }
    // The rules of changing the library, over the main context; null when no library is open.
    SnippetLibrary *library() const { return m_library.get(); }
    // What the shell asks of the windows and the stopped paste, shared with the windows.
    WindowRequests &requests() { return m_requests; }
    // Makes and raises the windows by id; windows get what they use from it, never this object.
    WindowRouter &router() { return *m_router; }

    // The shortcuts the desktop refused in the last registration pass, and those it took back
    // since; kept by the hot-key manager.
    const QHash<HotkeyAction, HotkeyError> &hotkeyErrors() const;

    // Opens a window through the router; `failureMessage` is logged while no window of that id
    // can be made yet.
    void showWindow(const QString &windowId, const QString &failureMessage);
    void openLibrary();
    void openWelcome();

    // The toast sink; when set, every toast goes there instead of the toast panel. The
    // application itself never sets it.
    std::function<void(const QString &message, const QString &symbol)> injectedToast;
    void showToast(const QString &message, const QString &symbol);
    ToastController &toastController();

    // The summary toast of one drain of the inbox: none when nothing was imported or failed.
    struct Toast
    {
        QString message;
        QString symbol;
        friend bool operator==(const Toast &, const Toast &) = default;
    };
    static std::optional<Toast> drainSummary(int imported, int failed);

    // True when everything was saved.
    bool saveBeforeQuit();

    // Seeds the library, registers the hot keys, then starts the inbox and takes in what waits.
    void start(bool registersGlobalShortcuts = true);

    // Hot keys.
    QHash<HotkeyAction, HotkeyError> registerHotkeys();
    void unregisterHotkeys();
    // While a shortcut is being recorded: both let go, and a changed shortcut is not taken until
    // `resumeHotkeys` registers both again.
    void suspendHotkeys();
    void resumeHotkeys();
    void handleHotkey(HotkeyAction action);

    // Pushed items. The inbox service is made on first use.
    InboxService &inbox();
    using SaveAction = SnippetLibrary::SaveAction;
    Expected<void, StoreError> deliverInboxPayload(const InboxPayload &payload, const SaveAction &save = {});
    void handleInboxDoorbell(const std::optional<QString> &fileName);
    void drainInbox();

    // Captures and Services text: stored at the capture destination, the result shown as a toast.
    struct CapturedText
    {
        QString text;
        std::optional<QString> sourceName;
        std::optional<QString> sourceBundleId;
    };
    void captureSelection();
    void captureServicesText(const std::optional<QString> &text);
    void storeCapturedText(const CapturedText &captured);
    void showCaptureError(CaptureError error);

    // The Quick Insert panel, made on first use.
    HUDController &hud();
    void perform(const HUDCommand &command);
    void insertSelected(bool copyOnly);
    void loadSelectedIntoScratchpad();
    void insertScratchpad(bool literally);
    void copyScratchpadDraft();
    void saveScratchpadAsSnippet(std::optional<TextSelection> selection);
    void submitPrompt();
    void retryInterruptedPaste();
    void loadSnippets();
    std::optional<QString> scratchpadText(std::optional<TextSelection> selection) const;
    struct InsertionRequest
    {
        QString text;
        qint64 caretRewind = 0;
        InsertionMode mode = InsertionMode::paste;
        bool hidesPanel = true;
        std::optional<QUuid> snippetId;
    };
    void startInsertion(const InsertionRequest &request);
    void finishInsertion(InsertionOutcome outcome, const InsertionRequest &request);
    void recordUse(const QUuid &id);
    std::optional<QRect> hudWillShow();
    void hudDidHide();
    // The clipboard, the time and the zone at the moment of expansion, for `templateText`: the
    // clipboard is read (off the main thread, bounded) only when the template uses it.
    void withExpansionContext(const QString &templateText, std::function<void(const ExpansionContext &)> done);

signals:
    void hotkeyErrorsChanged();

private:
    std::unique_ptr<ModelContainer> m_container;
    AppSettings *m_settings = nullptr;
    QPointer<UpdateService> m_updates;
    QString m_inboxDirectory;
    std::unique_ptr<ScratchpadController> m_scratchpad;
    std::unique_ptr<HUDModel> m_hudModel;
    std::unique_ptr<GlobalHotkeyManager> m_hotkeys;
    std::unique_ptr<SelectionCaptureService> m_captureService;
    std::unique_ptr<SnippetInsertionService> m_insertionService;
    PasteboardBorrower *m_borrower = nullptr;
    FrontWindowProvider *m_windows = nullptr;
    std::function<bool()> m_isTrusted;
    std::function<QWidget *(AppCoordinator &)> m_makePanelContent;
    std::function<int()> m_screenCount;
    ClickThrough *m_clickThrough = nullptr;
    std::unique_ptr<InboxService> m_inbox;
    std::unique_ptr<ToastController> m_toastController;
    std::unique_ptr<HUDController> m_hud;
    const Clock &m_clock;
    std::unique_ptr<SnippetLibrary> m_library;
    WindowRequests m_requests;
    std::unique_ptr<WindowRouter> m_router;

    bool m_registersGlobalShortcuts = true;
    // Hot keys follow the settings only once start() has registered them.
    bool m_started = false;
    bool m_hotkeysSuspended = false;
    std::optional<InsertionTarget> m_insertionTarget;
};
