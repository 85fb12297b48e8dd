/*
 * Wraps a POSIX descriptor for regular files, with errors thrown as FileException. Open decides
 * the access mode, and the flags it stores are what the later reads, writes and flushes are
 * checked against. FileFaults::Check is asked ahead of several operations, and a non-zero answer
 * is treated as that operation's errno. Close reports errors, while the destructor and move
 * assignment drop the descriptor silently through Abort, so a writer that needs to know its data
 * arrived has to call Flush and Close itself.
 */
#include "platform/core/File.h"

#include "platform/core/FileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

File::File(const std::string& path, unsigned flags) {
    FileException error(FileException::none, path);
    if (!Open(path, flags, &error)) {
        throw error;
    }
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      flags_(other.flags_),
      path_(std::move(other.path_)),
      reportPath_(std::move(other.reportPath_)),
      writeError_(other.writeError_) {
    // Leaves the source closed, so its destructor does not close the descriptor now owned here.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Abort();
        fd_ = other.fd_;
        flags_ = other.flags_;
        path_ = std::move(other.path_);
        reportPath_ = std::move(other.reportPath_);
        writeError_ = other.writeError_;
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    Abort();
}

// Closes any file already held, even if the new one then fails to open. Failures return false and
// fill error when it is not null; the members take the new values only once all steps have
// succeeded.
bool File::Open(const std::string& path, unsigned flags, FileException* error) {
    Abort();
    const auto fail = [error](FileException e) {
        if (error != nullptr) {
            *error = std::move(e);
        }
        return false;
    };
    // Keeps the descriptor out of programs started by exec, and keeps a terminal opened by path
    // from becoming the controlling one.
    int oflags = O_CLOEXEC | O_NOCTTY;
    const bool writing = (flags & (modeWrite | modeReadWrite)) != 0;
    if (flags & modeReadWrite) {
        oflags |= O_RDWR;
    } else if (flags & modeWrite) {
        oflags |= O_WRONLY;
    } else {
        oflags |= O_RDONLY;
    }
    // Exclusive creation comes first and needs no truncation: O_EXCL makes open fail when the name
    // exists.
    if (flags & modeCreateNew) {
        oflags |= O_CREAT | O_EXCL;
    } else if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate)) {
            oflags |= O_TRUNC;
        }
    }
    if (path.empty()) {
        return fail(FileException(FileException::badPath, path));
    }
    if (writing) {
        if (const int err = FileFaults::Check(FileOp::openForWriting, path)) {
            return fail(FileException(FileException::CauseFromErrno(err), path, err));
        }
    }
    // A path that names no regular file is refused before anything can be
    // written to it: the truncation waits until the file was looked at.
    const int truncate = writing ? oflags & O_TRUNC : 0;
    // Never blocks in open: a FIFO without a writer would wait for ever.
    const int fd = ::open(path.c_str(), (oflags & ~truncate) | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        // What open reports for a directory opened for writing, a FIFO without a reader, or a
        // socket; the caller gets the same error as from the type check below.
        if (err == EISDIR || err == ENXIO || err == ENODEV || err == EOPNOTSUPP) {
            return fail(FileException::NotRegularFile(path));
        }
        return fail(FileException(FileException::CauseFromErrno(err), path, err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(FileException(FileException::CauseFromErrno(err), path, err));
    }
    // A directory opens without error for reading, so it is caught here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileException::NotRegularFile(path));
    }
    // Carries out the truncation held back from open. For a file opened read-only truncate is 0,
    // so its contents stay.
    if (truncate != 0 && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(FileException(FileException::CauseFromErrno(err), path, err));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    flags_ = flags;
    path_ = path;
    reportPath_.clear();
    writeError_ = 0;
    return true;
}

void File::Close() {
    if (fd_ < 0) {
        return;
    }
    const int fd = fd_;
    // Cleared before anything can throw: the object counts as closed even when Close fails, and
    // the destructor cannot close a number that may have been reused.
    fd_ = -1;
    const bool writing = (flags_ & (modeWrite | modeReadWrite)) != 0;
    // Asked before the real close but thrown after it, so a reported fault does not leak the
    // descriptor.
    const int fault = writing ? FileFaults::Check(FileOp::close, path_) : 0;
    if (::close(fd) != 0) {
        ThrowWriteError(errno);
    }
    if (fault != 0) {
        ThrowWriteError(fault);
    }
}

void File::Abort() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void File::ThrowErrno(int err) const {
    throw FileException(FileException::CauseFromErrno(err), ReportedPath(), err);
}

// Keeps the first write error in writeError_; later ones are thrown but do not replace it. Open
// resets it.
void File::ThrowWriteError(int err) {
    if (writeError_ == 0) {
        writeError_ = err;
    }
    ThrowErrno(err);
}

size_t File::Read(void* buffer, size_t count) {
    return ReadUntil(buffer, count,
                     [this](char* at, size_t wanted, size_t) { return ::read(fd_, at, wanted); });
}

// Uses pread, so the file position that Read and Write share does not move. The bytes already done
// are added to the offset when a short read is continued.
size_t File::ReadAt(void* buffer, size_t count, int64_t offset) const {
    return ReadUntil(buffer, count, [this, offset](char* at, size_t wanted, size_t done) {
        return ::pread(fd_, at, wanted, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    });
}

// Repeats readOnce until count bytes are in or the end of the file is reached, so a result below
// count means the end. ReadAll relies on this.
template <typename ReadOnce>
size_t File::ReadUntil(void* buffer, size_t count, ReadOnce readOnce) const {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    // True only for write-only files; modeReadWrite adds its own bit and passes.
    if ((flags_ & (modeWrite | modeReadWrite)) == modeWrite) {
        throw FileException(FileException::accessDenied, path_, EBADF);
    }
    size_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = readOnce(p + done, count - done, done);
        if (n < 0) {
            // A signal interrupted the call before it transferred anything, so it is simply
            // repeated.
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

void File::Write(const void* buffer, size_t count) {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    if ((flags_ & (modeWrite | modeReadWrite)) == 0) {
        throw FileException(FileException::accessDenied, path_, EBADF);
    }
    // With a fault and a count of 10, 5 bytes are really written before the error is thrown, so
    // callers meet a partly written file.
    const int fault = FileFaults::Check(FileOp::write, path_);
    // A disk that fills up takes part of a write before it fails.
    const size_t wanted = fault != 0 ? count / 2 : count;
    size_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < wanted) {
        const ssize_t n = ::write(fd_, p + done, wanted - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowWriteError(errno);
        }
        // No progress without an error would repeat for ever, so it is taken as a full disk.
        if (n == 0) {
            ThrowWriteError(ENOSPC);
        }
        done += static_cast<size_t>(n);
    }
    if (fault != 0) {
        ThrowWriteError(fault);
    }
}

// Returns the new position from the start of the file. A position past the end is allowed; a later
// write there leaves a gap that reads as zeros.
int64_t File::Seek(int64_t offset, SeekPosition from) {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        throw FileException(FileException::badSeek, path_, errno);
    }
    return pos;
}

int64_t File::GetPosition() const {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) {
        throw FileException(FileException::badSeek, path_, errno);
    }
    return pos;
}

namespace {

// Joins seconds and nanoseconds into one number, so two changes within the same second can differ:
// 1 s and 5 ns become 1000000005.
File::Identity IdentityOf(const struct stat& st) {
    constexpr int64_t kNano = 1000000000;
    File::Identity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.node = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * kNano + st.st_mtim.tv_nsec;
    id.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * kNano + st.st_ctim.tv_nsec;
    return id;
}

}  // namespace

// Does not throw: a closed file or a failed fstat gives a default Identity.
File::Identity File::GetIdentity() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return {};
    }
    return IdentityOf(st);
}

// Looks at what the path names now, following symbolic links. After another file was renamed over
// the path, its node differs from that of a File still open on the old one.
File::Identity File::GetIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return IdentityOf(st);
}

int64_t File::GetLength() const {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        ThrowErrno(errno);
    }
    return st.st_size;
}

// Cuts the file or extends it with zeros. The file position stays where it was, even if that is
// now past the end.
void File::SetLength(int64_t length) {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        ThrowErrno(errno);
    }
}

// Does nothing for a read-only file; otherwise returns once the system reports the data as stored,
// or throws.
void File::Flush() {
    if (fd_ < 0) {
        throw FileException(FileException::invalidFile, path_);
    }
    if ((flags_ & (modeWrite | modeReadWrite)) == 0) {
        return;
    }
    if (const int err = SyncData(fd_, path_)) {
        ThrowWriteError(err);
    }
}

// Returns 0 or an errno value instead of throwing, and takes a bare descriptor, so it also serves
// callers without a File.
int File::SyncData(int fd, const std::string& path) noexcept {
    if (const int fault = FileFaults::Check(FileOp::flush, path)) {
        return fault;
    }
    // A file system that cannot sync has nothing to wait for.
    return ::fdatasync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Only starts the write-out and ignores its result, so it does not replace Flush. A length of 0 is
// kept out because sync_file_range would take it as everything up to the end of the file.
void File::StartWriteback(int64_t offset, int64_t length) noexcept {
    if (fd_ >= 0 && length > 0) {
        ::sync_file_range(fd_, static_cast<off_t>(offset), static_cast<off_t>(length),
                          SYNC_FILE_RANGE_WRITE);
    }
}

// Copies from the source's position to this file's and moves both. It may copy less than count, so
// callers repeat it with the remainder until they have enough or get 0. The fallback takes at most
// 1 MiB per call: a count of 3 MiB needs at least three.
size_t File::CopyFrom(File& source, size_t count) {
    if (fd_ < 0 || source.fd_ < 0) {
        throw FileException(FileException::invalidFile, fd_ < 0 ? path_ : source.path_);
    }
    if ((flags_ & (modeWrite | modeReadWrite)) == 0) {
        throw FileException(FileException::accessDenied, path_, EBADF);
    }
    if (const int fault = FileFaults::Check(FileOp::write, path_)) {
        ThrowWriteError(fault);
    }
    for (;;) {
        const ssize_t n = ::copy_file_range(source.fd_, nullptr, fd_, nullptr, count, 0);
        if (n >= 0) {
            return static_cast<size_t>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        // These four say that the kernel cannot copy between this pair of files, which the buffer
        // below can still do; other errors are real failures.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            ThrowWriteError(errno);
        }
        break;
    }
    // Files the system cannot copy between: through a buffer.
    std::string buffer(std::min<size_t>(count, 1 << 20), '\0');
    const size_t got = source.Read(buffer.data(), buffer.size());
    Write(buffer.data(), got);
    return got;
}

void File::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        throw FileException(FileException::CauseFromErrno(err), path, err);
    }
}

// Replaces an existing file at the destination in one step. Errors name the destination, not the
// source.
void File::Rename(const std::string& from, const std::string& to) {
    int err = FileFaults::Check(FileOp::rename, from, to);
    if (err == 0 && ::rename(from.c_str(), to.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        throw FileException(FileException::CauseFromErrno(err), to, err);
    }
}

// Fails with EEXIST when the destination exists. In the link fallback both names exist for a
// moment, and a failed unlink is not reported, so the old name can remain.
void File::RenameNoReplace(const std::string& from, const std::string& to) {
    int err = FileFaults::Check(FileOp::rename, from, to);
    if (err == 0 &&
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // A file system that cannot rename so: a second name that cannot
            // be made over another, then the first one goes.
            err = ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            if (err == 0) {
                ::unlink(from.c_str());
            }
        }
    }
    if (err != 0) {
        throw FileException(FileException::CauseFromErrno(err), to, err);
    }
}

// Follows symbolic links. Directories, and paths that stat cannot reach, count as not existing.
bool File::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string File::ReadAll(const std::string& path) {
    File f(path, modeRead);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t n = f.Read(buffer, sizeof buffer);
        bytes.append(buffer, n);
        // A short block marks the end. A file of exactly 65536 bytes takes a second read that
        // returns 0. The reported size is not used, so files that grow or report a size of 0 are
        // read too.
        if (n < sizeof buffer) {
            break;
        }
    }
    return bytes;
}

}  // namespace platform
