/*
 * Checks over the real session bus that a service hears doorbells while it is started, and none
 * after stop() or its destruction. Signals arrive asynchronously, so a blocking bus call serves as
 * a fence: before ringing it lets the subscription take effect, and before a "nothing came" check
 * it gives a stray signal time to arrive.
 */
#include "InboxFixture.h"

#include "kit/AppIdentity.h"
#include "kit/DoorbellSender.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// The condition is tested before the deadline, so one that already holds succeeds even with no
// time left.
template <typename Condition> bool processEventsUntil(Condition condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void roundTripToTheBus()
{
    // The answer is not used. The bus handles a connection's messages in order, so once the reply
    // is back, what was sent earlier has been processed.
    QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

void ringRaw(const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(
        AppIdentity::busObjectPath, AppIdentity::busInterface, AppIdentity::doorbellMember);
    signal.setArguments(arguments);
    QDBusConnection::sessionBus().send(signal);
}

} // namespace

TEST_F(InboxFixture, HearsTheDoorbellWhileStarted)
{
    // Other tests share the session bus: their bells carry UUID names, ours do not.
    QList<std::optional<QString>> heard;
    auto record = [&](const std::optional<QString> &name) {
        if (!name || !name->contains(u'-'))
            heard << name;
    };
    m_service.start(record);
    // A second observer would record each bell twice and break the exact counts below.
    m_service.start(record);
    ASSERT_TRUE(m_service.isListening());
    roundTripToTheBus();

    DoorbellSender sender;
    sender.ring(QStringLiteral("A.json"));
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.at(0), QStringLiteral("A.json"));

    ringRaw({});
    // A number in place of a name is treated like no name, so it also arrives as nullopt.
    ringRaw({42});
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard.at(1), std::nullopt) << "no object still says: look at the inbox";
    EXPECT_EQ(heard.at(2), std::nullopt);
    roundTripToTheBus();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 3) << "starting twice leaves one observer";

    m_service.stop();
    ringRaw({QStringLiteral("B.json")});
    roundTripToTheBus();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 3) << "after stop a doorbell calls nothing";
}

TEST(InboxServiceOnTheBus, AReleasedServiceHearsNothing)
{
    int calls = 0;
    {
        InboxService service(
            QStringLiteral("unused"), [](const InboxPayload &) -> Expected<void, QString> { return {}; });
        // The service is destroyed at the end of this block without stop(), so its destructor
        // alone has to end the subscription.
        service.start([&](const std::optional<QString> &) { ++calls; });
        roundTripToTheBus();
    }
    ringRaw({QStringLiteral("A.json")});
    roundTripToTheBus();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
