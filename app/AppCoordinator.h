#pragma once

#include "app/UpdateService.h"
#include "core/ModelContainer.h"
#include "core/ScratchpadSnippetDraft.h"
#include "core/SnippetLibrary.h"
#include "core/TemplateExpansion.h"
#include "core/TextSelection.h"
#include "hud/HUDCommand.h"
#include "hud/HUDModel.h"
#include "hud/ScratchpadController.h"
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
class FrontWindowProvider;
class HUDController;
class PasteboardBorrower;
class QWidget;
class SnippetFolder;
class ToastController;

// The hub of the running application: it owns the services for the life of the process, keeps
// the few values that windows observe, routes the hot keys, panel commands, captures, Services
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
        // The panel's content over the model, made with the panel on first use.
        std::function<QWidget *(AppCoordinator &)> makePanelContent;
        // The number of screens, for choosing where the panel goes.
        std::function<int()> screenCount;
        // Keeps the toasts click-through.
        ClickThrough *clickThrough = nullptr;
    };

    explicit AppCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    ~AppCoordinator() override;

    static inline const QString libraryWindowId = QStringLiteral("library");
    static inline const QString welcomeWindowId = QStringLiteral("welcome");

    ModelContainer *container() const { return m_container.get(); }
    AppSettings *settings() const { return m_settings; }
    UpdateService *updates() const { return m_updates; }
    QString inboxDirectory() const { return m_inboxDirectory; }
    ScratchpadController *scratchpad() const { return m_scratchpad.get(); }
    HUDModel *hudModel() const { return m_hudModel.get(); }
    const std::optional<InsertionTarget> &insertionTarget() const { return m_insertionTarget; }

    // Tracked values: the library window acts on them and clears them.
    bool pendingNewSnippet() const { return m_pendingNewSnippet; }
    void setPendingNewSnippet(bool pending);
    bool isOnboardingRequested() const { return m_isOnboardingRequested; }
    void setOnboardingRequested(bool requested);
    const std::optional<ScratchpadSnippetDraft> &pendingScratchpadSnippet() const { return m_pendingScratchpadSnippet; }
    // Every write notifies, also of an equal draft.
    void setPendingScratchpadSnippet(std::optional<ScratchpadSnippetDraft> draft);
    // The shortcuts the desktop refused in the last registration pass.
    const QHash<HotkeyAction, HotkeyError> &hotkeyErrors() const { return m_hotkeyErrors; }
    // The text of the last paste that was stopped, for the tray window's copy button.
    const std::optional<ExpandedSnippet> &interruptedPaste() const { return m_interruptedPaste; }
    void setInterruptedPaste(std::optional<ExpandedSnippet> paste);

    // The window opener, registered by the tray label once windows exist; before that, opening
    // a window only logs. `activate`: bring the application to the front with it.
    std::function<void(const QString &windowId, bool activate)> openWindow;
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
    void handleHotkey(HotkeyAction action);
    // A shortcut the desktop took back after it was granted joins the refusals.
    void hotkeyLost(HotkeyAction action, HotkeyError error);

    // Pushed items. The inbox service is made on first use.
    InboxService &inbox();
    using SaveAction = std::function<Expected<void, StoreError>()>;
    Expected<void, StoreError> deliverInboxPayload(const InboxPayload &payload, const SaveAction &save = {});
    struct PushFolder
    {
        SnippetFolder *folder = nullptr;
        bool madeNow = false;
    };
    Expected<PushFolder, StoreError> folderForPush(const std::optional<QString> &name);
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

    // The one save of the main context; replaceable for tests.
    std::function<Expected<void, StoreError>()> saveMainContext;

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
    void pendingNewSnippetChanged();
    void isOnboardingRequestedChanged();
    void pendingScratchpadSnippetChanged();
    void hotkeyErrorsChanged();
    void interruptedPasteChanged();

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
    std::unique_ptr<SnippetLibrary> m_library;

    bool m_pendingNewSnippet = false;
    bool m_isOnboardingRequested = false;
    std::optional<ScratchpadSnippetDraft> m_pendingScratchpadSnippet;
    QHash<HotkeyAction, HotkeyError> m_hotkeyErrors;
    std::optional<ExpandedSnippet> m_interruptedPaste;
    bool m_registersGlobalShortcuts = true;
    std::optional<InsertionTarget> m_insertionTarget;
};
