#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// An auto-reset event: Set wakes one waiter (or the next one to wait), and
// the event resets itself when a wait returns.
class AutoResetEvent {
public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signaled_ = true;
        }
        cv_.notify_one();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        signaled_ = false;
    }
    // Real-time wait; a negative timeout waits for ever. True when signalled.
    bool Wait(int64_t timeoutMs = -1) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (timeoutMs < 0) {
            cv_.wait(lock, [this] { return signaled_; });
        } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return signaled_; })) {
            return false;
        }
        signaled_ = false;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signaled_ = false;
};

}  // namespace platform
