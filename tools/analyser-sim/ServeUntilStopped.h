#pragma once

#include <functional>
#include <string>

namespace sim {

// The simulators' programs: blocks SIGINT and SIGTERM before start() makes
// any thread (so that only this wait takes them), prints the device path
// start() gives on the first line, sleeps until one of the two signals comes
// and then calls stop(). An empty path from start() means it could not open
// a pseudo-terminal: said on stderr (with the system's reason) under the program's name, and 1
// returned.
int ServeUntilStopped(const char* program, const std::function<std::string()>& start,
                      const std::function<void()>& stop);

}  // namespace sim
