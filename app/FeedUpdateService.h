#pragma once

#include "app/UpdateFeedChecker.h"
#include "app/UpdateService.h"

#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <optional>

class QSettings;

// The update service of a build that names an update feed. A scheduled check that finds a newer
// version keeps it as a reminder (the tray window's banner) until the user looks at it; a check
// the user starts opens the release page at once. Nothing is ever downloaded or run: the most a
// found update does is open its https: release page in the browser.
class FeedUpdateService final : public UpdateService
{
    Q_OBJECT
public:
    struct Dependencies
    {
        QUrl feed;
        // The running build's version, compared with the feed's and sent as the user agent.
        QVersionNumber currentVersion;
        // Keeps the automatic-check choice.
        QSettings *settings = nullptr;
        // Opens a release page in the browser; answers whether it could.
        std::function<bool(const QUrl &)> openUrl;
        std::chrono::milliseconds timeout {std::chrono::seconds(30)};
        // The first scheduled check waits for the launch to settle; later ones follow each other.
        std::chrono::milliseconds firstScheduledCheck {std::chrono::minutes(1)};
        std::chrono::milliseconds checkInterval {std::chrono::hours(24)};
        std::optional<QSslConfiguration> tls;
    };

    // The settings key of the automatic-check choice (on when never set).
    static inline const QString checksAutomaticallyKey = QStringLiteral("checkForUpdatesAutomatically");

    explicit FeedUpdateService(Dependencies dependencies, QObject *parent = nullptr);
    ~FeedUpdateService() override;

    // Makes checks possible and starts the schedule when checks are automatic.
    void start();

    bool canCheckForUpdates() const override;
    bool checksAutomatically() const override;
    void setChecksAutomatically(bool enabled) override;
    std::optional<QString> pendingUpdateVersion() const override;
    // With a reminder pending: opens its release page (the user looked at it). Otherwise checks
    // now, and a newer version found opens its release page.
    void checkForUpdates() override;

    const QUrl &feedAddress() const { return m_feed; }
    // Why the last check found nothing, until the next check ends.
    const std::optional<UpdateFeedError> &lastError() const { return m_lastError; }

private:
    enum class Trigger { scheduled, user };
    void runCheck(Trigger trigger);
    void checkEnded(Trigger trigger, const UpdateFeedChecker::Result &result);
    bool openReleasePage(const FeedRelease &release);
    void clearReminder(const char *why);
    void scheduleNext(std::chrono::milliseconds delay);

    QUrl m_feed;
    QVersionNumber m_currentVersion;
    QSettings *m_settings;
    std::function<bool(const QUrl &)> m_openUrl;
    std::chrono::milliseconds m_firstScheduledCheck;
    std::chrono::milliseconds m_checkInterval;
    UpdateFeedChecker m_checker;
    bool m_checksAutomatically;
    QTimer m_schedule;
    bool m_started = false;
    std::optional<FeedRelease> m_reminder;
    std::optional<UpdateFeedError> m_lastError;
};
