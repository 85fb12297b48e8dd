#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/File.h"

namespace platform {

// The new content of a file that may hold a person's data, written in steps
// (between which the program may go on with other work) and never left half
// written: the constructor makes a temporary file beside path, in the same
// folder (throws FileException; a path that names a folder, FIFO or device
// is refused). Commit flushes it, closes it and renames it over path, and
// only when every write, the flush and the close succeeded; a write to Out()
// that failed makes Commit fail even when its writer went on. Until then
// path is untouched; a replacement that is not committed, or whose Commit
// fails, removes its temporary file, and path keeps its old bytes. Errors
// (also those of Out()) name path, not the temporary file.
class AtomicReplacement {
public:
    // Moves the finished temporary file over the old one (a test makes it fail).
    using RenameFn = std::function<void(const std::string& from, const std::string& to)>;

    explicit AtomicReplacement(const std::string& path);
    ~AtomicReplacement();
    AtomicReplacement(const AtomicReplacement&) = delete;
    AtomicReplacement& operator=(const AtomicReplacement&) = delete;

    File& Out() { return out_; }
    const std::string& TemporaryPath() const { return temp_; }
    // Throws FileException (naming path); path keeps its old content then.
    void Commit(const RenameFn& rename = File::Rename);
    const std::string& GetPath() const { return path_; }
    // Drops the new content.
    void Abandon() noexcept;

private:
    std::string path_;
    std::string temp_;
    File out_;
    bool done_ = false;
};

// The same in one step: write fills the new content. When writing fails
// (write throws), the temporary file is removed, the old file is untouched,
// and the FileException (naming path) is passed on.
void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write);
// The same with the last step given.
void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write,
                           const AtomicReplacement::RenameFn& rename);
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
