/*
 * Reads steady time in whole milliseconds and calendar time in seconds from the standard library's
 * clocks.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {

int64_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t SteadyClock::WallTime() const {
    return std::time(nullptr);
}

}  // namespace platform
