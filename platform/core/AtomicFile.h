#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/File.h"

namespace platform {

// Replaces a file that may hold a person's data without ever leaving it half
// written: the new content goes to a temporary file in the same folder, is
// flushed, and is renamed over the old one. When writing fails (write throws),
// the temporary file is removed, the old file is untouched, and the
// FileException is passed on.
void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write);
// The same with the last step given: rename(from, to) moves the finished
// temporary file over the old one (a test makes it fail).
void ReplaceFileAtomically(
    const std::string& path, const std::function<void(File&)>& write,
    const std::function<void(const std::string& from, const std::string& to)>& rename);
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
