#pragma once

#include "app/ScratchpadSnippetDraft.h"
#include "app/UpdateService.h"
#include "core/ModelContainer.h"
#include "inbox/InboxService.h"
#include "kit/Expected.h"
#include "kit/InboxPayload.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The hub of the running application: it owns the services for the life of the process, keeps
// the few values that windows observe, shows every toast, opens windows by id and saves before
// quitting. Everything runs on the main thread.

class AppSettings;
class SnippetFolder;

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
    };

    explicit AppCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    ~AppCoordinator() override;

    static inline const QString libraryWindowId = QStringLiteral("library");
    static inline const QString welcomeWindowId = QStringLiteral("welcome");

    ModelContainer *container() const { return m_container.get(); }
    AppSettings *settings() const { return m_settings; }
    UpdateService *updates() const { return m_updates; }
    QString inboxDirectory() const { return m_inboxDirectory; }

    // Tracked values: the library window acts on them and clears them.
    bool pendingNewSnippet() const { return m_pendingNewSnippet; }
    void setPendingNewSnippet(bool pending);
    bool isOnboardingRequested() const { return m_isOnboardingRequested; }
    void setOnboardingRequested(bool requested);
    const std::optional<ScratchpadSnippetDraft> &pendingScratchpadSnippet() const { return m_pendingScratchpadSnippet; }
    // Every write notifies, also of an equal draft.
    void setPendingScratchpadSnippet(std::optional<ScratchpadSnippetDraft> draft);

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

    // Seeds the library, then starts the inbox and takes in what waits there.
    void start();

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
    void storeCapturedText(const CapturedText &captured);
    // Appends to the scratchpad and saves it at once: none when the scratchpad did not change,
    // else whether the save succeeded. Until the scratchpad is in place, captures cannot go there.
    std::function<std::optional<bool>(const QString &text)> appendCaptureToScratchpad;

    // The one save of the main context; replaceable for tests.
    std::function<Expected<void, StoreError>()> saveMainContext;

    // Where scratchpad pushes go; until the scratchpad is in place they wait in the inbox.
    std::function<Expected<void, StoreError>(const InboxPayload &payload, const SaveAction &save)>
        appendScratchpadDelivery;

signals:
    void pendingNewSnippetChanged();
    void isOnboardingRequestedChanged();
    void pendingScratchpadSnippetChanged();

private:
    std::unique_ptr<ModelContainer> m_container;
    AppSettings *m_settings = nullptr;
    std::unique_ptr<InboxService> m_inbox;
    QPointer<UpdateService> m_updates;
    QString m_inboxDirectory;
    bool m_pendingNewSnippet = false;
    bool m_isOnboardingRequested = false;
    std::optional<ScratchpadSnippetDraft> m_pendingScratchpadSnippet;
};
