#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace platform {

// The file operations that go through the seam below.
enum class FileOp {
    // A File opened for writing, or a temporary file made beside one.
    openForWriting,
    // One File::Write or File::CopyFrom call.
    write,
    // File::Flush (making what was written durable).
    flush,
    // File::Close.
    close,
    // File::Rename (from or to a path).
    rename,
};

// The seam between the program's file writing and the system, for tests.
// While a FileFaults object lives, every operation above is counted and the
// test can make any of them fail with an errno value of its choosing, as a
// full disk (ENOSPC), a failing disk (EIO) or a refused access (EACCES)
// would. Without one, nothing is asked and files go straight to the system.
// One at a time; the operations may run on any thread.
//
//   platform::FileFaults faults;
//   faults.Fail(platform::FileOp::write, 2, ENOSPC, "out.tab");
//   ... the second write to a path containing "out.tab" fails ...
//
// What a fault does:
// - openForWriting: nothing is opened or created;
// - write: half of the bytes are written first, as a disk that fills up
//   does, then the call fails;
// - flush: the data is not made durable and the call fails;
// - close: the file is closed all the same and the call fails;
// - rename: both files stay where they were and the call fails.
class FileFaults {
public:
    FileFaults();
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The nth operation of that kind (1: the first) on a path containing
    // pathPart (any path when empty) fails with error; with onward, every
    // later one too (a disk that stays full).
    FileFaults& Fail(FileOp op, int nth, int error, std::string pathPart = {}, bool onward = false);
    // Operations of that kind made so far on paths containing pathPart.
    int Count(FileOp op, const std::string& pathPart = {}) const;
    // Operations made to fail so far.
    int Injected() const;

    // For File: asked before each operation; 0 to go on, else the errno
    // value it fails with. Always 0 while no FileFaults object lives.
    static int Check(FileOp op, const std::string& path, const std::string& otherPath = {});

private:
    struct State;
    // The object that lives now, if any.
    static std::atomic<State*>& Installed();
    std::unique_ptr<State> state_;
};

}  // namespace platform
