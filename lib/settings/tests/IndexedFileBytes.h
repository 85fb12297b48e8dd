#pragma once

// Byte builder and scratch folder for the tests of the indexed settings files.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/File.h"

namespace s2test {

inline std::string le32(int32_t v) {
    std::string b(4, '\0');
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        b[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    return b;
}
inline std::string le16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
inline std::string f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return le32(static_cast<int32_t>(u));
}
// ASCII text as a UTF-16LE field of 'chars' code units, zero-filled.
inline std::string utf16(std::string_view text, size_t chars) {
    std::string b(2 * chars, '\0');
    for (size_t k = 0; k < text.size() && k < chars; ++k)
        b[2 * k] = text[k];
    return b;
}
inline std::string zeros(size_t n) {
    return std::string(n, '\0');
}
inline std::string header(int32_t major, int32_t minor) {
    return le32(major) + le32(minor) + le32(1) + le32(0);
}
inline std::string indexBlock(int32_t index, int32_t id) {
    return le32(index) + le32(id);
}

// A record of 'size' bytes: index, id, then a name field at nameOffset.
inline std::string record(size_t size, int32_t index, int32_t id, size_t nameOffset,
                          std::string_view name, size_t nameChars) {
    std::string r = le32(index) + le32(id);
    r += zeros(nameOffset - r.size());
    r += utf16(name, nameChars);
    r += zeros(size - r.size());
    return r;
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/s2-settings-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    platform::File f(path, platform::File::modeWrite | platform::File::modeCreate);
    f.Write(bytes.data(), bytes.size());
    f.Close();
}
inline std::string ReadBytes(const std::string& path) {
    return platform::File::ReadAll(path);
}

// Makes every write beyond 'bytes' bytes of a file fail (as a full disk
// would), for the life of the object; reading is not affected.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace s2test
