#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class File;

// Makes what has been written to a file durable on a thread of its own,
// when asked, while its writer goes on. A disk that keeps writes in a cache
// of its own (a virtual machine's disk above all) holds every byte of a
// large file until the sync before the file is put in place, and that sync
// then waits for them all; synced a stretch at a time as the file is made,
// the last sync waits for the last stretch only.
//
// A sync that fails is not lost: Finish tells it, and the writer must not
// put the file in place then (the file's own later sync may no longer see
// the error the system reported once).
class BackgroundSync {
public:
    // Syncs through a descriptor of its own for the same open file, as a
    // flush of the file's path for the fault seam (FileFaults). Without a
    // descriptor, requests do nothing.
    explicit BackgroundSync(const File& file);
    // Waits for the sync under way.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Has the bytes written so far synced, without waiting. A request made
    // while another one waits joins it. The thread starts with the first
    // request; when it cannot, the file's own last sync does the work.
    void Request() noexcept;
    // Waits until every request was met: the errno value of the first sync
    // that failed, 0 when none did.
    int Finish() noexcept;

private:
    void Run() noexcept;

    int fd_ = -1;
    std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false;
    bool busy_ = false;
    bool quit_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace platform
