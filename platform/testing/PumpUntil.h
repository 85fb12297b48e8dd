#pragma once

#include <chrono>
#include <functional>

#include "platform/core/EventLoop.h"

namespace platform {

// How long a test waits at most for a peer on real threads (a simulated
// analyser on a pseudo-terminal, a server thread). A passing test stops
// waiting as soon as what it waits for has happened, so the bound only
// decides when a failing one gives up: it is generous, for a machine loaded
// with sanitizers and many tests at once.
inline constexpr int64_t kRealTimeBoundMs = 30000;

// Handles what other threads (a port's reader, say) post to the loop until
// pred holds; false after timeoutMs of real time. For tests whose peer runs
// on real threads: timers stay on the loop's own clock.
inline bool PumpUntil(EventLoop& loop, const std::function<bool()>& pred,
                      int64_t timeoutMs = kRealTimeBoundMs, int64_t waitStepMs = 100) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        loop.WaitForPosted(waitStepMs);
    }
    return true;
}

}  // namespace platform
