#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Runs jobs on worker threads and their completions on the caller's thread,
// in the order the jobs were submitted. A walk over a large file hands out
// the costly per-line work and keeps what depends on order (writing, counts,
// messages) on its own thread.
//
// A job that throws has its exception rethrown on the caller's thread when
// its completion's turn comes; jobs after it are dropped.
class OrderedWork {
public:
    using Completion = std::function<void()>;
    // Runs on a worker; returns what to do, in order, on the caller's thread.
    using Job = std::function<Completion()>;

    // workers == 0 runs each job and its completion inline in Submit.
    // maxInFlight: jobs submitted and not yet completed before Submit waits
    // (0: twice the workers, plus two).
    explicit OrderedWork(unsigned workers, size_t maxInFlight = 0);
    // Waits for the jobs running; jobs not started and completions not yet
    // run are dropped.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // ORVANE_WORKERS when set (0 to 64), else the processors less one,
    // from 1 to 7.
    static unsigned DefaultWorkers();
    // Reads a worker count as ORVANE_WORKERS gives it; the fallback for an
    // absent or bad value.
    static unsigned ParseWorkers(const char* text, unsigned fallback);

    // Runs the completions that are ready first; waits while maxInFlight jobs
    // are outstanding.
    void Submit(Job job);
    // Waits for every job and runs every outstanding completion, in order.
    void Drain();
    // Runs the completions ready now, in order, without waiting.
    size_t RunReady();

    unsigned Workers() const { return static_cast<unsigned>(threads_.size()); }
    size_t Outstanding() const;

private:
    struct Slot {
        Job job;
        Completion done;
        std::exception_ptr error;
        bool finished = false;
    };

    void WorkerLoop();
    // Ends the workers, dropping the jobs not yet started, and joins them.
    void StopWorkers();
    // Takes the oldest slot when finished (or waits for it) and runs its
    // completion. False when there is none, or it is not finished and
    // wait is false.
    bool CompleteFront(bool wait);
    // Drops every job not started and waits for the running ones. Called
    // with the lock held.
    void DropAll(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobFinished_;
    std::deque<std::unique_ptr<Slot>> slots_;  // outstanding, in submit order
    std::deque<Slot*> waiting_;                // not yet started
    size_t running_ = 0;
    bool stopping_ = false;
    size_t maxInFlight_;
    std::vector<std::thread> threads_;
};

}  // namespace platform
