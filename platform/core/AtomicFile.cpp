#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/Paths.h"

namespace platform {

AtomicReplacement::AtomicReplacement(const std::string& path) : path_(path) {
    const std::string folder = PathParent(path);
    std::string tempName(".");
    tempName += PathFileName(path);
    tempName += ".tmp-XXXXXX";
    const std::string pattern = PathJoin(folder.empty() ? "." : folder, tempName);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int err = errno;
        throw FileException(FileException::CauseFromErrno(err), path, err);
    }
    ::close(fd);
    temp_ = name.data();
    // Keep the permissions of the file being replaced.
    struct stat st {};
    ::chmod(temp_.c_str(), ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    FileException error(FileException::none, temp_);
    if (!out_.Open(temp_, File::modeWrite | File::modeCreate, &error)) {
        ::unlink(temp_.c_str());
        throw error;
    }
}

AtomicReplacement::~AtomicReplacement() {
    Abandon();
}

void AtomicReplacement::Commit(const RenameFn& rename) {
    try {
        out_.Flush();
        out_.Close();
        rename(temp_, path_);
        done_ = true;
    } catch (...) {
        Abandon();
        throw;
    }
}

void AtomicReplacement::Abandon() noexcept {
    if (done_) {
        return;
    }
    done_ = true;
    out_.Abort();
    ::unlink(temp_.c_str());
}

void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write) {
    ReplaceFileAtomically(path, write, File::Rename);
}

void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write,
                           const AtomicReplacement::RenameFn& rename) {
    AtomicReplacement replacement(path);
    write(replacement.Out());
    replacement.Commit(rename);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    ReplaceFileAtomically(path, [&](File& f) { f.Write(bytes.data(), bytes.size()); });
}

}  // namespace platform
