/*
 * Holds the guide's state and reports changes by signal, while the view reads values back through
 * the getters. Setters emit only on a real change. Direct-paste availability is checked once at
 * construction, then updated from the monitor's signal and on each show. The settings and the
 * monitor may both be null.
 */
#include "widgets/OnboardingModel.h"

#include "core/AppSettings.h"
#include "kit/Unicode.h"

QString OnboardingModel::defaultSample()
{
    return tr("Thanks for the update!");
}

OnboardingModel::OnboardingModel(
    AppSettings *settings, DirectPasteMonitor *directPaste, QString sample, Actions actions, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_directPaste(directPaste)
    , m_sample(std::move(sample))
    , m_actions(std::move(actions))
{
    if (m_directPaste) {
        // A fresh answer when the guide is made, then the polls while it shows.
        m_available = m_directPaste->check();
        connect(m_directPaste, &DirectPasteMonitor::availableChanged, this, &OnboardingModel::refreshDirectPaste);
    }
    if (m_settings)
        connect(m_settings, &AppSettings::launcherHotkeyChanged, this, &OnboardingModel::launcherHotkeyChanged);
}

OnboardingModel::~OnboardingModel() = default;

void OnboardingModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
}

void OnboardingModel::setPracticeText(const QString &text)
{
    if (text == m_practiceText)
        return;
    m_practiceText = text;
    emit practiceTextChanged();
}

bool OnboardingModel::matchesPractice() const
{
    if (m_query.isEmpty())
        return true;
    // With the default sample, "thanks" and "THE UP" match, but " thanks" does not, because its
    // leading space counts.
    return Unicode::lowercased(m_sample).contains(Unicode::lowercased(m_query));
}

void OnboardingModel::insertPractice()
{
    if (matchesPractice())
        setPracticeText(m_sample);
}

QString OnboardingModel::closeButtonText() const
{
    return m_available ? tr("Done") : tr("Continue without access");
}

QString OnboardingModel::launcherHint() const
{
    // Without settings the hint falls back to the default hot key.
    const KeyCombo combo = m_settings ? m_settings->launcherHotkey() : AppSettings::defaultLauncherHotkey();
    return tr("Open Quick Insert from any app with %1.").arg(combo.displayString());
}

void OnboardingModel::setVisible(bool visible)
{
    if (!m_directPaste)
        return;
    if (visible) {
        // Holding the watcher keeps the watch going until the empty one replaces it on hide. The
        // refresh after it picks up a change that came while the guide was hidden.
        m_watcher = m_directPaste->watch();
        refreshDirectPaste();
    } else {
        m_watcher = {};
    }
}

void OnboardingModel::refreshDirectPaste()
{
    const bool available = m_directPaste && m_directPaste->isAvailable();
    if (available == m_available)
        return;
    // Stored before the signal, since listeners read the new state back from the model.
    m_available = available;
    emit directPasteChanged();
}

void OnboardingModel::close()
{
    if (m_actions.dismiss)
        m_actions.dismiss();
}

void OnboardingModel::showDirectPasteHelp()
{
    if (m_actions.showDirectPasteHelp)
        m_actions.showDirectPasteHelp();
}
