/*
 * Answers the settings controls from the objects that hold the values and passes edits on to them,
 * keeping no copy of its own. Changes in the settings, the monitor or the update service are all
 * merged into the one signal `changed`, after which a view reads everything again. Every
 * dependency may be absent: getters then return a fixed fallback and actions do nothing. The
 * update service is fetched through a callback on each call rather than stored.
 */
#include "app/SettingsWindowModel.h"

#include "app/AppVersion.h"
#include "app/UpdateService.h"
#include "core/AppSettings.h"
#include "core/WindowRequests.h"
#include "services/DirectPasteMonitor.h"

SettingsWindowModel::SettingsWindowModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
{
    // These three signals cover the three settings that this model reads. A further setting shown
    // here needs its own connection, or its control would not follow changes made elsewhere.
    if (AppSettings *settings = m_dependencies.settings) {
        connect(settings, &AppSettings::showDockIconChanged, this, &SettingsWindowModel::changed);
        connect(settings, &AppSettings::showWelcomeAtLaunchChanged, this, &SettingsWindowModel::changed);
        connect(settings, &AppSettings::captureDestinationChanged, this, &SettingsWindowModel::changed);
    }
    if (m_dependencies.directPaste)
        connect(m_dependencies.directPaste, &DirectPasteMonitor::availableChanged, this, &SettingsWindowModel::changed);
    // Two things can be missing here: the callback itself, since calling an empty `std::function`
    // throws, and the service it returns. The same double test guards each later use.
    if (UpdateService *updates = m_dependencies.updates ? m_dependencies.updates() : nullptr)
        connect(updates, &UpdateService::changed, this, &SettingsWindowModel::changed);
}

bool SettingsWindowModel::showsInTaskbar() const
{
    return m_dependencies.settings && m_dependencies.settings->showDockIcon();
}

void SettingsWindowModel::setShowsInTaskbar(bool show)
{
    if (m_dependencies.settings)
        m_dependencies.settings->setShowDockIcon(show);
}

bool SettingsWindowModel::showsWelcomeAtLaunch() const
{
    return m_dependencies.settings && m_dependencies.settings->showWelcomeAtLaunch();
}

void SettingsWindowModel::setShowsWelcomeAtLaunch(bool show)
{
    if (m_dependencies.settings)
        m_dependencies.settings->setShowWelcomeAtLaunch(show);
}

CaptureDestination SettingsWindowModel::captureDestination() const
{
    // Falls back to the scratchpad, so the caller gets a valid destination even without settings.
    return m_dependencies.settings ? m_dependencies.settings->captureDestination() : CaptureDestination::scratchpad;
}

void SettingsWindowModel::setCaptureDestination(CaptureDestination destination)
{
    if (m_dependencies.settings)
        m_dependencies.settings->setCaptureDestination(destination);
}

QString SettingsWindowModel::captureDestinationTitle(CaptureDestination destination)
{
    // Any value other than `scratchpad` gets the folder title, so a new destination needs its own
    // case here.
    return destination == CaptureDestination::scratchpad ? tr("Scratchpad") : tr("Captured folder");
}

bool SettingsWindowModel::checksAutomatically() const
{
    UpdateService *updates = m_dependencies.updates ? m_dependencies.updates() : nullptr;
    // Reads as off when there is no service, so setting it to true without one still shows false
    // at the next read.
    return updates && updates->checksAutomatically();
}

void SettingsWindowModel::setChecksAutomatically(bool enabled)
{
    if (UpdateService *updates = m_dependencies.updates ? m_dependencies.updates() : nullptr)
        updates->setChecksAutomatically(enabled);
    // The service may not take it; the switch shows what it holds either way.
    emit changed();
}

bool SettingsWindowModel::canCheckForUpdates() const
{
    UpdateService *updates = m_dependencies.updates ? m_dependencies.updates() : nullptr;
    // False without a service as well, so a button enabled from this value stays disabled when a
    // press would do nothing.
    return updates && updates->canCheckForUpdates();
}

void SettingsWindowModel::checkForUpdates()
{
    // The service held at the moment of the press.
    if (UpdateService *updates = m_dependencies.updates ? m_dependencies.updates() : nullptr)
        updates->checkForUpdates();
}

QString SettingsWindowModel::updateFooter() const
{
    // Built anew on each call from the running build's details and the host given at construction.
    return AppVersion::updateFooterText(AppVersion::describe(AppVersion::buildInfo()), m_dependencies.updateHost);
}

void SettingsWindowModel::revealLibraryFile()
{
    if (m_dependencies.reveal)
        m_dependencies.reveal(m_dependencies.storeFile);
}

bool SettingsWindowModel::isDirectPasteAvailable() const
{
    return m_dependencies.directPaste && m_dependencies.directPaste->isAvailable();
}

QString SettingsWindowModel::directPasteStatus() const
{
    // Derived from the same test as `isDirectPasteAvailable`, so the text and the flag cannot
    // disagree.
    return isDirectPasteAvailable() ? tr("Direct paste available") : tr("Direct paste unavailable");
}

void SettingsWindowModel::showSetupGuide()
{
    // The request is set before the library is opened, so it is already in place when the window
    // comes up. Either step still runs if the other's dependency is missing.
    if (m_dependencies.requests)
        m_dependencies.requests->setOnboardingRequested(true);
    if (m_dependencies.openLibrary)
        m_dependencies.openLibrary();
}

void SettingsWindowModel::openDirectPasteGuide()
{
    if (m_dependencies.openUrl)
        m_dependencies.openUrl(directPasteGuide());
}

QUrl SettingsWindowModel::directPasteGuide()
{
    return QUrl(QStringLiteral("https://orbin.dev/guide.html"));
}
