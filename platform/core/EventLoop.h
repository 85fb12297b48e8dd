#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/Clock.h"

namespace platform {

// A receiver of window messages. Messages posted to a target that has been
// destroyed before they are handled are dropped, as messages to a destroyed
// window are.
class MessageTarget {
public:
    MessageTarget() : alive_(std::make_shared<char>(0)) {}
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;
    virtual ~MessageTarget() = default;

    virtual intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;

    std::weak_ptr<void> AliveToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

// One nested run of the loop: a modal dialog, a message box, the program.
class RunFrame {
public:
    void End(int code) {
        code_ = code;
        ended_ = true;
    }
    bool Ended() const { return ended_; }
    int Code() const { return code_; }

private:
    bool ended_ = false;
    int code_ = 0;
};

// The user-interface thread's message loop: posted messages (from any
// thread), window timers and nested runs. With a ManualClock, time only moves
// when a test advances it (AdvanceBy) or when a nested run would otherwise
// wait: then the loop jumps to the next timer, so that modal runs with timers
// stay deterministic.
class EventLoop {
public:
    explicit EventLoop(Clock& clock) : clock_(clock) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Clock& GetClock() const { return clock_; }

    // Thread-safe.
    void Post(std::function<void()> task);
    void PostMessage(const MessageTarget& target, uint32_t msg, uintptr_t wParam = 0,
                     intptr_t lParam = 0);
    // Runs on the calling (user-interface) thread at once.
    static intptr_t SendMessage(MessageTarget& target, uint32_t msg, uintptr_t wParam = 0,
                                intptr_t lParam = 0) {
        return target.OnMessage(msg, wParam, lParam);
    }

    // Window timers, identified by owner and id; periodic until killed.
    // Setting a timer that exists restarts it with the new period.
    void SetTimer(const void* owner, uint32_t id, int64_t periodMs, std::function<void()> onTick);
    bool KillTimer(const void* owner, uint32_t id);
    void KillTimers(const void* owner);
    bool HasTimer(const void* owner, uint32_t id) const;
    // Milliseconds until the timer is next due; -1 when it does not exist.
    int64_t TimerDueIn(const void* owner, uint32_t id) const;
    // Milliseconds until any timer is next due; -1 when none is set, so that
    // nothing but a posted message wakes the loop.
    int64_t NextTimerDueIn() const;

    // Dispatches until frame.End() is called; returns the frame's code.
    int Run(RunFrame& frame);
    // Handles every posted message and every due timer, without moving time.
    void RunUntilIdle();
    // Manual clock only: moves time forward by ms, firing each timer at its
    // exact virtual due time.
    void AdvanceBy(int64_t ms);
    // Waits (real time) until a message is posted, then handles what is
    // queued. For tests of other threads. Returns false on time-out.
    bool WaitForPosted(int64_t realTimeoutMs);

    // Manual clock: called when a run has nothing to do; return true when
    // something was posted or done (a scripted person acting).
    void SetIdleHandler(std::function<bool()> handler) { idleHandler_ = std::move(handler); }
    // Called when the loop has run out of work (posted messages, timer ticks)
    // and is about to wait, once after each stretch of work: what mirrors the
    // windows elsewhere (a page) catches up then, with no timer of its own.
    // The handler may post or set a timer; it runs on this thread.
    void SetWorkDoneHandler(std::function<void()> handler) {
        workDoneHandler_ = std::move(handler);
    }
    // Posted messages and timer ticks handled so far, each counted as it
    // ends.
    uint64_t WorkCount() const { return workCount_; }

    // Manual clock: how far a waiting run may jump ahead to find a timer.
    void SetMaxIdleJumpMs(int64_t ms) { maxIdleJumpMs_ = ms; }

    int Depth() const { return depth_; }

private:
    struct Timer {
        int64_t periodMs = 0;
        int64_t dueMs = 0;
        std::function<void()> onTick;
    };
    using TimerKey = std::pair<const void*, uint32_t>;

    bool DispatchOnePosted();
    bool FireOneDueTimer();
    bool NextTimerDue(int64_t& dueMs) const;
    // Calls the work-done handler when work ended since its last call.
    bool NotifyWorkDone();

    Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    std::map<TimerKey, Timer> timers_;
    std::function<bool()> idleHandler_;
    std::function<void()> workDoneHandler_;
    uint64_t workCount_ = 0;
    uint64_t workNotified_ = 0;
    int64_t maxIdleJumpMs_ = 24LL * 3600 * 1000;
    int depth_ = 0;
};

}  // namespace platform
