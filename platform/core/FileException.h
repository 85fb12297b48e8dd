#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// A file operation that failed, with the cause codes of the original
// framework, because callers map them to their own status codes.
class FileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    FileException(int cause, std::string path, int osError = 0);

    // The os error of a path that names no regular file (a folder, FIFO,
    // socket or device): the program reads and writes files on disk only.
    static constexpr int kNotRegularFile = -1;
    static FileException NotRegularFile(std::string path) {
        return FileException(badPath, std::move(path), kNotRegularFile);
    }
    bool IsNotRegularFile() const { return m_lOsError == kNotRegularFile; }

    int m_cause;
    int m_lOsError;
    std::string m_strFileName;

    // The cause that matches an errno value.
    static int CauseFromErrno(int err);
};

}  // namespace platform
