/*
 * Runs update checks on a timer or at the user's request and remembers a found release until the
 * user opens its page. Both paths go through `runCheck`, whose result arrives in `checkEnded`;
 * that method records the error, opens the page or keeps a reminder, and sets the next timer.
 * Nothing is checked before `start`. One single-shot timer carries the schedule, so each check has
 * to arm the next one.
 */
#include "app/FeedUpdateService.h"

#include "kit/AppIdentity.h"
#include "kit/Logging.h"

#include <QDesktopServices>
#include <QSettings>

namespace {

UpdateFeedChecker::Options checkerOptions(const FeedUpdateService::Dependencies &dependencies)
{
    UpdateFeedChecker::Options options;
    options.feed = dependencies.feed;
    // All a check tells the server about us.
    options.userAgent = AppIdentity::appName + QLatin1Char('/') + dependencies.currentVersion.toString();
    options.timeout = dependencies.timeout;
    options.tls = dependencies.tls;
    return options;
}

} // namespace

// Moving `openUrl` out leaves the other dependencies intact, so `checkerOptions` can still read
// them afterwards. Without settings, automatic checks start out on.
FeedUpdateService::FeedUpdateService(Dependencies dependencies, QObject *parent)
    : UpdateService(parent)
    , m_feed(dependencies.feed)
    , m_currentVersion(dependencies.currentVersion)
    , m_settings(dependencies.settings)
    , m_openUrl(dependencies.openUrl ? std::move(dependencies.openUrl)
                                     : std::function<bool(const QUrl &)>(&QDesktopServices::openUrl))
    , m_firstScheduledCheck(dependencies.firstScheduledCheck)
    , m_checkInterval(dependencies.checkInterval)
    , m_checker(checkerOptions(dependencies))
    , m_checksAutomatically(!m_settings || m_settings->value(checksAutomaticallyKey, true).toBool())
{
    m_schedule.setSingleShot(true);
    // A tick skipped here is not lost: the timer has now expired, so `checkEnded` finds it
    // inactive and arms it when the running check ends.
    connect(&m_schedule, &QTimer::timeout, this, [this] {
        // A check the user started is running: the schedule goes on after it.
        if (!m_checker.isChecking())
            runCheck(Trigger::scheduled);
    });
}

FeedUpdateService::~FeedUpdateService() = default;

void FeedUpdateService::start()
{
    if (m_started)
        return;
    m_started = true;
    qCInfo(lcUpdates, "Starting update checks. Feed: %s", qUtf8Printable(m_feed.toDisplayString()));
    if (checksAutomatically())
        scheduleNext(m_firstScheduledCheck);
    emit changed();
}

bool FeedUpdateService::canCheckForUpdates() const
{
    return m_started && !m_checker.isChecking();
}

bool FeedUpdateService::checksAutomatically() const
{
    return m_checksAutomatically;
}

void FeedUpdateService::setChecksAutomatically(bool enabled)
{
    // Written through even when unchanged; only a change is announced.
    if (m_settings)
        m_settings->setValue(checksAutomaticallyKey, enabled);
    if (enabled == m_checksAutomatically)
        return;
    m_checksAutomatically = enabled;
    // Switching on before `start` schedules nothing; `start` does that itself. Switching on later
    // waits the short first delay, one minute by default, not the full interval.
    if (m_started && enabled)
        scheduleNext(m_firstScheduledCheck);
    else
        m_schedule.stop();
    emit changed();
}

std::optional<QString> FeedUpdateService::pendingUpdateVersion() const
{
    if (!m_reminder)
        return std::nullopt;
    return m_reminder->version.toString();
}

void FeedUpdateService::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    // A pending reminder replaces the check: its page is opened instead, and if that fails the
    // reminder stays for another try.
    if (m_reminder) {
        const FeedRelease release = *m_reminder;
        if (openReleasePage(release))
            clearReminder("The user saw the update.");
        return;
    }
    runCheck(Trigger::user);
}

// Callers make sure that no check is running. The signal lets listeners ask `canCheckForUpdates`
// again.
void FeedUpdateService::runCheck(Trigger trigger)
{
    m_checker.check([this, trigger](const UpdateFeedChecker::Result &result) { checkEnded(trigger, result); });
    emit changed();
}

void FeedUpdateService::checkEnded(Trigger trigger, const UpdateFeedChecker::Result &result)
{
    m_lastError.reset();
    // The order matters: the error is ruled out first, then the missing release, and only then is
    // the release read. Versions are normalized because QVersionNumber ranks 1.2.0 above 1.2;
    // without trailing zeros they are equal and no update is reported. The first three branches
    // leave an earlier reminder in place.
    if (!result) {
        m_lastError = result.error();
        qCWarning(lcUpdates, "The update check failed: %s", qUtf8Printable(result.error().localizedDescription()));
    } else if (!*result || result.value()->version.normalized() <= m_currentVersion.normalized()) {
        qCInfo(lcUpdates, "No newer version than %s", qUtf8Printable(m_currentVersion.toString()));
    } else if (!UpdateFeed::isOpenableReleasePage(result.value()->page)) {
        m_lastError = UpdateFeedError(UpdateFeedError::Kind::insecureReleasePage);
        qCWarning(lcUpdates, "Version %s is offered with a release page that is not https",
            qUtf8Printable(result.value()->version.toString()));
    } else {
        const FeedRelease &found = *result.value();
        qCInfo(lcUpdates, "Found version %s (check started by %s)", qUtf8Printable(found.version.toString()),
            trigger == Trigger::user ? "the user" : "the schedule");
        // A scheduled find waits for the user as a reminder; a check the user started shows the
        // page now, and keeps the reminder only when the browser could not be opened.
        if (trigger == Trigger::user && openReleasePage(found))
            m_reminder.reset();
        else
            m_reminder = found;
    }
    // A scheduled check has used up its timer and needs a new one. A user's check leaves a running
    // timer alone: with two hours left, the next scheduled check still comes in two hours, not a
    // full interval later.
    if (checksAutomatically() && (trigger == Trigger::scheduled || !m_schedule.isActive()))
        scheduleNext(m_checkInterval);
    emit changed();
}

bool FeedUpdateService::openReleasePage(const FeedRelease &release)
{
    // Tested here as well as in `checkEnded`, so no caller can hand another kind of address to the
    // browser.
    if (!UpdateFeed::isOpenableReleasePage(release.page))
        return false;
    if (m_openUrl(release.page))
        return true;
    qCWarning(lcUpdates, "The browser could not be opened for the release page");
    return false;
}

void FeedUpdateService::clearReminder(const char *why)
{
    qCInfo(lcUpdates, "%s", why);
    m_reminder.reset();
    emit changed();
}

void FeedUpdateService::scheduleNext(std::chrono::milliseconds delay)
{
    // Starting an active QTimer restarts it, so there is never more than one scheduled check
    // waiting.
    m_schedule.start(delay);
}
