#pragma once

#include "core/CaptureDestination.h"
#include "core/KeyCombo.h"

#include <QObject>
#include <QVariant>
#include <QVariantHash>

#include <optional>

class QSettings;

// The user's settings over a QSettings database (an INI file). Every setting is read once at
// construction; every set writes its key and syncs at once, and notifies only when the value
// really changed. Three defaults are registered in memory and never written. A value that does
// not decode reads as its fallback and stays stored until the setting is next set.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showDockIcon READ showDockIcon WRITE setShowDockIcon NOTIFY showDockIconChanged)
    Q_PROPERTY(bool showWelcomeAtLaunch READ showWelcomeAtLaunch WRITE setShowWelcomeAtLaunch NOTIFY
            showWelcomeAtLaunchChanged)
    Q_PROPERTY(bool preserveClipboard READ preserveClipboard WRITE setPreserveClipboard NOTIFY preserveClipboardChanged)
    Q_PROPERTY(int restoreDelayMilliseconds READ restoreDelayMilliseconds WRITE setRestoreDelayMilliseconds NOTIFY
            restoreDelayMillisecondsChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE setHasCompletedOnboarding NOTIFY
            hasCompletedOnboardingChanged)

public:
    // The database stays the caller's; it must outlive this object.
    explicit AppSettings(QSettings *defaults, QObject *parent = nullptr);

    static KeyCombo defaultLauncherHotkey(); // Alt+Space: 49, option
    static KeyCombo defaultCaptureHotkey(); // Alt+Super+C: 8, control and option

    QSettings *defaults() const { return m_defaults; }

    bool showDockIcon() const { return m_showDockIcon; }
    bool showWelcomeAtLaunch() const { return m_showWelcomeAtLaunch; }
    bool preserveClipboard() const { return m_preserveClipboard; }
    // As stored: the insertion clamps it to the range the settings window offers.
    int restoreDelayMilliseconds() const { return m_restoreDelayMilliseconds; }
    CaptureDestination captureDestination() const { return m_captureDestination; }
    KeyCombo launcherHotkey() const { return m_launcherHotkey; }
    KeyCombo captureHotkey() const { return m_captureHotkey; }
    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }

    void setShowDockIcon(bool show);
    void setShowWelcomeAtLaunch(bool show);
    void setPreserveClipboard(bool preserve);
    void setRestoreDelayMilliseconds(int milliseconds);
    void setCaptureDestination(CaptureDestination destination);
    void setLauncherHotkey(const KeyCombo &combo);
    void setCaptureHotkey(const KeyCombo &combo);
    void setHasCompletedOnboarding(bool completed);

signals:
    void showDockIconChanged(bool show);
    void showWelcomeAtLaunchChanged(bool show);
    void preserveClipboardChanged(bool preserve);
    void restoreDelayMillisecondsChanged(int milliseconds);
    void captureDestinationChanged(CaptureDestination destination);
    void launcherHotkeyChanged(const KeyCombo &combo);
    void captureHotkeyChanged(const KeyCombo &combo);
    void hasCompletedOnboardingChanged(bool completed);

private:
    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString &key) const;
    bool readBool(const QString &key) const;
    int readInteger(const QString &key) const;
    std::optional<KeyCombo> readCombo(const QString &key) const;
    void write(const QString &key, const QVariant &value);
    void writeCombo(const QString &key, const KeyCombo &combo);

    QSettings *m_defaults;
    QVariantHash m_registered;
    bool m_showDockIcon = false;
    bool m_showWelcomeAtLaunch = true;
    bool m_preserveClipboard = true;
    int m_restoreDelayMilliseconds = 150;
    CaptureDestination m_captureDestination = CaptureDestination::scratchpad;
    KeyCombo m_launcherHotkey;
    KeyCombo m_captureHotkey;
    bool m_hasCompletedOnboarding = false;
};
