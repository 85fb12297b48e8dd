#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/Paths.h"

namespace platform {

void ReplaceFileAtomically(const std::string& path, const std::function<void(File&)>& write) {
    ReplaceFileAtomically(path, write, File::Rename);
}

void ReplaceFileAtomically(
    const std::string& path, const std::function<void(File&)>& write,
    const std::function<void(const std::string& from, const std::string& to)>& rename) {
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
    const std::string temp(name.data());
    // Keep the permissions of the file being replaced.
    struct stat st {};
    ::chmod(temp.c_str(), ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    try {
        File out(temp, File::modeWrite | File::modeCreate);
        write(out);
        out.Flush();
        out.Close();
        rename(temp, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    ReplaceFileAtomically(path, [&](File& f) { f.Write(bytes.data(), bytes.size()); });
}

}  // namespace platform
