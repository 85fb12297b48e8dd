#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/FileException.h"

namespace platform {

// A binary file with the original framework's open modes. Unbuffered: every
// Write reaches the operating system at once. Closed in the destructor.
// Only a regular file is opened: a folder, FIFO, socket or device is refused
// (FileException::NotRegularFile) without waiting and without a byte
// written. Writing, flushing, closing and renaming go through the
// FileFaults seam, so that tests can make any of them fail.
class File {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // Creates the file and fails when it exists: nothing is written over.
        modeCreateNew = 0x10000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    File() = default;
    // Throws FileException when the file cannot be opened.
    File(const std::string& path, unsigned flags);
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // Returns false and fills error (when given) instead of throwing.
    bool Open(const std::string& path, unsigned flags, FileException* error = nullptr);
    // Throws when the close reports an error (a late write failure).
    void Close();
    // Closes without reporting anything.
    void Abort() noexcept;
    bool IsOpen() const { return fd_ >= 0; }
    // For the system calls File does not wrap (FileView's mapping).
    int Descriptor() const { return fd_; }
    const std::string& GetFilePath() const { return path_; }
    // Errors name this path instead of the file's own: a temporary file
    // stands for the file it is going to replace.
    void ReportAs(const std::string& path) { reportPath_ = path; }
    // The errno value of the first write, flush or close of this file that
    // failed since it was opened; 0 when none did. A writer that went on
    // after a failure still knows that the content is not whole.
    int GetWriteError() const { return writeError_; }

    // Bytes read; fewer than asked (or 0) at the end of the file.
    size_t Read(void* buffer, size_t count);
    // The same from offset on, leaving the position as it is: another
    // thread may read so while this one reads or seeks.
    size_t ReadAt(void* buffer, size_t count, int64_t offset) const;
    void Write(const void* buffer, size_t count);
    void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
    int64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    int64_t SeekToEnd() { return Seek(0, end); }
    int64_t GetPosition() const;
    int64_t GetLength() const;
    void SetLength(int64_t length);

    // What tells one state of a file from another: the file itself (device
    // and node), its size and its times of last write and last change.
    struct Identity {
        uint64_t device = 0;
        uint64_t node = 0;
        int64_t size = -1;
        int64_t modified = 0;
        int64_t changed = 0;
        bool operator==(const Identity&) const = default;
    };
    // Of the open file; size -1 when it is not open or cannot be asked.
    Identity GetIdentity() const;
    static Identity GetIdentity(const std::string& path);
    // Makes what was written durable.
    void Flush();
    // The same through a descriptor of the file at path (a flush of path
    // for the fault seam): the errno value of a failure, 0 when none.
    static int SyncData(int fd, const std::string& path) noexcept;
    // Has the system start sending the bytes [offset, offset + length) to
    // the disk without waiting for them: a Flush later waits only for what
    // has not gone yet. A hint: a failure is told by the Flush.
    void StartWriteback(int64_t offset, int64_t length) noexcept;
    // Copies up to count bytes from source's position to this file's, inside
    // the system where it can; the bytes copied, 0 at the end of source.
    size_t CopyFrom(File& source, size_t count);

    static void Remove(const std::string& path);
    static void Rename(const std::string& from, const std::string& to);
    // The same, but never over anything there: a name that is taken fails
    // (EEXIST) and both stay as they are.
    static void RenameNoReplace(const std::string& from, const std::string& to);
    static bool Exists(const std::string& path);
    // Whole file as bytes; throws FileException.
    static std::string ReadAll(const std::string& path);

private:
    [[noreturn]] void ThrowErrno(int err) const;
    // The same for a failed write, flush or close: noted first.
    [[noreturn]] void ThrowWriteError(int err);
    const std::string& ReportedPath() const { return reportPath_.empty() ? path_ : reportPath_; }
    // Reads up to count bytes with readOnce (at, wanted, done so far) until
    // the file ends; an interrupted call is made again.
    template <typename ReadOnce>
    size_t ReadUntil(void* buffer, size_t count, ReadOnce readOnce) const;

    int fd_ = -1;
    unsigned flags_ = 0;
    std::string path_;
    std::string reportPath_;
    int writeError_ = 0;
};

}  // namespace platform
