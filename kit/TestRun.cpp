/*
 * Holds one process-wide atomic flag, false until marked and never cleared here.
 */
#include "kit/TestRun.h"

#include <atomic>

namespace {
std::atomic<bool> s_isTestRun {false};
}

void TestRun::markAsTestRun()
{
    s_isTestRun.store(true);
}

bool TestRun::isRunningTests()
{
    return s_isTestRun.load();
}
