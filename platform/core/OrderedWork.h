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
//
// Threads never cost the walk more than they bring: the last job before the
// caller waits for all (SubmitLast) is run on the caller's thread, and while
// the caller waits for the workers longer than their jobs take them (a
// machine busy with other work keeps them from a processor, or each job is
// too small for the hand-off), the jobs are run on the caller's thread too,
// until a later look finds the workers bringing more than they cost.
class OrderedWork {
public:
    using Completion = std::function<void()>;
    // Runs on a worker; returns what to do, in order, on the caller's thread.
    using Job = std::function<Completion()>;

    // Times so far, in nanoseconds: the processor time the workers' jobs
    // took, and the time the caller slept waiting for a job to finish.
    struct WorkerTimes {
        uint64_t working = 0;
        uint64_t waited = 0;
    };
    // Reads those times; false when they cannot be read.
    using TimesProbe = std::function<bool(WorkerTimes& times)>;
    // Jobs handed out between two looks at the workers' times.
    static constexpr size_t kJobsPerLook = 64;
    // Jobs run on the caller's thread after a look found it waiting longer
    // than the jobs took, before the workers are tried again; doubled while
    // that still holds.
    static constexpr size_t kFirstGiveBack = 16;
    static constexpr size_t kMostGiveBack = 512;
    // A look means something only when the jobs took this long since the
    // last one.
    static constexpr uint64_t kLeastWorking = 1000000;

    // workers == 0 runs each job and its completion inline in Submit.
    // maxInFlight: jobs submitted and not yet completed before Submit waits
    // (0: DefaultInFlight).
    explicit OrderedWork(unsigned workers, size_t maxInFlight = 0);
    // Waits for the jobs running; jobs not started and completions not yet
    // run are dropped.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // ORVANE_WORKERS when set (0 to 64), else WorkersFor the processors
    // this process may run on.
    static unsigned DefaultWorkers();
    // The same for a walk whose jobs cost less than handing them out (a
    // load, an export, whose file is read ahead on a thread of its own):
    // ORVANE_WORKERS when set, else none. Workers there only held more
    // buffers, whose pages cost their first touch, and woke threads.
    static unsigned DefaultLightWorkers();
    // Jobs out at once unless told: one more than one or two workers, else
    // twice the workers, plus two.
    static size_t DefaultInFlight(unsigned workers);
    // The workers a walk runs for a number of processors.
    static unsigned WorkersFor(unsigned processors);
    // The processors this process may run on: its affinity mask, as taskset
    // or a container's processor set leaves it (at least 1).
    static unsigned UsableProcessors();
    // Reads a worker count as ORVANE_WORKERS gives it; the fallback for an
    // absent or bad value.
    static unsigned ParseWorkers(const char* text, unsigned fallback);

    // Runs the completions that are ready first; waits while maxInFlight jobs
    // are outstanding.
    void Submit(Job job);
    // The last job before a Drain: run here while the workers end theirs
    // (handed out, the caller would only wait for it; one worker's jobs
    // still run in turn, this one after them), then every completion in
    // order, its own last.
    void SubmitLast(Job job);
    // Waits for every job and runs every outstanding completion, in order.
    void Drain();
    // Runs the completions ready now, in order, without waiting.
    size_t RunReady();

    unsigned Workers() const { return static_cast<unsigned>(threads_.size()); }
    size_t Outstanding() const;
    // Since construction: jobs handed to the workers (queued for them,
    // whoever ran them), and jobs run on the caller's thread because it
    // waited for the workers longer than their jobs took.
    size_t JobsHandedOut() const { return handedOut_; }
    size_t JobsGivenBack() const { return givenBack_; }
    // In place of the workers' own scheduler times (tests).
    void SetTimesProbe(TimesProbe probe) { probe_ = std::move(probe); }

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
    // Whether the next job is run here: while the last look found the
    // caller waiting longer than the jobs took.
    bool GiveBack();
    bool ReadTimes(WorkerTimes& times) const;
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
    // The processor time of the jobs the workers ran, and the caller's
    // time asleep waiting for a job.
    std::atomic<uint64_t> working_{0};
    uint64_t waited_ = 0;

    // The caller's own: jobs handed out until the next look, jobs still to
    // run here, how many the next give-back runs, the last look's times.
    TimesProbe probe_;
    size_t untilLook_ = kJobsPerLook;
    size_t runHere_ = 0;
    size_t nextGiveBack_ = kFirstGiveBack;
    size_t givenBack_ = 0;
    size_t handedOut_ = 0;
    WorkerTimes lastTimes_;
    bool looked_ = false;
};

}  // namespace platform
