#include "app/UpdateFeedChecker.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

QString UpdateFeedError::localizedDescription() const
{
    QString summary;
    switch (m_kind) {
    case Kind::insecureFeedAddress:
        summary = QStringLiteral("The update feed is not a secure (https) address.");
        break;
    case Kind::insecureRedirect:
        summary = QStringLiteral("The update feed redirected to an address that is not secure.");
        break;
    case Kind::network:
        summary = QStringLiteral("The update feed could not be reached.");
        break;
    case Kind::httpStatus:
        summary = QStringLiteral("The update server answered with an error (%1).").arg(m_detail);
        return summary;
    case Kind::tooLarge:
        summary = QStringLiteral("The update feed is too large.");
        break;
    case Kind::timedOut:
        summary = QStringLiteral("The update server did not answer in time.");
        break;
    case Kind::malformedFeed:
        summary = QStringLiteral("The update feed could not be read.");
        break;
    case Kind::forbiddenMarkup:
        summary = QStringLiteral("The update feed holds markup that Quorvelle does not accept.");
        break;
    case Kind::insecureReleasePage:
        summary = QStringLiteral("The update's release page is not a secure (https) address.");
        break;
    }
    if (m_detail.isEmpty())
        return summary;
    return summary + QLatin1Char(' ') + m_detail;
}

namespace UpdateFeed {

namespace {

bool isLoopbackHost(const QUrl &address)
{
    // Only a literal address: a name could resolve anywhere.
    const QHostAddress host(address.host());
    return !host.isNull() && host.isLoopback();
}

bool isHttpsWithHost(const QUrl &address)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

std::optional<QVersionNumber> wholeVersion(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype suffix = 0;
    const QVersionNumber version = QVersionNumber::fromString(trimmed, &suffix);
    if (version.isNull() || suffix != trimmed.size())
        return std::nullopt;
    return version;
}

} // namespace

bool isAllowedFeedAddress(const QUrl &address)
{
    if (isHttpsWithHost(address))
        return true;
    return address.isValid() && address.scheme() == QLatin1String("http") && isLoopbackHost(address);
}

bool isAllowedRedirect(const QUrl &from, const QUrl &to)
{
    if (!isAllowedFeedAddress(to))
        return false;
    return from.scheme() != QLatin1String("https") || to.scheme() == QLatin1String("https");
}

bool isOpenableReleasePage(const QUrl &page)
{
    return isHttpsWithHost(page);
}

Expected<std::optional<FeedRelease>, UpdateFeedError> parse(const QByteArray &body)
{
    using Kind = UpdateFeedError::Kind;
    QXmlStreamReader xml(body);
    std::optional<FeedRelease> newest;
    // rss > channel > item > (link | our version); the depth tells where each element sits.
    int depth = 0;
    bool inItem = false;
    QString itemVersion;
    QString itemLink;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // The reader would expand the internal subset's entities (to its own limit).
            return unexpected(UpdateFeedError(Kind::forbiddenMarkup));
        case QXmlStreamReader::EntityReference:
            return unexpected(UpdateFeedError(Kind::forbiddenMarkup));
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                if (xml.name() != QLatin1String("rss") || !xml.namespaceUri().isEmpty())
                    return unexpected(UpdateFeedError(Kind::malformedFeed, QStringLiteral("It is not an RSS feed.")));
                sawRoot = true;
            } else if (depth == 3 && xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty()) {
                inItem = true;
                itemVersion.clear();
                itemLink.clear();
            } else if (inItem && depth == 4) {
                if (xml.namespaceUri() == versionNamespace && xml.name() == versionElement)
                    itemVersion = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else if (xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("link"))
                    itemLink = xml.readElementText(QXmlStreamReader::SkipChildElements);
                else
                    break;
                // readElementText consumed the end element.
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (inItem && depth == 3) {
                inItem = false;
                const std::optional<QVersionNumber> version = wholeVersion(itemVersion);
                const QUrl page(itemLink.trimmed(), QUrl::StrictMode);
                if (version && !itemLink.trimmed().isEmpty() && (!newest || *version > newest->version))
                    newest = FeedRelease {*version, page};
            }
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return unexpected(UpdateFeedError(Kind::malformedFeed, xml.errorString()));
    if (!sawRoot)
        return unexpected(UpdateFeedError(Kind::malformedFeed, QStringLiteral("It is not an RSS feed.")));
    return newest;
}

} // namespace UpdateFeed

UpdateFeedChecker::UpdateFeedChecker(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_network(new QNetworkAccessManager(this))
{
    // A loopback test server is never reached through a proxy.
    if (UpdateFeed::isAllowedFeedAddress(m_options.feed) && m_options.feed.scheme() == QLatin1String("http"))
        m_network->setProxy(QNetworkProxy::NoProxy);
    m_network->setCookieJar(nullptr);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
        [this] { finish(unexpected(UpdateFeedError(UpdateFeedError::Kind::timedOut))); });
}

UpdateFeedChecker::~UpdateFeedChecker()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateFeedChecker::check(Completion done)
{
    if (isChecking() || !done)
        return;
    m_completion = std::move(done);
    m_body.clear();
    m_currentAddress = m_options.feed;
    if (!UpdateFeed::isAllowedFeedAddress(m_options.feed)) {
        QTimer::singleShot(
            0, this, [this] { finish(unexpected(UpdateFeedError(UpdateFeedError::Kind::insecureFeedAddress))); });
        return;
    }
    QNetworkRequest request(m_options.feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_options.userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (m_options.tls)
        request.setSslConfiguration(*m_options.tls);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::redirected, this, &UpdateFeedChecker::onRedirected);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateFeedChecker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateFeedChecker::onFinished);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > UpdateFeed::maximumBodyBytes)
            finish(unexpected(UpdateFeedError(UpdateFeedError::Kind::tooLarge)));
    });
    m_deadline.start(m_options.timeout);
}

void UpdateFeedChecker::onRedirected(const QUrl &target)
{
    const QUrl next = m_currentAddress.resolved(target);
    if (!UpdateFeed::isAllowedRedirect(m_currentAddress, next)) {
        finish(unexpected(UpdateFeedError(UpdateFeedError::Kind::insecureRedirect)));
        return;
    }
    m_currentAddress = next;
    m_body.clear();
    emit m_reply->redirectAllowed();
}

void UpdateFeedChecker::onReadyRead()
{
    // Read as it arrives: a body without a length (or with a false one) is cut off at the bound.
    m_body += m_reply->read(UpdateFeed::maximumBodyBytes + 1 - m_body.size());
    if (m_body.size() > UpdateFeed::maximumBodyBytes)
        finish(unexpected(UpdateFeedError(UpdateFeedError::Kind::tooLarge)));
}

void UpdateFeedChecker::onFinished()
{
    using Kind = UpdateFeedError::Kind;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        finish(unexpected(UpdateFeedError(Kind::httpStatus, QString::number(status.toInt()))));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(unexpected(UpdateFeedError(Kind::network, m_reply->errorString())));
        return;
    }
    onReadyRead();
    if (!m_reply)
        return;
    finish(UpdateFeed::parse(m_body));
}

void UpdateFeedChecker::finish(const Result &result)
{
    if (!m_completion)
        return;
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_body.clear();
    // Taken first: the completion may start the next check.
    const Completion done = std::exchange(m_completion, {});
    done(result);
}
