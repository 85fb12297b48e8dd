/*
 * Builds the new content of a file in a temporary neighbour and puts it in place with a rename.
 * The constructor prepares the temporary file, the writer fills it through Out(), and Commit or
 * Abandon ends the work. Both set done_, which makes a later Abandon, also the destructor's, do
 * nothing.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/FileFaults.h"
#include "platform/core/Paths.h"

namespace platform {

AtomicReplacement::AtomicReplacement(const std::string& path) : path_(path) {
    if (path.empty()) {
        throw FileException(FileException::badPath, path);
    }
    // Only a file is replaced: a folder, FIFO or device of that name stays.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        throw FileException::NotRegularFile(path);
    }
    const std::string folder = PathParent(path);
    std::string tempName(".");
    tempName += PathFileName(path);
    tempName += ".tmp-XXXXXX";
    // Staying in the same folder keeps the rename within one file system, where it can replace the
    // target in a single step.
    const std::string pattern = PathJoin(folder.empty() ? "." : folder, tempName);
    if (const int err = FileFaults::Check(FileOp::openForWriting, pattern)) {
        throw FileException(FileException::CauseFromErrno(err), path, err);
    }
    // mkstemp writes the name it chose over the X's, so it needs a writable, zero-terminated
    // buffer.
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
    ::chmod(temp_.c_str(), exists ? (old.st_mode & 07777) : 0644);
    FileException error(FileException::none, temp_);
    // A constructor that throws gets no destructor call, so the temporary file has to be removed
    // here by hand.
    if (!out_.Open(temp_, File::modeWrite | File::modeCreate, &error)) {
        ::unlink(temp_.c_str());
        error.m_strFileName = path;
        throw error;
    }
    // What goes wrong is told of the file the person knows.
    out_.ReportAs(path);
}

AtomicReplacement::~AtomicReplacement() {
    Abandon();
}

void AtomicReplacement::Commit(const RenameFn& rename) {
    if (done_) {
        throw FileException(FileException::invalidFile, path_);
    }
    try {
        // A write that failed earlier leaves the content short, even when
        // its writer went on.
        if (const int err = out_.GetWriteError()) {
            throw FileException(FileException::CauseFromErrno(err), path_, err);
        }
        out_.Flush();
        out_.Close();
        rename(temp_, path_);
        // Set only after the rename, so that a failure in any earlier step still finds Abandon
        // willing to remove the temporary file.
        done_ = true;
    } catch (FileException& e) {
        Abandon();
        e.m_strFileName = path_;
        throw;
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
    try {
        write(replacement.Out());
    } catch (FileException& e) {
        replacement.Abandon();
        // The callback may also fail on some other file, such as one it reads from; that error
        // keeps its own name.
        if (e.m_strFileName == replacement.TemporaryPath()) {
            e.m_strFileName = path;
        }
        throw;
    }
    replacement.Commit(rename);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    ReplaceFileAtomically(path, [&](File& f) { f.Write(bytes.data(), bytes.size()); });
}

}  // namespace platform
