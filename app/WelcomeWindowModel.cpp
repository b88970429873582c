#include "app/WelcomeWindowModel.h"

#include "core/AppSettings.h"
#include "core/KeyCaps.h"
#include "core/WindowRequests.h"

WelcomeWindowModel::WelcomeWindowModel(
    AppSettings *settings, WindowRequests *requests, Actions actions, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_requests(requests)
    , m_actions(std::move(actions))
{
    if (m_settings) {
        connect(m_settings, &AppSettings::launcherHotkeyChanged, this, &WelcomeWindowModel::featuresChanged);
        connect(m_settings, &AppSettings::captureHotkeyChanged, this, &WelcomeWindowModel::featuresChanged);
        connect(m_settings, &AppSettings::showWelcomeAtLaunchChanged, this, &WelcomeWindowModel::showsAtLaunchChanged);
    }
}

QList<WelcomeWindowModel::Feature> WelcomeWindowModel::features() const
{
    const KeyCombo launcher = m_settings ? m_settings->launcherHotkey() : AppSettings::defaultLauncherHotkey();
    const KeyCombo capture = m_settings ? m_settings->captureHotkey() : AppSettings::defaultCaptureHotkey();
    return {
        {QStringLiteral("command"), tr("Quick Insert"), tr("Find a snippet and paste at the cursor."),
            launcher.displayString()},
        {QStringLiteral("tray.and.arrow.down"), tr("Capture selection"), tr("Save selected text from any app."),
            capture.displayString()},
        {QStringLiteral("square.and.pencil"), tr("Scratchpad"), tr("Switch to the scratchpad inside the launcher."),
            KeyCaps::command(QStringLiteral("E"))},
    };
}

bool WelcomeWindowModel::showsAtLaunch() const
{
    return m_settings ? m_settings->showWelcomeAtLaunch() : true;
}

void WelcomeWindowModel::setShowsAtLaunch(bool show)
{
    if (m_settings)
        m_settings->setShowWelcomeAtLaunch(show);
}

void WelcomeWindowModel::openLibrary()
{
    if (m_actions.hideWelcome)
        m_actions.hideWelcome();
    if (m_actions.openLibrary)
        m_actions.openLibrary();
}

void WelcomeWindowModel::newSnippet()
{
    if (m_actions.hideWelcome)
        m_actions.hideWelcome();
    if (m_actions.hidePanel)
        m_actions.hidePanel();
    if (m_requests)
        m_requests->setPendingNewSnippet(true);
    if (m_actions.openLibrary)
        m_actions.openLibrary();
}

void WelcomeWindowModel::openSettings()
{
    if (m_actions.openSettings)
        m_actions.openSettings();
}
