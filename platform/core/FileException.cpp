/*
 * Builds the exception's message and sorts errno values into the framework's cause codes. The
 * constructor stores the cause as given and does not derive it from osError, so a caller holding
 * an errno value maps it through CauseFromErrno first.
 */
#include "platform/core/FileException.h"

#include <cerrno>

namespace platform {

namespace {
std::string Describe(int cause, const std::string& path) {
    return "file error " + std::to_string(cause) + (path.empty() ? "" : " on " + path);
}
}  // namespace

// The base class is initialised first, so Describe still reads path whole before it is moved into
// m_strFileName.
FileException::FileException(int cause, std::string path, int osError)
    : std::runtime_error(Describe(cause, path)),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(path)) {}

int FileException::CauseFromErrno(int err) {
    switch (err) {
        case 0:
            return none;
        case ENOENT:
            return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return badPath;
        case EMFILE:
        case ENFILE:
            return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        // A name already taken shares its cause with a refused access.
        case EEXIST:
            return accessDenied;
        case EBADF:
            return invalidFile;
        case EBUSY:
            return sharingViolation;
        case ESPIPE:
        case EOVERFLOW:
            return badSeek;
        case EIO:
            return hardIO;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return diskFull;
        default:
            return genericException;
    }
}

}  // namespace platform
