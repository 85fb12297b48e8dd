#pragma once

#include <memory>
#include <string>

namespace platform {

// The single-instance mutex: a lock file held with flock in the runtime
// folder. The lock goes with the process, so a crashed program never blocks
// the next start.
class InstanceLock {
public:
    // nullptr when another holder has the lock (or the folder is unusable).
    static std::unique_ptr<InstanceLock> Acquire(const std::string& name,
                                                 const std::string& folder = RuntimeFolder());
    // $XDG_RUNTIME_DIR, or a folder of this user's under /tmp.
    static std::string RuntimeFolder();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
