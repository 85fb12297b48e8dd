/*
 * Runs posted tasks, timers and a work-done handler on one thread, in that order of preference.
 * Other threads enter through Post, which fills the queue under the mutex and wakes the waiting
 * loop; the timers and counters have no lock and belong to the loop's thread. Run, RunUntilIdle
 * and AdvanceBy share the same single-step helpers and differ in what they do once no work is
 * left: wait or jump the clock, return, or step a manual clock to the next due time.
 */
#include "platform/core/EventLoop.h"

#include <limits>
#include <stdexcept>

namespace platform {

void EventLoop::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    posted_.notify_all();
}

void EventLoop::PostMessage(const MessageTarget& target, uint32_t msg, uintptr_t wParam,
                            intptr_t lParam) {
    // The token is tested when the task runs, not when it is posted, so the raw pointer is not
    // touched once the target is gone. That holds as long as targets are destroyed on the loop's
    // thread.
    std::weak_ptr<void> alive = target.AliveToken();
    auto* receiver = const_cast<MessageTarget*>(&target);
    Post([alive, receiver, msg, wParam, lParam] {
        if (!alive.expired()) {
            receiver->OnMessage(msg, wParam, lParam);
        }
    });
}

void EventLoop::SetTimer(const void* owner, uint32_t id, int64_t periodMs,
                         std::function<void()> onTick) {
    // A period of 0 would leave the timer due again right after each tick, and RunUntilIdle would
    // never return.
    if (periodMs < 1) {
        periodMs = 1;
    }
    Timer& t = timers_[{owner, id}];
    t.periodMs = periodMs;
    t.dueMs = clock_.NowMs() + periodMs;
    t.onTick = std::move(onTick);
    posted_.notify_all();
}

bool EventLoop::KillTimer(const void* owner, uint32_t id) {
    return timers_.erase({owner, id}) > 0;
}

void EventLoop::KillTimers(const void* owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        it = it->first.first == owner ? timers_.erase(it) : std::next(it);
    }
}

bool EventLoop::HasTimer(const void* owner, uint32_t id) const {
    return timers_.count({owner, id}) > 0;
}

int64_t EventLoop::TimerDueIn(const void* owner, uint32_t id) const {
    auto it = timers_.find({owner, id});
    return it == timers_.end() ? -1 : it->second.dueMs - clock_.NowMs();
}

int64_t EventLoop::NextTimerDueIn() const {
    int64_t due = 0;
    return NextTimerDue(due) ? due - clock_.NowMs() : -1;
}

bool EventLoop::DispatchOnePosted() {
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
            return false;
        }
        task = std::move(queue_.front());
        queue_.pop_front();
    }
    // Runs with the mutex released, so the task can post further work without a deadlock.
    task();
    ++workCount_;
    return true;
}

bool EventLoop::NextTimerDue(int64_t& dueMs) const {
    bool any = false;
    for (const auto& [key, t] : timers_) {
        if (!any || t.dueMs < dueMs) {
            dueMs = t.dueMs;
            any = true;
        }
    }
    return any;
}

// Fires the timer that has been due longest; on a tie the first in key order wins.
bool EventLoop::FireOneDueTimer() {
    const int64_t now = clock_.NowMs();
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.dueMs <= now &&
            (best == timers_.end() || it->second.dueMs < best->second.dueMs)) {
            best = it;
        }
    }
    if (best == timers_.end()) {
        return false;
    }
    // The next due time is set before the tick, as the handler may erase this entry and leave t
    // dangling. With period 100 and due time 1000, a tick at 1040 keeps the rhythm and is next due
    // at 1100; a tick at 1350 skips the missed ones and is next due at 1450.
    Timer& t = best->second;
    // Missed ticks coalesce into one, as window timers do.
    t.dueMs += t.periodMs;
    if (t.dueMs <= now) {
        t.dueMs = now + t.periodMs;
    }
    // Copy: the handler may kill or reset its own timer.
    std::function<void()> tick = t.onTick;
    if (tick) {
        tick();
    }
    ++workCount_;
    return true;
}

bool EventLoop::NotifyWorkDone() {
    if (!workDoneHandler_ || workNotified_ == workCount_) {
        return false;
    }
    // Marked before the call, so work counted while the handler runs leads to another call.
    workNotified_ = workCount_;
    // Copy: the handler may replace itself.
    std::function<void()> handler = workDoneHandler_;
    handler();
    return true;
}

void EventLoop::RunUntilIdle() {
    for (;;) {
        // Going back to the queue after each tick lets messages posted by a handler run before the
        // next timer.
        if (DispatchOnePosted()) {
            continue;
        }
        if (FireOneDueTimer() || NotifyWorkDone()) {
            continue;
        }
        return;
    }
}

void EventLoop::AdvanceBy(int64_t ms) {
    auto* manual = dynamic_cast<ManualClock*>(&clock_);
    if (manual == nullptr) {
        throw std::logic_error("EventLoop::AdvanceBy needs a manual clock");
    }
    const int64_t target = manual->NowMs() + ms;
    RunUntilIdle();
    int64_t due = 0;
    // Stops at each due time on the way. From 0, with a 100 ms timer due at 100, advancing by 250
    // ticks at 100 and 200 and leaves the clock at 250.
    while (NextTimerDue(due) && due <= target) {
        if (due > manual->NowMs()) {
            manual->Set(due);
        }
        RunUntilIdle();
    }
    // A handler may have moved the clock on itself (a pause on a simulated
    // line); time never runs back.
    if (target > manual->NowMs()) {
        manual->Set(target);
    }
    RunUntilIdle();
}

bool EventLoop::WaitForPosted(int64_t realTimeoutMs) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                              [this] { return !queue_.empty(); })) {
            return false;
        }
    }
    RunUntilIdle();
    return true;
}

int EventLoop::Run(RunFrame& frame) {
    ++depth_;
    // Restores the depth also when a handler or the idle check below throws.
    struct DepthGuard {
        int& d;
        ~DepthGuard() { --d; }
    } guard{depth_};
    // What the caller did before the run (made a dialog, changed windows)
    // counts as work.
    ++workCount_;

    while (!frame.Ended()) {
        if (DispatchOnePosted() || FireOneDueTimer() || NotifyWorkDone()) {
            continue;
        }
        if (clock_.IsManual()) {
            if (idleHandler_ && idleHandler_()) {
                continue;
            }
            int64_t due = 0;
            auto* manual = static_cast<ManualClock*>(&clock_);
            // Time moves only after the idle handler had nothing to do. A timer due in 5000 ms
            // moves the clock on by 5000; one beyond the limit counts as nothing left and ends in
            // the exception.
            if (NextTimerDue(due) && due - manual->NowMs() <= maxIdleJumpMs_) {
                if (due > manual->NowMs()) {
                    manual->Set(due);
                }
                continue;
            }
            throw std::logic_error("event loop idle: nothing is left that could end this run");
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // Looks again under the lock: a task posted since the last dispatch has already sent its
        // notification, and waiting now would miss it.
        if (!queue_.empty()) {
            continue;
        }
        int64_t due = 0;
        if (NextTimerDue(due)) {
            const int64_t wait = due - clock_.NowMs();
            if (wait > 0) {
                // No predicate is needed, because any wake-up, even a spurious one, goes round the
                // loop and looks at everything again. RunFrame::End wakes nobody, so it has to be
                // called from work this loop dispatches.
                posted_.wait_for(lock, std::chrono::milliseconds(wait));
            }
        } else {
            posted_.wait(lock);
        }
    }
    return frame.Code();
}

}  // namespace platform
