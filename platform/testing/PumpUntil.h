#pragma once

#include <chrono>
#include <functional>

#include "platform/core/EventLoop.h"

namespace platform {

// Handles what other threads (a port's reader, say) post to the loop until
// pred holds; false after timeoutMs of real time. For tests whose peer runs
// on real threads: timers stay on the loop's own clock.
inline bool PumpUntil(EventLoop& loop, const std::function<bool()>& pred, int64_t timeoutMs = 3000,
                      int64_t waitStepMs = 100) {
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
