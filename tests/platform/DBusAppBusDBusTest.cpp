// The application's bus object in this process, called from a second connection as another
// program would call it.
#include "platform/dbus/DBusAppBus.h"

#include "kit/AppIdentity.h"
#include "tests/support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 60000);
}

QDBusPendingCall callServices(QDBusConnection &caller, const QString &text)
{
    QDBusMessage call = QDBusMessage::createMethodCall(AppIdentity::busName, AppIdentity::busObjectPath,
        AppIdentity::servicesInterface, QStringLiteral("handleServicesSelection"));
    call << text;
    return caller.asyncCall(call);
}

class DBusAppBusTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(bus.isValid()); }
    PrivateBus bus;
};

TEST_F(DBusAppBusTest, OwnsTheNameOnceAndAnswersReopen)
{
    DBusAppBus first(bus.connect(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), AppBus::Claim::owned);
    DBusAppBus second(bus.connect(QStringLiteral("second")));
    EXPECT_EQ(second.claim(), AppBus::Claim::alreadyRunning);
    EXPECT_TRUE(second.isNameOwned());

    int reopened = 0;
    first.onReopen = [&] { ++reopened; };
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));
    QDBusPendingCall pending = caller.asyncCall(QDBusMessage::createMethodCall(
        AppIdentity::busName, AppIdentity::busObjectPath, AppIdentity::applicationInterface, QStringLiteral("reopen")));
    ASSERT_TRUE(waitUntil([&] { return pending.isFinished(); }));
    EXPECT_FALSE(pending.isError()) << qPrintable(pending.error().message());
    EXPECT_EQ(reopened, 1);

    first.release();
    EXPECT_TRUE(waitUntil([&] { return !bus.isNameOwned(AppIdentity::busName); }));
    EXPECT_FALSE(second.isNameOwned());
    // Nobody to hand over to: the bus says why, and no service is started for it.
    const std::optional<QString> unanswered = second.reopenRunningInstance(5000);
    ASSERT_TRUE(unanswered.has_value());
    EXPECT_FALSE(unanswered->isEmpty());
    EXPECT_EQ(second.claim(), AppBus::Claim::owned);
}

TEST_F(DBusAppBusTest, ServicesTextIsTakenOnlyFromOurOwnUser)
{
    DBusAppBus app(bus.connect(QStringLiteral("app")));
    ASSERT_EQ(app.claim(), AppBus::Claim::owned);
    QStringList received;
    app.onServicesText = [&](const QString &text) { received << text; };
    QDBusConnection caller = bus.connect(QStringLiteral("caller"));

    // The bus daemon's own answer: the caller is this process's user.
    QDBusPendingCall accepted = callServices(caller, QStringLiteral("selected text"));
    ASSERT_TRUE(waitUntil([&] { return accepted.isFinished(); }));
    EXPECT_FALSE(accepted.isError()) << qPrintable(accepted.error().message());
    EXPECT_EQ(received, QStringList {QStringLiteral("selected text")});

    // No text at all still arrives, as an empty text.
    QDBusPendingCall empty = callServices(caller, QString());
    ASSERT_TRUE(waitUntil([&] { return empty.isFinished(); }));
    EXPECT_FALSE(empty.isError());
    EXPECT_EQ(received.size(), 2);

    struct Case
    {
        const char *name;
        std::optional<uint> uid;
    };
    for (const Case &refused : {Case {"another user", ::getuid() + 1}, Case {"an unknown user", std::nullopt}}) {
        app.callerUid = [uid = refused.uid](const QString &) { return uid; };
        QDBusPendingCall call = callServices(caller, QStringLiteral("from elsewhere"));
        ASSERT_TRUE(waitUntil([&] { return call.isFinished(); })) << refused.name;
        EXPECT_TRUE(call.isError()) << refused.name;
        EXPECT_EQ(call.error().type(), QDBusError::AccessDenied) << refused.name;
    }
    EXPECT_EQ(received.size(), 2);
}

} // namespace
