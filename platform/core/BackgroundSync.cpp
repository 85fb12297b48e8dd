/*
 * Runs file syncs on a worker thread that the first Request starts. Request sets wanted_, Run
 * turns it into busy_ for the length of one sync, and Finish waits until both are clear; mutex_
 * guards these flags and the error.
 */
#include "platform/core/BackgroundSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "platform/core/File.h"

namespace platform {

BackgroundSync::BackgroundSync(const File& file) : path_(file.GetFilePath()) {
    if (file.IsOpen()) {
        fd_ = ::fcntl(file.Descriptor(), F_DUPFD_CLOEXEC, 0);
    }
}

BackgroundSync::~BackgroundSync() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void BackgroundSync::Request() noexcept {
    if (fd_ < 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_ = false;
            return;
        }
    }
    changed_.notify_all();
}

int BackgroundSync::Finish() noexcept {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without a thread nobody would ever signal, so that case must not wait.
    changed_.wait(lock, [this] { return !thread_.joinable() || (!wanted_ && !busy_); });
    return error_;
}

void BackgroundSync::Run() noexcept {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return wanted_ || quit_; });
        if (quit_) {
            // The file is done with: what was asked and not begun is dropped.
            return;
        }
        // Cleared before the sync starts, so a request made while it runs, perhaps for newer
        // bytes, brings another round.
        wanted_ = false;
        busy_ = true;
        lock.unlock();
        const int err = File::SyncData(fd_, path_);
        lock.lock();
        busy_ = false;
        // Later results, good or bad, do not replace the first error.
        if (error_ == 0) {
            error_ = err;
        }
        changed_.notify_all();
    }
}

}  // namespace platform
