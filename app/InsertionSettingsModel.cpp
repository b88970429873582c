/*
 * Reads and writes the clipboard options straight through the shared AppSettings and keeps no
 * copy, so a view has to ask again after `changed`, into which both settings' signals are merged.
 * A step first checks the limit, then works out the neighbouring multiple of 50 from the stored
 * value and writes it.
 */
#include "app/InsertionSettingsModel.h"

#include "core/AppSettings.h"

#include <algorithm>

InsertionSettingsModel::InsertionSettingsModel(AppSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    connect(&m_settings, &AppSettings::preserveClipboardChanged, this, &InsertionSettingsModel::changed);
    connect(&m_settings, &AppSettings::restoreDelayMillisecondsChanged, this, &InsertionSettingsModel::changed);
}

bool InsertionSettingsModel::preservesClipboard() const
{
    return m_settings.preserveClipboard();
}

void InsertionSettingsModel::setPreservesClipboard(bool preserve)
{
    m_settings.setPreserveClipboard(preserve);
}

int InsertionSettingsModel::delay() const
{
    return m_settings.restoreDelayMilliseconds();
}

QString InsertionSettingsModel::delayText(int milliseconds)
{
    // QString::number, not the locale: "2000 ms", never "2,000 ms".
    return tr("%1 ms").arg(QString::number(milliseconds));
}

bool InsertionSettingsModel::canStepUp() const
{
    return isDelayEnabled() && delay() < maximumDelay;
}

bool InsertionSettingsModel::canStepDown() const
{
    return isDelayEnabled() && delay() > minimumDelay;
}

void InsertionSettingsModel::stepUp()
{
    // The check also protects large stored values: with 5000 stored, an unguarded step up would
    // clamp to 2000 and shorten the delay.
    if (canStepUp())
        m_settings.setRestoreDelayMilliseconds(steppedUp(delay()));
}

void InsertionSettingsModel::stepDown()
{
    if (canStepDown())
        m_settings.setRestoreDelayMilliseconds(steppedDown(delay()));
}

// 120 gives below = 2 and so 150; 150 gives 3 and moves on to 200. For -30 below is -1, the next
// multiple is 0, and the clamp lifts it to 50.
int InsertionSettingsModel::steppedUp(int milliseconds)
{
    // Floor division, so that a negative stored value still steps onto the grid.
    const int below = milliseconds >= 0 ? milliseconds / delayStep : -((-milliseconds + delayStep - 1) / delayStep);
    return std::clamp((below + 1) * delayStep, minimumDelay, maximumDelay);
}

// Rounds up to the grid, then goes one step back: 120 gives above = 3 and so 100, while 2130 gives
// 43, then 2100, which the clamp brings to 2000.
int InsertionSettingsModel::steppedDown(int milliseconds)
{
    const int above = milliseconds >= 0 ? (milliseconds + delayStep - 1) / delayStep : -(-milliseconds / delayStep);
    return std::clamp((above - 1) * delayStep, minimumDelay, maximumDelay);
}

QString InsertionSettingsModel::preserveTitle()
{
    return tr("Preserve clipboard");
}

QString InsertionSettingsModel::delayTitle()
{
    return tr("Restore delay");
}

QString InsertionSettingsModel::footer()
{
    return tr("After a snippet is pasted, Quorvelle puts back what was on your clipboard. Raise the delay if an app "
              "pastes your old clipboard instead of the snippet.");
}
