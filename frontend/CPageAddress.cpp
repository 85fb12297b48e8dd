/*
 * Keeps the port and token of a web page's address in one small text file. Load takes what it can
 * from that file and falls back to the default port and a new token, with a note when the file
 * exists but is refused. Keep writes the current token_, so Load has to run first; changed_, once
 * set by Load, stays set until a Keep succeeds. OtherPorts suggests random port numbers and
 * touches no member.
 */
#include "frontend/CPageAddress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "frontend/CWebServer.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Paths.h"

namespace {

constexpr size_t kMaxFileSize = 4096;

// The file's text when it is a regular file of this account that nobody
// else may read; nothing otherwise (why in `doubt`, unless it is missing).
bool ReadPrivate(const std::string& path, std::string& text, std::string& doubt) {
    // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO without a writer
    // from hanging the open. The checks below use fstat on this descriptor, so they judge the very
    // file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            doubt = "cannot be read";
        }
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        doubt = "is not a regular file";
    } else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        // One permission bit for group or others is enough to refuse the file: 0640 & 077 is 040,
        // while 0600 & 077 is 0.
        doubt = "could be read by others";
        ok = false;
    } else {
        char buffer[kMaxFileSize];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ok = n >= 0;
        if (ok) {
            text.assign(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

CPageAddress::CPageAddress(std::string folder) : path_(platform::PathJoin(folder, kFileName)) {}

bool CPageAddress::IsToken(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void CPageAddress::Load(bool newToken, std::vector<std::string>& notes) {
    std::string text;
    std::string doubt;
    port_ = kDefaultPort;
    token_.clear();
    if (ReadPrivate(path_, text, doubt)) {
        std::istringstream lines(text);
        std::string key;
        std::string value;
        while (lines >> key >> value) {
            if (key == "port") {
                // atoi gives 0 for text that does not start with a number, so the default port
                // stays.
                const int port = std::atoi(value.c_str());
                if (port > 0 && port <= 65535) {
                    port_ = port;
                }
            } else if (key == "token" && IsToken(value)) {
                token_ = value;
            }
        }
    } else if (!doubt.empty()) {
        notes.push_back(path_ + " " + doubt + ": the page gets a new token (open the new address)");
    }
    changed_ = token_.empty() || newToken;
    if (changed_) {
        token_ = CWebServer::NewToken();
    }
}

bool CPageAddress::Keep(int port, std::string* error) {
    const std::string text = "port " + std::to_string(port) + "\ntoken " + token_ + "\n";
    try {
        platform::AtomicReplacement file(path_);
        // Only its owner may read the token, before it is written.
        if (::chmod(file.TemporaryPath().c_str(), 0600) != 0) {
            throw platform::FileException(platform::FileException::accessDenied, path_, errno);
        }
        file.Out().Write(text);
        file.Commit();
    } catch (const platform::FileException&) {
        if (error) {
            *error = "cannot keep the page's address in " + path_;
        }
        return false;
    }
    // Reached only after the commit, so a failed write leaves port_ and changed_ as they were.
    port_ = port;
    changed_ = false;
    return true;
}

std::vector<int> CPageAddress::OtherPorts(int count) {
    int first = 32768;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    range >> first;
    // The picks stay below the system's range for outgoing ports: a start of 32768 gives 10000 to
    // 32767. The lower clamp keeps the distribution valid, as a start of 1024 becomes 10001 and
    // leaves just 10000. The same port may be picked twice.
    first = std::clamp(first, 10001, 65536);
    std::random_device random;
    std::uniform_int_distribution<int> pick(10000, first - 1);
    std::vector<int> ports;
    for (int i = 0; i < count; ++i) {
        ports.push_back(pick(random));
    }
    return ports;
}
