/*
 * Raises real signals in the test process and checks that the watcher turns them into Qt signals,
 * then puts back the earlier handlers when destroyed. Inner scopes end the watcher's life before
 * the handlers are read again.
 */
#include "app/UnixSignalWatcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(UnixSignalWatcher, DeliversSignalsOnTheEventLoopAndRestoresThemAfter)
{
    {
        UnixSignalWatcher watcher({SIGUSR1, SIGUSR2});
        // Must hold before raising: the default action of these signals would end the test
        // process.
        ASSERT_TRUE(watcher.isWatching());
        QSignalSpy received(&watcher, &UnixSignalWatcher::signalReceived);
        ::raise(SIGUSR2);
        ::raise(SIGUSR1);
        // wait() reports only signals that arrive during the call, so the count covers one already
        // delivered.
        ASSERT_TRUE(received.wait(30000) || received.count() > 0);
        while (received.count() < 2)
            ASSERT_TRUE(received.wait(30000));
        EXPECT_EQ(received.at(0).at(0).toInt(), SIGUSR2);
        EXPECT_EQ(received.at(1).at(0).toInt(), SIGUSR1);
    }
    struct sigaction action
    {
    };
    // A null new action only queries the current handler.
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// A closed terminal ends the application like a termination, unless it was started under nohup.
TEST(UnixSignalWatcher, AHangUpIgnoredAtStartStaysIgnored)
{
    const auto handlerOf = [](int signalNumber) {
        struct sigaction action
        {
        };
        ::sigaction(signalNumber, nullptr, &action);
        return action.sa_handler;
    };
    ::signal(SIGHUP, SIG_IGN);
    {
        UnixSignalWatcher watcher({SIGHUP, SIGUSR1});
        ASSERT_TRUE(watcher.isWatching());
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        // Ignoring is decided per signal: SIGUSR1 still gets a handler.
        EXPECT_NE(handlerOf(SIGUSR1), SIG_DFL);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);

    ::signal(SIGHUP, SIG_DFL);
    {
        UnixSignalWatcher watcher({SIGHUP});
        QSignalSpy received(&watcher, &UnixSignalWatcher::signalReceived);
        ::raise(SIGHUP);
        ASSERT_TRUE(received.wait(30000) || received.count() > 0);
        EXPECT_EQ(received.at(0).at(0).toInt(), SIGHUP);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_DFL);
}
