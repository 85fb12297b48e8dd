#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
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

    // ORVANE_WORKERS when set (0 to 64), else the processors less two,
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
    // One place of the ring: a job, then its outcome once finished. A place
    // is used again once its completion has run, so a walk allocates none.
    struct Slot {
        Job job;
        Completion done;
        std::exception_ptr error;
        std::atomic<uint32_t> finished{0};  // 1: done and error are set
    };

    void WorkerLoop();
    // Runs a slot's job, keeping its completion or its exception.
    static void RunJob(Slot& slot);
    // Ends the workers, dropping the jobs not yet started, and joins them.
    void StopWorkers();
    // Takes the oldest slot when finished (or waits for it) and runs its
    // completion. False when there is none, or it is not finished and
    // wait is false.
    bool CompleteFront(bool wait);
    // Waits until the job of the place numbered at has finished.
    void WaitFinished(size_t at);
    // Drops every job not started and waits for the running ones.
    void DropAll();
    Slot& At(size_t at) { return ring_[at % maxInFlight_]; }

    // Places are numbered from the first job on: head_ is the oldest
    // outstanding (the caller's), tail_ the next to submit, taken_ the next
    // a worker starts. No lock: a worker descheduled while holding one would
    // stall the walk.
    alignas(64) std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
    // The place number + 1 the caller sleeps on (0: it does not). A wake-up
    // is sent only to a thread that sleeps.
    std::atomic<size_t> callerWaitsFor_{0};
    alignas(64) std::atomic<size_t> taken_{0};
    std::atomic<unsigned> sleepers_{0};  // workers asleep or about to be
    std::atomic<uint32_t> wakeUps_{0};   // the sleeping workers wait on its change
    std::atomic<bool> stopping_{false};
    size_t maxInFlight_;
    std::unique_ptr<Slot[]> ring_;
    std::vector<std::thread> threads_;
};

}  // namespace platform
