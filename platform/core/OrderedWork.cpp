#include "platform/core/OrderedWork.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
constexpr unsigned kMaxWorkers = 64;
constexpr unsigned kMaxDefaultWorkers = 7;
}  // namespace

OrderedWork::OrderedWork(unsigned workers, size_t maxInFlight)
    : maxInFlight_(maxInFlight != 0 ? maxInFlight : 2 * static_cast<size_t>(workers) + 2) {
    try {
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
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    jobQueued_.notify_all();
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

unsigned OrderedWork::DefaultWorkers() {
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned fallback =
        std::clamp(processors > 1 ? processors - 1 : 1U, 1U, kMaxDefaultWorkers);
    return ParseWorkers(std::getenv("ORVANE_WORKERS"), fallback);
}

void OrderedWork::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        Slot* slot = waiting_.front();
        waiting_.pop_front();
        ++running_;
        lock.unlock();
        Completion done;
        std::exception_ptr error;
        try {
            done = slot->job();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        slot->job = nullptr;  // its captures go with the worker's time, not the caller's
        slot->done = std::move(done);
        slot->error = error;
        slot->finished = true;
        --running_;
        jobFinished_.notify_all();
    }
}

void OrderedWork::Submit(Job job) {
    if (threads_.empty()) {
        Completion done = job();
        if (done) {
            done();
        }
        return;
    }
    RunReady();
    while (Outstanding() >= maxInFlight_) {
        CompleteFront(true);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_.push_back(std::make_unique<Slot>());
        slots_.back()->job = std::move(job);
        waiting_.push_back(slots_.back().get());
    }
    jobQueued_.notify_one();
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
    std::lock_guard<std::mutex> lock(mutex_);
    return slots_.size();
}

bool OrderedWork::CompleteFront(bool wait) {
    std::unique_ptr<Slot> slot;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (slots_.empty()) {
            return false;
        }
        if (!slots_.front()->finished) {
            if (!wait) {
                return false;
            }
            jobFinished_.wait(lock, [this] { return slots_.front()->finished; });
        }
        slot = std::move(slots_.front());
        slots_.pop_front();
        if (slot->error) {
            DropAll(lock);
        }
    }
    if (slot->error) {
        std::rethrow_exception(slot->error);
    }
    if (slot->done) {
        slot->done();
    }
    return true;
}

void OrderedWork::DropAll(std::unique_lock<std::mutex>& lock) {
    waiting_.clear();
    jobFinished_.wait(lock, [this] { return running_ == 0; });
    slots_.clear();
}

}  // namespace platform
