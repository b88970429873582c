/*
 * Runs the tool against a private session bus, to check that a push rings a listener with the name
 * of the file just written and that the tool's wording depends on whether the application's bus
 * name is owned. One connection plays both parts: it hears the doorbell throughout and registers
 * the name halfway. `heard` gains one entry per successful push, so the steps depend on their
 * order.
 */
#include "ToolProcess.h"

#include "inbox/DoorbellListener.h"
#include "kit/AppIdentity.h"
#include "kit/QuorvelleInbox.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ToolOnTheBus, RingsTheDoorbellWithTheFileNameAndSeesTheRunningApplication)
{
    PrivateBus bus;
    QDBusConnection connection = bus.connect(QStringLiteral("tool-test-bus"));
    ASSERT_TRUE(connection.isConnected()) << "no dbus-daemon";
    QTemporaryDir root;
    const QString inbox = root.filePath(QStringLiteral("Inbox"));
    QList<std::optional<QString>> heard;
    DoorbellListener listener([&](const std::optional<QString> &name) { heard << name; }, connection);
    ASSERT_TRUE(listener.isListening());
    // The bus takes one connection's messages in order, so a round trip here puts the subscription
    // in force before the tool can ring.
    PrivateBus::roundTrip(connection);

    const QMap<QString, std::optional<QString>> environment {
        {QStringLiteral("QUORVELLE_INBOX"), inbox}, {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address()}};
    ToolResult queued = runTool({QStringLiteral("-s"), QStringLiteral("hello")}, ToolInput::pipe({}), environment);
    EXPECT_EQ(queued.status, 0);
    EXPECT_EQ(queued.out,
        "Queued text for the scratchpad (5 characters). Quorvelle is not running, so it arrives at next launch.\n");
    EXPECT_EQ(queued.err, QByteArray());
    // runTool() blocks without running the event loop, so the ring can reach the listener only
    // once events are processed here.
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 1; }));
    const QStringList first = QDir(inbox).entryList(QDir::Files);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(heard.at(0), first.at(0)) << "the bell rings even when nobody owns the name";

    ASSERT_TRUE(connection.registerService(AppIdentity::busName));
    ToolResult sent = runTool({}, ToolInput::pipe("hello\n"), environment);
    EXPECT_EQ(sent.status, 0);
    EXPECT_EQ(sent.out, "Sent a snippet to Quorvelle (5 characters).\n");
    EXPECT_EQ(sent.err, QByteArray());
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 2; }));
    QStringList second = QDir(inbox).entryList(QDir::Files);
    // The first push's file still lies in the inbox; without it, what remains is the second push's
    // file.
    second.removeAll(first.at(0));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(heard.at(1), second.at(0));

    // A failed write rings nothing.
    QMap<QString, std::optional<QString>> blocked = environment;
    // This path leads through a regular file, so no folder can be created there.
    blocked.insert(QStringLiteral("QUORVELLE_INBOX"), inbox + QLatin1Char('/') + first.at(0) + QStringLiteral("/sub"));
    ToolResult failed = runTool({QStringLiteral("x")}, ToolInput::pipe({}), blocked);
    EXPECT_EQ(failed.status, 74);
    EXPECT_EQ(failed.out, QByteArray());
    // Silence cannot be waited for with a condition. The round trip brings in whatever the bus
    // sent earlier, so a count still at 2 means that no ring came.
    PrivateBus::roundTrip(connection);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.size(), 2);
}
