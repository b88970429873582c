#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Waits for a condition while the event loop runs, up to 5 s, and fails the GoogleTest test if it
// never holds. (Qt's QTRY_* macros report to QTest only: under GoogleTest a failing one returns
// from the test silently, which would pass it.)
#define EXPECT_EVENTUALLY(condition)                                                                                   \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << "still false after 5 s: " #condition
#define ASSERT_EVENTUALLY(condition)                                                                                   \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << "still false after 5 s: " #condition
