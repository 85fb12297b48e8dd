#include "platform/core/OrderedWork.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

namespace {
constexpr unsigned kMaxWorkers = 64;

uint64_t ThreadProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}
constexpr unsigned kMaxDefaultWorkers = 7;

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
              std::atomic<uint32_t>::is_always_lock_free);

// Sleeps while word holds expected (or until woken, or for no reason: the
// caller looks again). The kernel's wait straight away, where the standard
// one first yields the processor, which on a busy machine is gone for
// milliseconds.
void SleepWhile(std::atomic<uint32_t>& word, uint32_t expected) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr,
            nullptr, 0);
}

void Wake(std::atomic<uint32_t>& word, int threads) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, threads, nullptr,
            nullptr, 0);
}
}  // namespace

OrderedWork::OrderedWork(unsigned workers, size_t maxInFlight)
    : maxInFlight_(maxInFlight != 0 ? maxInFlight : DefaultInFlight(workers)) {
    try {
        if (workers > 0) {
            ring_ = std::make_unique<Slot[]>(maxInFlight_);
        }
        threads_.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) {
            threads_.emplace_back([this] { WorkerLoop(); });
        }
    } catch (...) {
        // A thread that could not start (no memory, no threads left): those
        // started are ended here, as no destructor will.
        StopWorkers();
        throw;
    }
}

OrderedWork::~OrderedWork() {
    StopWorkers();
}

void OrderedWork::StopWorkers() {
    stopping_ = true;
    // The jobs not started are the caller's now: no worker takes them.
    taken_ = tail_.load();
    ++wakeUps_;
    Wake(wakeUps_, INT_MAX);
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

unsigned OrderedWork::ParseWorkers(const char* text, unsigned fallback) {
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    unsigned value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end || value > kMaxWorkers) {
        return fallback;
    }
    return value;
}

unsigned OrderedWork::UsableProcessors() {
    // A set large enough for any machine; the kernel refuses a smaller one
    // than its own.
    constexpr int kMostProcessors = 4096;
    cpu_set_t* set = CPU_ALLOC(kMostProcessors);
    if (set != nullptr) {
        const size_t size = CPU_ALLOC_SIZE(kMostProcessors);
        CPU_ZERO_S(size, set);
        const int count = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (count > 0) {
            return static_cast<unsigned>(count);
        }
    }
    return std::max(std::thread::hardware_concurrency(), 1U);
}

unsigned OrderedWork::WorkersFor(unsigned processors) {
    // From four processors on, one for the walking thread and one for the
    // threads that write the output and read ahead: workers on those slow
    // the walk down. On two or three, the walking thread and the writer
    // leave most of a processor free, and a worker for each keeps both
    // busy (the walking thread runs the jobs no worker has started).
    const unsigned workers = processors >= 4 ? processors - 2 : std::min(processors, 2U);
    return std::clamp(workers, 1U, kMaxDefaultWorkers);
}

size_t OrderedWork::DefaultInFlight(unsigned workers) {
    // Each job out holds its buffers, whose pages cost their first touch:
    // one or two workers are kept busy by a job each and one waiting, many
    // by twice their number, which rides over one that is slow to start.
    const auto count = static_cast<size_t>(workers);
    return workers <= 2 ? count + 1 : 2 * count + 2;
}

unsigned OrderedWork::DefaultWorkers() {
    return ParseWorkers(std::getenv("ORVANE_WORKERS"), WorkersFor(UsableProcessors()));
}

unsigned OrderedWork::DefaultLightWorkers() {
    return ParseWorkers(std::getenv("ORVANE_WORKERS"), 0);
}

void OrderedWork::WorkerLoop() {
    for (;;) {
        const uint32_t wakeUps = wakeUps_.load();
        size_t at = taken_.load();
        if (stopping_) {
            return;
        }
        if (at == tail_.load()) {
            // Submit publishes tail_ and then reads sleepers_; this reads
            // tail_ after counting itself: one of the two sees the other.
            ++sleepers_;
            if (!stopping_ && taken_.load() == tail_.load()) {
                SleepWhile(wakeUps_, wakeUps);
            }
            --sleepers_;
            continue;
        }
        if (!taken_.compare_exchange_weak(at, at + 1)) {
            continue;
        }
        Slot& slot = At(at);
        // The job's own processor time: what the caller would have spent
        // on it instead of waiting.
        const uint64_t before = ThreadProcessorTime();
        RunJob(slot);
        working_.fetch_add(ThreadProcessorTime() - before, std::memory_order_relaxed);
        // The slot is the caller's from here on; only its flag's address is
        // used to wake the caller.
        if (callerWaitsFor_.load() == at + 1) {
            Wake(slot.finished, 1);
        }
    }
}

void OrderedWork::RunJob(Slot& slot) {
    try {
        slot.done = slot.job();
    } catch (...) {
        slot.error = std::current_exception();
    }
    slot.job = nullptr;  // its captures go with the worker's time, not the caller's
    slot.finished = 1;
}

void OrderedWork::Submit(Job job) {
    if (threads_.empty()) {
        Completion done = job();
        if (done) {
            done();
        }
        return;
    }
    if (GiveBack()) {
        SubmitLast(std::move(job));
        return;
    }
    RunReady();
    while (Outstanding() >= maxInFlight_) {
        CompleteFront(true);
    }
    const size_t at = tail_.load();
    At(at).job = std::move(job);
    tail_ = at + 1;
    ++handedOut_;
    if (sleepers_.load() > 0) {
        ++wakeUps_;
        Wake(wakeUps_, 1);
    }
}

void OrderedWork::SubmitLast(Job job) {
    if (threads_.empty()) {
        Submit(std::move(job));
        return;
    }
    if (threads_.size() == 1) {
        // One worker's jobs run one after another: this one after the rest.
        Drain();
    }
    Completion done;
    std::exception_ptr error;
    try {
        done = job();
    } catch (...) {
        error = std::current_exception();
    }
    // An earlier job's failure comes first, and drops this one.
    Drain();
    if (error) {
        std::rethrow_exception(error);
    }
    if (done) {
        done();
    }
}

bool OrderedWork::GiveBack() {
    if (runHere_ > 0) {
        ++givenBack_;
        if (--runHere_ == 0) {
            // The workers are tried again from here on: their times from
            // now on tell.
            untilLook_ = kJobsPerLook;
            looked_ = probe_ ? probe_(lastTimes_) : ReadTimes(lastTimes_);
        }
        return true;
    }
    if (--untilLook_ > 0) {
        return false;
    }
    untilLook_ = kJobsPerLook;
    WorkerTimes now;
    if (!(probe_ ? probe_(now) : ReadTimes(now))) {
        looked_ = false;
        return false;
    }
    const WorkerTimes last = lastTimes_;
    const bool compare = looked_;
    lastTimes_ = now;
    looked_ = true;
    if (!compare || now.working - last.working < kLeastWorking) {
        return false;
    }
    if (now.waited - last.waited <= now.working - last.working) {
        nextGiveBack_ = kFirstGiveBack;
        return false;
    }
    // The caller slept longer waiting for the jobs than they took: it runs
    // them itself for a while, longer each time in a row.
    runHere_ = nextGiveBack_;
    nextGiveBack_ = std::min(nextGiveBack_ * 2, kMostGiveBack);
    return GiveBack();
}

bool OrderedWork::ReadTimes(WorkerTimes& times) const {
    times.working = working_.load(std::memory_order_relaxed);
    times.waited = waited_;
    return true;
}

void OrderedWork::Drain() {
    while (CompleteFront(true)) {
    }
}

size_t OrderedWork::RunReady() {
    size_t ran = 0;
    while (CompleteFront(false)) {
        ++ran;
    }
    return ran;
}

size_t OrderedWork::Outstanding() const {
    return tail_.load() - head_.load();
}

void OrderedWork::WaitFinished(size_t at) {
    Slot& slot = At(at);
    if (slot.finished) {
        return;
    }
    // No worker has started it: on a busy machine the one woken for it may
    // wait long for a processor. The caller runs it rather than wait; with
    // one worker, whose jobs run one after another in turn, every job
    // queued, so that the worker starts none of them meanwhile.
    size_t first = at;
    const size_t end = threads_.size() == 1 ? tail_.load() : at + 1;
    if (taken_.load() == at && taken_.compare_exchange_strong(first, end)) {
        for (size_t next = at; next != end; ++next) {
            RunJob(At(next));
        }
        return;
    }
    // Published before the flag is read again: a worker that ends the job
    // after this reads it and wakes us.
    callerWaitsFor_ = at + 1;
    const auto asleep = std::chrono::steady_clock::now();
    while (slot.finished == 0) {
        SleepWhile(slot.finished, 0);
    }
    waited_ += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now() - asleep)
                                         .count());
    callerWaitsFor_ = 0;
}

bool OrderedWork::CompleteFront(bool wait) {
    const size_t at = head_.load();
    if (at == tail_.load()) {
        return false;
    }
    Slot& slot = At(at);
    if (!slot.finished) {
        if (!wait) {
            return false;
        }
        WaitFinished(at);
    }
    // Taken out and the place freed before the completion runs: it may
    // submit again.
    Completion done = std::move(slot.done);
    slot.done = nullptr;
    std::exception_ptr error = std::move(slot.error);
    slot.error = nullptr;
    slot.finished = 0;
    head_ = at + 1;
    if (error) {
        DropAll();
        std::rethrow_exception(error);
    }
    if (done) {
        done();
    }
    return true;
}

void OrderedWork::DropAll() {
    const size_t tail = tail_.load();
    const size_t started = taken_.exchange(tail);
    for (size_t at = head_.load(); at != tail; ++at) {
        Slot& slot = At(at);
        if (at < started) {
            WaitFinished(at);
        }
        slot.job = nullptr;
        slot.done = nullptr;
        slot.error = nullptr;
        slot.finished = 0;
    }
    head_ = tail;
}

}  // namespace platform
