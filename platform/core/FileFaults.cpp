/*
 * Logs file operations and decides which of them fail. The constructor publishes its State through
 * one atomic pointer, which the static Check loads, so its callers need no FileFaults object at
 * hand. Check logs an operation before it looks at the faults, so Count includes those made to
 * fail. The state's mutex guards the log, the faults and the injected count.
 */
#include "platform/core/FileFaults.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct FileFaults::State {
    struct Fault {
        FileOp op;
        int nth;
        int error;
        std::string pathPart;
        bool onward;
        // Operations it was asked about.
        int seen = 0;
    };
    struct Done {
        FileOp op;
        std::string path;
        std::string otherPath;
    };
    mutable std::mutex mutex;
    std::vector<Fault> faults;
    std::vector<Done> done;
    int injected = 0;

    static bool Matches(const std::string& path, const std::string& part) {
        return part.empty() || path.find(part) != std::string::npos;
    }
    // An operation with two paths matches on either, yet counts once.
    static bool Matches(const Done& d, FileOp op, const std::string& part) {
        return d.op == op &&
               (Matches(d.path, part) || (!d.otherPath.empty() && Matches(d.otherPath, part)));
    }
};

std::atomic<FileFaults::State*>& FileFaults::Installed() {
    // Set only while a test's FileFaults object lives.
    static std::atomic<State*> installed{nullptr};
    return installed;
}

FileFaults::FileFaults() : state_(std::make_unique<State>()) {
    State* expected = nullptr;
    if (!Installed().compare_exchange_strong(expected, state_.get())) {
        // Two at once would count each other's operations.
        std::abort();
    }
}

FileFaults::~FileFaults() {
    // Cleared here because state_ is destroyed only after this body.
    Installed().store(nullptr);
}

FileFaults& FileFaults::Fail(FileOp op, int nth, int error, std::string pathPart, bool onward) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    // seen starts at 0: after three matching writes, a fault added with nth 1 fails the fourth.
    state_->faults.push_back({op, nth, error, std::move(pathPart), onward});
    return *this;
}

int FileFaults::Count(FileOp op, const std::string& pathPart) const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    int n = 0;
    for (const State::Done& d : state_->done) {
        n += State::Matches(d, op, pathPart) ? 1 : 0;
    }
    return n;
}

int FileFaults::Injected() const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->injected;
}

int FileFaults::Check(FileOp op, const std::string& path, const std::string& otherPath) {
    State* state = Installed().load();
    if (state == nullptr) {
        return 0;
    }
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->done.push_back({op, path, otherPath});
    int error = 0;
    for (State::Fault& f : state->faults) {
        if (f.op != op || !State::Matches(state->done.back(), op, f.pathPart)) {
            continue;
        }
        // Counted even when an earlier fault has already set error: with nth 2 and nth 3 on the
        // same writes, the third write still meets the second fault.
        ++f.seen;
        if (error == 0 && (f.seen == f.nth || (f.onward && f.seen > f.nth))) {
            error = f.error;
        }
    }
    // One per failed operation, however many faults were due.
    state->injected += error != 0 ? 1 : 0;
    return error;
}

}  // namespace platform
