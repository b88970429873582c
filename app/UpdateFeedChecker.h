#pragma once

#include "kit/Expected.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QVersionNumber>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// One release that the update feed offers.
struct FeedRelease
{
    QVersionNumber version;
    // The release page, as the feed names it; it is opened only when it is an https: address.
    QUrl page;
};

// Why a look at the update feed found nothing usable.
class UpdateFeedError
{
public:
    enum class Kind {
        // The feed is neither https: nor plain http: to a loopback address.
        insecureFeedAddress,
        // A redirect that leaves https:, or leads to an address the feed itself could not have.
        insecureRedirect,
        // The connection failed (name lookup, refused, TLS); the detail says how.
        network,
        // The server answered with a status other than 200.
        httpStatus,
        tooLarge,
        timedOut,
        malformedFeed,
        // A document type declaration or an entity reference: a feed needs neither.
        forbiddenMarkup,
        // The newer release's page is not an https: address.
        insecureReleasePage,
    };

    UpdateFeedError(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }
    QString localizedDescription() const;

    friend bool operator==(const UpdateFeedError &, const UpdateFeedError &) = default;

private:
    Kind m_kind;
    QString m_detail;
};

namespace UpdateFeed {

// Our own element beside RSS 2.0's <title> and <link> in each <item>: the release's version.
inline const QString versionNamespace = QStringLiteral("https://orbin.dev/xmlns/quorvelle-updates");
inline const QString versionElement = QStringLiteral("version");

// A feed lists a handful of releases; anything larger is not one.
inline constexpr qint64 maximumBodyBytes = 1024 * 1024;

// https:, or plain http: to a loopback IP address (a local test server).
bool isAllowedFeedAddress(const QUrl &address);
// A redirect may not leave https:, and leads only where a feed address may point.
bool isAllowedRedirect(const QUrl &from, const QUrl &to);
bool isOpenableReleasePage(const QUrl &page);

// The newest release the feed lists (none when it lists none). Items without a version that
// parses whole (so no "2.0-beta") or without a link are passed over.
Expected<std::optional<FeedRelease>, UpdateFeedError> parse(const QByteArray &body);

} // namespace UpdateFeed

// Fetches the update feed once per `check`: a bounded body within a bounded time, redirects
// checked one by one, nothing cached and no cookies kept.
class UpdateFeedChecker : public QObject
{
    Q_OBJECT
public:
    using Result = Expected<std::optional<FeedRelease>, UpdateFeedError>;
    using Completion = std::function<void(const Result &)>;

    struct Options
    {
        QUrl feed;
        QString userAgent;
        // For the whole fetch, not per read: a server that trickles bytes is cut off as well.
        std::chrono::milliseconds timeout {std::chrono::seconds(30)};
        // Replaces the system's trusted certificates (tests trust their own server's).
        std::optional<QSslConfiguration> tls;
    };

    explicit UpdateFeedChecker(Options options, QObject *parent = nullptr);
    ~UpdateFeedChecker() override;

    bool isChecking() const { return bool(m_completion); }
    // Starts one fetch; `done` runs once, on the event loop, when it ends. Ignored while one runs.
    void check(Completion done);

private:
    void onRedirected(const QUrl &target);
    void onReadyRead();
    void onFinished();
    void finish(const Result &result);

    Options m_options;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_currentAddress;
    QByteArray m_body;
    QTimer m_deadline;
    Completion m_completion;
};
