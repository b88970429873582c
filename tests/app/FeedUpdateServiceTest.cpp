#include "app/FeedUpdateService.h"

#include "app/AppDelegate.h"
#include "app/AppVersion.h"
#include "app/InactiveUpdateService.h"
#include "tests/support/Eventually.h"

#include <QSettings>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A self-signed certificate for 127.0.0.1, valid for a century: the https server below uses it
// and only the checker under test is told to trust it.
constexpr char serverKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg1DcxyVgl0YwVEeCq
IxZ6QZKNHrcv8x/foJIm5CqQbXuhRANCAATG0HI9AxGmiZGKlsUJjthISDW2vNT4
aMCm7w42KQezu4DoTmWh/JoF621Td8Dd69htqjBMhpTV22D99FYkzVm1
-----END PRIVATE KEY-----
)";
constexpr char serverCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUVk4U6+qyDlwFzGqPuS/XZSkiE0EwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIzMTE1MzgwM1oYDzIxMjYxMjA3
MTUzODAzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATG0HI9AxGmiZGKlsUJjthISDW2vNT4aMCm7w42KQezu4DoTmWh/JoF
621Td8Dd69htqjBMhpTV22D99FYkzVm1o2QwYjAdBgNVHQ4EFgQUCzQ924xHRHsa
P01z3N9cWW2oy+kwHwYDVR0jBBgwFoAUCzQ924xHRHsaP01z3N9cWW2oy+kwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQCzkz8hDNFic5a1HrEaGnvtIov6akQtfj9pDxQp1bJFFAIhAJRBf5RavQm49sBd
kaQWuTqF1zyA/e3LwyzXlExRrLoo
-----END CERTIFICATE-----
)";

QSslCertificate testCertificate()
{
    return QSslCertificate(QByteArray(serverCertificate), QSsl::Pem);
}

// What the checker under test trusts: the test certificate and nothing else.
QSslConfiguration trustingTestCertificate()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({testCertificate()});
    return configuration;
}

// A feed server on 127.0.0.1 (plain or TLS) that gives every request the same raw answer; an
// empty answer never answers at all.
class LoopbackFeedServer
{
public:
    explicit LoopbackFeedServer(bool tls = false)
        : m_tls(tls)
    {
        if (tls) {
            auto *server = new QSslServer;
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(testCertificate());
            configuration.setPrivateKey(QSslKey(QByteArray(serverKey), QSsl::Ec));
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
            m_server.reset(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        // Not newConnection: a TLS server emits that before the handshake, with nothing pending yet.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] { accept(); });
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
    }

    QByteArray answer;

    QUrl url(const QString &path = QStringLiteral("/feed.xml")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(m_server->serverPort())
                        .arg(path));
    }
    int requests() const { return int(m_requestHeads.size()); }
    QByteArray lastRequestHead() const { return m_requestHeads.empty() ? QByteArray() : m_requestHeads.back(); }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(m_server.get());
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                m_requestHeads.push_back(received->left(end + 2));
                received->clear();
                if (answer.isEmpty())
                    return;
                socket->write(answer);
                socket->disconnectFromHost();
            });
        }
    }

    bool m_tls;
    std::unique_ptr<QTcpServer> m_server;
    std::vector<QByteArray> m_requestHeads;
};

struct Item
{
    QString version;
    QString link;
};

QByteArray feed(const std::vector<Item> &items, const QByteArray &extra = {})
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" xmlns:q=\""
        + UpdateFeed::versionNamespace.toUtf8() + "\"><channel><title>Quorvelle</title>";
    for (const Item &item : items) {
        xml += "<item><title>Quorvelle " + item.version.toUtf8() + "</title><link>" + item.link.toUtf8()
            + "</link><q:version>" + item.version.toUtf8() + "</q:version></item>";
    }
    return xml + extra + "</channel></rss>\n";
}

QByteArray ok(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

const QString releasePage = QStringLiteral("https://orbin.dev/quorvelle/releases/");

// One service with a fake browser, its settings in a temporary file, and a record of
// canCheckForUpdates at each change, which tells when a check began and ended.
class ServiceFixture
{
public:
    explicit ServiceFixture(const QUrl &feedAddress, std::chrono::milliseconds timeout = 10s,
        std::optional<QSslConfiguration> tls = trustingTestCertificate(),
        std::chrono::milliseconds checkInterval = std::chrono::hours(24))
        : m_settings(m_folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat)
    {
        FeedUpdateService::Dependencies dependencies;
        dependencies.feed = feedAddress;
        dependencies.currentVersion = QVersionNumber(1, 4, 0);
        dependencies.settings = &m_settings;
        dependencies.openUrl = [this](const QUrl &page) {
            opened.push_back(page);
            return true;
        };
        dependencies.timeout = timeout;
        dependencies.firstScheduledCheck = 0ms;
        dependencies.checkInterval = checkInterval;
        dependencies.tls = std::move(tls);
        service = std::make_unique<FeedUpdateService>(std::move(dependencies));
        QObject::connect(service.get(), &UpdateService::changed, service.get(),
            [this] { canCheckHistory.push_back(service->canCheckForUpdates()); });
    }

    // Checks ended since the fixture was made: each is a false followed by a true.
    int checksEnded() const
    {
        int ended = 0;
        for (size_t i = 1; i < canCheckHistory.size(); ++i)
            ended += !canCheckHistory[i - 1] && canCheckHistory[i];
        return ended;
    }

    void runScheduledCheck()
    {
        const int before = checksEnded();
        service->start();
        ASSERT_EVENTUALLY(checksEnded() > before);
    }

    void runUserCheck()
    {
        service->setChecksAutomatically(false);
        service->start();
        const int before = checksEnded();
        service->checkForUpdates();
        EXPECT_FALSE(service->canCheckForUpdates()) << "a check is running";
        ASSERT_EVENTUALLY(checksEnded() > before);
    }

    QTemporaryDir m_folder;
    QSettings m_settings;
    std::unique_ptr<FeedUpdateService> service;
    std::vector<QUrl> opened;
    std::vector<bool> canCheckHistory;
};

} // namespace

TEST(FeedUpdateService, AScheduledCheckRemembersOnlyANewerVersion)
{
    const QString page = releasePage + QStringLiteral("2.0");
    struct Row
    {
        const char *name;
        std::vector<Item> items;
        std::optional<QString> pending;
    };
    const std::vector<Row> rows {
        {"newer", {{"1.5", page}}, QStringLiteral("1.5")},
        {"the newest, wherever it stands", {{"1.4.1", page}, {"2.0", page}, {"1.9", page}}, QStringLiteral("2.0")},
        {"equal, written shorter", {{"1.4", page}}, std::nullopt},
        {"equal", {{"1.4.0", page}}, std::nullopt},
        {"older", {{"1.3.9", page}}, std::nullopt},
        {"a pre-release is no version", {{"2.0-beta", page}, {"1.3", page}}, std::nullopt},
        {"markup is no version", {{"&lt;b&gt;9.0&lt;/b&gt;", page}, {"<b>9.0</b>", page}}, std::nullopt},
        {"no releases", {}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LoopbackFeedServer server;
        server.answer = ok(feed(row.items));
        ServiceFixture fixture(server.url());
        EXPECT_FALSE(fixture.service->canCheckForUpdates()) << "before start";
        fixture.runScheduledCheck();
        EXPECT_EQ(server.requests(), 1);
        EXPECT_EQ(fixture.service->pendingUpdateVersion(), row.pending);
        EXPECT_TRUE(fixture.service->canCheckForUpdates());
        EXPECT_FALSE(fixture.service->lastError().has_value());
        EXPECT_TRUE(fixture.opened.empty());
    }
}

TEST(FeedUpdateService, AScheduledFindWaitsUntilTheUserLooksAtIt)
{
    LoopbackFeedServer server(true);
    server.answer = ok(feed({{"2.1", releasePage + QStringLiteral("2.1")}}));
    ServiceFixture fixture(server.url(), 10s, trustingTestCertificate(), 20ms);
    fixture.runScheduledCheck();
    ASSERT_EQ(fixture.service->pendingUpdateVersion(), QStringLiteral("2.1"));
    // The check has ended and the reminder is still there; so it is after later checks that fail.
    server.answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ASSERT_EVENTUALLY(fixture.checksEnded() >= 3);
    fixture.service->setChecksAutomatically(false);
    ASSERT_EVENTUALLY(fixture.service->canCheckForUpdates());
    ASSERT_TRUE(fixture.service->lastError().has_value());
    EXPECT_EQ(fixture.service->lastError()->kind(), UpdateFeedError::Kind::httpStatus);
    EXPECT_EQ(fixture.service->pendingUpdateVersion(), QStringLiteral("2.1"));
    EXPECT_TRUE(fixture.opened.empty());

    // "View": the page of the reminder opens, without another fetch, and the reminder goes.
    const int fetched = server.requests();
    fixture.service->checkForUpdates();
    EXPECT_EQ(server.requests(), fetched);
    EXPECT_EQ(fixture.opened, std::vector<QUrl> {QUrl(releasePage + QStringLiteral("2.1"))});
    EXPECT_EQ(fixture.service->pendingUpdateVersion(), std::nullopt);
    EXPECT_TRUE(fixture.service->canCheckForUpdates());
}

TEST(FeedUpdateService, ACheckTheUserStartsOpensTheReleasePageAndSendsOnlyNameAndVersion)
{
    LoopbackFeedServer server(true);
    server.answer = ok(feed({{"1.10", releasePage + QStringLiteral("1.10")}}));
    ServiceFixture fixture(server.url());
    fixture.runUserCheck();
    EXPECT_EQ(fixture.opened, std::vector<QUrl> {QUrl(releasePage + QStringLiteral("1.10"))});
    EXPECT_EQ(fixture.service->pendingUpdateVersion(), std::nullopt);
    EXPECT_TRUE(fixture.service->canCheckForUpdates());

    const QByteArray head = server.lastRequestHead();
    EXPECT_TRUE(head.startsWith("GET /feed.xml HTTP/1.1\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Quorvelle/1.4.0\r\n")) << head.constData();
    EXPECT_FALSE(head.toLower().contains("cookie")) << head.constData();
}

TEST(FeedUpdateService, HostileAnswersLeaveNothingPendingAndOpenNothing)
{
    using Kind = UpdateFeedError::Kind;
    const QByteArray newer = feed({{"9.0", releasePage + QStringLiteral("9.0")}});
    QByteArray oversized = newer;
    oversized.insert(
        oversized.indexOf("<channel>"), "<!--" + QByteArray(int(UpdateFeed::maximumBodyBytes), 'x') + "-->");
    const QByteArray entityBomb
        = "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">"
          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
        + newer.mid(newer.indexOf("<rss")).replace("<title>Quorvelle</title>", "<title>&e;&e;&e;&e;</title>");
    QByteArray malformed = newer;
    malformed.replace("</channel>", "<item></channel>");

    struct Row
    {
        const char *name;
        QByteArray answer;
        Kind error;
        bool tls = false;
        // The https server redirects to a plain one that serves `answer`.
        bool redirectToPlain = false;
        std::chrono::milliseconds timeout = 10s;
        bool trusted = true;
        // How many requests reach the first server; -1: not counted (a time-out can strike before
        // a loaded machine has read the request).
        int requests = 1;
    };
    const std::vector<Row> rows {
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", Kind::httpStatus},
        {"malformed XML", ok(malformed), Kind::malformedFeed},
        {"not RSS", ok("<feed><entry/></feed>"), Kind::malformedFeed},
        {"an entity bomb", ok(entityBomb), Kind::forbiddenMarkup},
        {"an undeclared entity", ok(QByteArray(newer).replace("<title>Quorvelle</title>", "<title>&x;</title>")),
            Kind::malformedFeed},
        {"over the bound, with its length", ok(oversized), Kind::tooLarge},
        {"over the bound, without a length",
            "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n\r\n" + oversized,
            Kind::tooLarge},
        {"a redirect from https to http", ok(newer), Kind::insecureRedirect, true, true},
        {"a server that never answers", QByteArray(), Kind::timedOut, false, false, 300ms, true, -1},
        {"an https server we do not trust", ok(newer), Kind::network, true, false, 10s, false, 0},
        {"an http: release page", ok(feed({{"9.0", "http://orbin.dev/quorvelle/releases/9.0"}})),
            Kind::insecureReleasePage},
        {"a file: release page", ok(feed({{"9.0", "file:///usr/bin/xterm"}})), Kind::insecureReleasePage},
        {"a javascript: release page", ok(feed({{"9.0", "javascript:alert(1)"}})), Kind::insecureReleasePage},
    };
    for (const bool userStarted : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (userStarted ? ", started by the user" : ", scheduled"));
            LoopbackFeedServer plain;
            LoopbackFeedServer secure(true);
            LoopbackFeedServer &first = row.tls ? secure : plain;
            if (row.redirectToPlain) {
                plain.answer = row.answer;
                secure.answer = "HTTP/1.1 302 Found\r\nLocation: " + plain.url().toEncoded()
                    + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                first.answer = row.answer;
            }
            ServiceFixture fixture(first.url(), row.timeout,
                row.trusted ? std::optional<QSslConfiguration>(trustingTestCertificate()) : std::nullopt);
            if (userStarted)
                fixture.runUserCheck();
            else
                fixture.runScheduledCheck();
            if (row.requests >= 0) {
                EXPECT_EQ(first.requests(), row.requests);
            }
            if (row.redirectToPlain) {
                EXPECT_EQ(plain.requests(), 0) << "the plain server was never asked";
            }
            EXPECT_EQ(fixture.service->pendingUpdateVersion(), std::nullopt);
            EXPECT_TRUE(fixture.service->canCheckForUpdates());
            EXPECT_TRUE(fixture.opened.empty());
            ASSERT_TRUE(fixture.service->lastError().has_value());
            EXPECT_EQ(fixture.service->lastError()->kind(), row.error)
                << qPrintable(fixture.service->lastError()->localizedDescription());
        }
    }
}

TEST(FeedUpdateService, OnlyHttpsOrALoopbackAddressIsFetched)
{
    struct Row
    {
        const char *address;
        bool allowed;
    };
    const std::vector<Row> rows {
        {"https://orbin.dev/quorvelle/feed.xml", true},
        {"http://127.0.0.1:8080/feed.xml", true},
        {"http://127.10.0.1/feed.xml", true},
        {"http://[::1]:8080/feed.xml", true},
        {"http://localhost/feed.xml", false},
        {"http://orbin.dev/quorvelle/feed.xml", false},
        {"http://10.0.0.1/feed.xml", false},
        {"ftp://orbin.dev/feed.xml", false},
        {"file:///etc/passwd", false},
        {"https:///feed.xml", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.address);
        EXPECT_EQ(UpdateFeed::isAllowedFeedAddress(QUrl(QString::fromLatin1(row.address))), row.allowed);
    }
    EXPECT_FALSE(UpdateFeed::isAllowedRedirect(
        QUrl(QStringLiteral("https://orbin.dev/feed.xml")), QUrl(QStringLiteral("http://127.0.0.1/feed.xml"))));
    EXPECT_TRUE(UpdateFeed::isAllowedRedirect(
        QUrl(QStringLiteral("http://127.0.0.1/feed.xml")), QUrl(QStringLiteral("https://orbin.dev/feed.xml"))));

    // A plain address elsewhere is refused before any connection is made.
    ServiceFixture fixture(QUrl(QStringLiteral("http://orbin.dev/quorvelle/feed.xml")));
    fixture.runScheduledCheck();
    ASSERT_TRUE(fixture.service->lastError().has_value());
    EXPECT_EQ(fixture.service->lastError()->kind(), UpdateFeedError::Kind::insecureFeedAddress);
    EXPECT_TRUE(fixture.service->canCheckForUpdates());
}

TEST(FeedUpdateService, TheAutomaticChoiceIsKeptAndAnnouncedOnlyWhenItChanges)
{
    LoopbackFeedServer server;
    server.answer = ok(feed({}));
    ServiceFixture fixture(server.url());
    EXPECT_TRUE(fixture.service->checksAutomatically()) << "on until the user turns it off";
    fixture.service->setChecksAutomatically(false);
    fixture.service->start();
    fixture.canCheckHistory.clear();
    fixture.service->setChecksAutomatically(false);
    EXPECT_TRUE(fixture.canCheckHistory.empty());
    EXPECT_FALSE(fixture.m_settings.value(FeedUpdateService::checksAutomaticallyKey).toBool());
    // Switched off, the schedule never starts a check.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    EXPECT_TRUE(fixture.canCheckHistory.empty());
    EXPECT_TRUE(fixture.service->canCheckForUpdates());
    fixture.service->setChecksAutomatically(true);
    EXPECT_EQ(fixture.canCheckHistory.size(), 1u);
    EXPECT_TRUE(fixture.m_settings.value(FeedUpdateService::checksAutomaticallyKey).toBool());
    EXPECT_EVENTUALLY(server.requests() == 1);
}

TEST(FeedUpdateService, TheBuildChoosesTheServiceByItsFeed)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("Quorvelle.conf")), QSettings::IniFormat);
    const QUrl address(QStringLiteral("https://orbin.dev/quorvelle/feed.xml"));
    EXPECT_NE(
        qobject_cast<InactiveUpdateService *>(AppDelegate::makeUpdateService(false, QUrl(), &settings).get()), nullptr);
    EXPECT_NE(
        qobject_cast<InactiveUpdateService *>(AppDelegate::makeUpdateService(true, address, &settings).get()), nullptr);
    const std::unique_ptr<UpdateService> live = AppDelegate::makeUpdateService(false, address, &settings);
    const auto *feedService = qobject_cast<FeedUpdateService *>(live.get());
    ASSERT_NE(feedService, nullptr);
    EXPECT_EQ(feedService->feedAddress(), address);
    EXPECT_FALSE(feedService->canCheckForUpdates()) << "not before the launch finishes";
}

TEST(AppVersion, TheUpdateFooterNamesTheVersionAndBuild)
{
    const QString host = QStringLiteral("orbin.dev");
    const QString rest
        = QStringLiteral(". A check downloads the list of versions from orbin.dev. It sends Quorvelle's name and "
                         "version, and none of your text.");
    struct Row
    {
        const char *name;
        QVariantMap info;
        QString footer;
    };
    const std::vector<Row> rows {
        {"present", {{AppVersion::versionKey, QStringLiteral("1.4")}, {AppVersion::buildKey, QStringLiteral("57")}},
            QStringLiteral("You have Quorvelle 1.4 (57)") + rest},
        {"missing", {}, QStringLiteral("You have Quorvelle  ()") + rest},
        {"not text", {{AppVersion::versionKey, 14}, {AppVersion::buildKey, QStringList {QStringLiteral("57")}}},
            QStringLiteral("You have Quorvelle  ()") + rest},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AppVersion::updateFooterText(AppVersion::describe(row.info), host), row.footer);
    }

    const AppVersion::Description own = AppVersion::describe(AppVersion::buildInfo());
    EXPECT_EQ(own.version, AppVersion::current().toString());
    EXPECT_FALSE(AppVersion::current().isNull());
    EXPECT_FALSE(own.build.isEmpty());
}
