#include "app/AppCoordinator.h"

#include "app/UpdateService.h"
#include "core/ModelContainer.h"
#include "core/ModelContext.h"
#include "kit/Logging.h"
#include "kit/TestRun.h"

AppCoordinator::AppCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_updates(dependencies.updates)
    , m_inboxDirectory(std::move(dependencies.inboxDirectory))
{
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
    const Expected<void, StoreError> saved = m_container->mainContext().save();
    if (!saved) {
        qCCritical(lcCoordinator, "Could not save at quit: %s", qUtf8Printable(saved.error().localizedDescription()));
        return false;
    }
    return true;
}
