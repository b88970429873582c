#include "app/AppCoordinator.h"

#include "app/UpdateService.h"
#include "core/ModelContainer.h"
#include "core/AppSettings.h"
#include "core/ModelContext.h"
#include "core/QuorvelleStore.h"
#include "core/Snippet.h"
#include "core/SnippetFolder.h"
#include "core/SnippetTextHelpers.h"
#include "kit/Unicode.h"
#include "kit/Logging.h"
#include "kit/TestRun.h"

AppCoordinator::AppCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_container(std::move(dependencies.container))
    , m_settings(dependencies.settings)
    , m_updates(dependencies.updates)
    , m_inboxDirectory(std::move(dependencies.inboxDirectory))
{
    saveMainContext = [this]() -> Expected<void, StoreError> {
        if (!m_container)
            return unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("no library is open")));
        return m_container->mainContext().save();
    };
}

AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::setPendingNewSnippet(bool pending)
{
    if (m_pendingNewSnippet == pending)
        return;
    m_pendingNewSnippet = pending;
    emit pendingNewSnippetChanged();
}

void AppCoordinator::setOnboardingRequested(bool requested)
{
    if (m_isOnboardingRequested == requested)
        return;
    m_isOnboardingRequested = requested;
    emit isOnboardingRequestedChanged();
}

void AppCoordinator::setPendingScratchpadSnippet(std::optional<ScratchpadSnippetDraft> draft)
{
    m_pendingScratchpadSnippet = std::move(draft);
    emit pendingScratchpadSnippetChanged();
}

void AppCoordinator::showWindow(const QString &windowId, const QString &failureMessage)
{
    if (!openWindow) {
        qCWarning(lcCoordinator).noquote() << failureMessage;
        return;
    }
    // Under tests the opened window is not activated.
    openWindow(windowId, !TestRun::isRunningTests());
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
    if (injectedToast) {
        injectedToast(message, symbol);
        return;
    }
    // The toast panel comes with the Quick Insert panel; until then the toast is only logged
    // (its texts are the application's own, never the user's).
    qCInfo(lcCoordinator).noquote() << "Toast:" << message;
}

std::optional<AppCoordinator::Toast> AppCoordinator::drainSummary(int imported, int failed)
{
    const auto items = [](int count) { return count == 1 ? QStringLiteral("item") : QStringLiteral("items"); };
    if (imported == 0 && failed == 0)
        return std::nullopt;
    if (failed == 0)
        return Toast {QStringLiteral("Imported %1 %2 from the command line").arg(imported).arg(items(imported)),
            QStringLiteral("checkmark.circle.fill")};
    if (imported > 0)
        return Toast {
            QStringLiteral("Imported %1 %2. %3 could not be imported.").arg(imported).arg(items(imported)).arg(failed),
            QStringLiteral("exclamationmark.triangle.fill")};
    return Toast {QStringLiteral("%1 pushed %2 could not be imported").arg(failed).arg(items(failed)),
        QStringLiteral("exclamationmark.triangle.fill")};
}

bool AppCoordinator::saveBeforeQuit()
{
    if (!m_container)
        return true;
    const Expected<void, StoreError> saved = saveMainContext();
    if (!saved) {
        qCCritical(lcCoordinator, "Could not save at quit: %s", qUtf8Printable(saved.error().localizedDescription()));
        return false;
    }
    return true;
}

void AppCoordinator::start()
{
    if (m_container) {
        const Expected<void, StoreError> seeded = QuorvelleStore::seedIfNeeded(m_container->mainContext());
        if (!seeded)
            qCWarning(
                lcCoordinator, "Could not seed the store: %s", qUtf8Printable(seeded.error().localizedDescription()));
    }
    QPointer<AppCoordinator> weak(this);
    inbox().start([weak](const std::optional<QString> &fileName) {
        if (weak)
            weak->handleInboxDoorbell(fileName);
    });
    drainInbox();
}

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
    }
    return *m_inbox;
}

Expected<void, StoreError> AppCoordinator::deliverInboxPayload(const InboxPayload &payload, const SaveAction &save)
{
    if (payload.destination == InboxPayload::Destination::scratchpad) {
        if (!appendScratchpadDelivery)
            return unexpected(
                StoreError(StoreError::Kind::SaveFailed, QStringLiteral("the scratchpad is not available")));
        return appendScratchpadDelivery(payload, save);
    }
    if (!m_container)
        return unexpected(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("no library is open")));
    ModelContext &context = m_container->mainContext();
    FetchDescriptor<Snippet> byId;
    const QUuid id = payload.id;
    byId.predicate = [id](const Snippet &snippet) { return snippet.uuid() == id; };
    byId.fetchLimit = 1;
    const Expected<QList<Snippet *>, StoreError> existing = context.fetch(byId);
    if (!existing)
        return unexpected(existing.error());
    // Delivered before (a file whose deletion failed comes again): nothing to do.
    if (!existing->isEmpty())
        return {};

    const Expected<PushFolder, StoreError> found = folderForPush(payload.folder);
    if (!found)
        return unexpected(found.error());
    const PushFolder place = *found;

    QString title = payload.title ? Unicode::trimmedBlank(*payload.title).toString() : QString();
    if (title.isEmpty())
        title = SnippetText::derivedTitle(payload.content);
    const QString trigger = payload.trigger ? Unicode::trimmedBlank(*payload.trigger).toString() : QString();
    const QStringList tags = SnippetText::parseTagList(payload.tags.join(QLatin1Char(',')));
    qint64 sortIndex = 0;
    if (place.folder) {
        const QList<Snippet *> siblings = place.folder->snippets();
        if (!siblings.isEmpty()) {
            qint64 highest = siblings.first()->sortIndex();
            for (const Snippet *sibling : siblings)
                highest = std::max(highest, sibling->sortIndex());
            sortIndex = highest + 1;
        }
    }
    std::unique_ptr<Snippet> made = Snippet::create(title, trigger, payload.content, tags, true, sortIndex,
        place.folder, QStringLiteral("Command Line"), std::nullopt);
    made->setUuid(payload.id);
    made->setCreatedAt(payload.createdAt);
    made->setUpdatedAt(payload.createdAt);
    Snippet *snippet = context.insert(std::move(made));

    const Expected<void, StoreError> saved = save ? save() : saveMainContext();
    if (!saved) {
        // Nothing of the push stays behind: the file waits in the inbox for the next try.
        context.remove(snippet);
        if (place.madeNow)
            context.remove(place.folder);
        return unexpected(saved.error());
    }
    return {};
}

Expected<AppCoordinator::PushFolder, StoreError> AppCoordinator::folderForPush(const std::optional<QString> &name)
{
    if (!name)
        return PushFolder {};
    const QString trimmed = Unicode::trimmedBlank(*name).toString();
    if (trimmed.isEmpty())
        return PushFolder {};
    ModelContext &context = m_container->mainContext();
    const Expected<QList<SnippetFolder *>, StoreError> folders = context.fetch<SnippetFolder>();
    if (!folders)
        return unexpected(folders.error());
    qint64 highest = 0;
    bool any = false;
    for (SnippetFolder *folder : *folders) {
        if (folder->name().compare(trimmed, Qt::CaseInsensitive) == 0)
            return PushFolder {folder, false};
        highest = any ? std::max(highest, folder->sortIndex()) : folder->sortIndex();
        any = true;
    }
    SnippetFolder *made = context.insert(SnippetFolder::create(trimmed, any ? highest + 1 : 1, false));
    return PushFolder {made, true};
}

void AppCoordinator::handleInboxDoorbell(const std::optional<QString> &fileName)
{
    if (!fileName) {
        drainInbox();
        return;
    }
    const InboxService::Outcome outcome = inbox().process(*fileName);
    switch (outcome.kind) {
    case InboxService::Outcome::Kind::ingested:
        if (outcome.payload && outcome.payload->destination == InboxPayload::Destination::scratchpad)
            showToast(QStringLiteral("Added to Scratchpad"), QStringLiteral("checkmark.circle.fill"));
        else
            showToast(QStringLiteral("Added snippet"), QStringLiteral("checkmark.circle.fill"));
        break;
    case InboxService::Outcome::Kind::rejected:
        showToast(QStringLiteral("Could not read a pushed item"), QStringLiteral("exclamationmark.triangle.fill"));
        break;
    case InboxService::Outcome::Kind::deferred:
        showToast(QStringLiteral("Could not save a pushed item"), QStringLiteral("exclamationmark.triangle.fill"));
        break;
    case InboxService::Outcome::Kind::missing:
        break;
    }
    drainInbox();
}

void AppCoordinator::drainInbox()
{
    int imported = 0;
    int failed = 0;
    for (const InboxService::Outcome &outcome : inbox().drain()) {
        if (outcome.kind == InboxService::Outcome::Kind::ingested)
            ++imported;
        else if (outcome.kind == InboxService::Outcome::Kind::rejected
            || outcome.kind == InboxService::Outcome::Kind::deferred)
            ++failed;
    }
    if (const std::optional<Toast> summary = drainSummary(imported, failed))
        showToast(summary->message, summary->symbol);
}

void AppCoordinator::storeCapturedText(const CapturedText &captured)
{
    const QString warning = QStringLiteral("exclamationmark.triangle.fill");
    const CaptureDestination destination
        = m_settings ? m_settings->captureDestination() : CaptureDestination::scratchpad;
    if (destination == CaptureDestination::scratchpad) {
        if (!appendCaptureToScratchpad) {
            qCWarning(lcCoordinator, "Could not save a capture: the scratchpad is not available");
            showToast(QStringLiteral("Could not save the capture"), warning);
            return;
        }
        const std::optional<bool> saved = appendCaptureToScratchpad(captured.text);
        if (!saved)
            showToast(QStringLiteral("Nothing selected"), warning);
        else if (*saved)
            showToast(QStringLiteral("Captured to Scratchpad"), QStringLiteral("checkmark.circle.fill"));
        else
            showToast(QStringLiteral("Draft unsaved. Open Scratchpad to recover."), warning);
        return;
    }

    const auto fail = [&](const StoreError &error) {
        qCWarning(lcCoordinator, "Could not save a capture: %s", qUtf8Printable(error.localizedDescription()));
        showToast(QStringLiteral("Could not save the capture"), warning);
    };
    if (!m_container) {
        fail(StoreError(StoreError::Kind::SaveFailed, QStringLiteral("no library is open")));
        return;
    }
    ModelContext &context = m_container->mainContext();
    // Found by its flag, never by its name: a renamed "Captured" folder still receives captures.
    // A folder whose own save failed is still pending in the context and is found here again.
    const Expected<SnippetFolder *, StoreError> found = QuorvelleStore::inboxFolder(context);
    if (!found) {
        fail(found.error());
        return;
    }
    SnippetFolder *folder = *found;
    if (!folder) {
        folder = context.insert(SnippetFolder::create(QStringLiteral("Captured"), 0, true));
        const Expected<void, StoreError> folderSaved = saveMainContext();
        if (!folderSaved) {
            fail(folderSaved.error());
            return;
        }
    }
    qint64 sortIndex = 0;
    const QList<Snippet *> siblings = folder->snippets();
    for (const Snippet *sibling : siblings)
        sortIndex = std::max(sortIndex, sibling->sortIndex() + 1);
    Snippet *snippet = context.insert(Snippet::create(SnippetText::derivedTitle(captured.text), QString(),
        captured.text, {}, true, sortIndex, folder, captured.sourceName, captured.sourceBundleId));
    const Expected<void, StoreError> saved = saveMainContext();
    if (!saved) {
        context.remove(snippet);
        fail(saved.error());
        return;
    }
    showToast(QStringLiteral("Saved to Captured folder"), QStringLiteral("checkmark.circle.fill"));
}
