#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/File.h"

namespace platform {

// The new content of a file that may hold a person's data, written in steps
// (between which the program may go on with other work) and never left half
// written: the constructor makes a temporary file beside path (throws
// FileException); Commit flushes it and renames it over path. Until then path
// is untouched; a replacement that is not committed, or whose Commit fails,
// removes its temporary file.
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
    // Throws FileException; path keeps its old content then.
    void Commit(const RenameFn& rename = File::Rename);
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
// and the FileException is passed on.
void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write);
// The same with the last step given.
void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write,
                           const AtomicReplacement::RenameFn& rename);
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
