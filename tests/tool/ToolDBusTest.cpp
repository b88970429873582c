#include "ToolProcess.h"

#include "inbox/DoorbellListener.h"
#include "kit/AppIdentity.h"
#include "kit/QuorvelleInbox.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes sure the listener's match rule is in place before a child rings.
void roundTripToTheBus()
{
    QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

} // namespace

TEST(ToolOnTheBus, RingsTheDoorbellWithTheFileNameAndSeesTheRunningApplication)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    QTemporaryDir root;
    const QString inbox = root.filePath(QStringLiteral("Inbox"));
    QList<std::optional<QString>> heard;
    DoorbellListener listener([&](const std::optional<QString> &name) { heard << name; });
    ASSERT_TRUE(listener.isListening());
    roundTripToTheBus();

    const QMap<QString, std::optional<QString>> environment {{QStringLiteral("QUORVELLE_INBOX"), inbox}};
    ToolResult queued = runTool({QStringLiteral("-s"), QStringLiteral("hello")}, ToolInput::pipe({}), environment);
    EXPECT_EQ(queued.status, 0);
    EXPECT_EQ(queued.out,
        "Queued text for the scratchpad (5 characters). Quorvelle is not running, so it arrives at next launch.\n");
    EXPECT_EQ(queued.err, QByteArray());
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 1; }));
    const QStringList first = QDir(inbox).entryList(QDir::Files);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(heard.at(0), first.at(0)) << "the bell rings even when nobody owns the name";

    ASSERT_TRUE(QDBusConnection::sessionBus().registerService(AppIdentity::busName));
    ToolResult sent = runTool({}, ToolInput::pipe("hello\n"), environment);
    QDBusConnection::sessionBus().unregisterService(AppIdentity::busName);
    EXPECT_EQ(sent.status, 0);
    EXPECT_EQ(sent.out, "Sent a snippet to Quorvelle (5 characters).\n");
    EXPECT_EQ(sent.err, QByteArray());
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 2; }));
    QStringList second = QDir(inbox).entryList(QDir::Files);
    second.removeAll(first.at(0));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(heard.at(1), second.at(0));

    // A failed write rings nothing.
    ToolResult failed = runTool({QStringLiteral("x")}, ToolInput::pipe({}),
        {{QStringLiteral("QUORVELLE_INBOX"), inbox + QLatin1Char('/') + first.at(0) + QStringLiteral("/sub")}});
    EXPECT_EQ(failed.status, 74);
    roundTripToTheBus();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 2);
}
