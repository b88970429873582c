#pragma once

// Whether this process is a test run. The test support marks the process before any component
// is built; nothing else ever sets the flag, so a stray environment variable can never switch a
// user's real run to an in-memory store or an isolated preferences file.
namespace TestRun {

void markAsTestRun();
bool isRunningTests();

} // namespace TestRun
