/*
 * Takes a named lock through a non-blocking exclusive flock on a file; the returned object owns
 * the descriptor and lets the lock go when destroyed.
 */
#include "platform/device/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Paths.h"

namespace platform {

std::string InstanceLock::RuntimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && *xdg != '\0' && DirectoryExists(xdg)) {
        return xdg;
    }
    const std::string folder = "/tmp/orvane-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& name,
                                                    const std::string& folder) {
    if (!IsSafeFileName(name)) {
        return nullptr;
    }
    const std::string path = PathJoin(folder, name + ".lock");
    // The file stays behind after release, since the flock and not the file's existence is what
    // counts. O_CLOEXEC keeps a started program from inheriting the descriptor and so holding the
    // lock on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace platform
