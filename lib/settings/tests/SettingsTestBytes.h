#pragma once

// Byte builder, scratch folder and write-failure injection for the tests of
// the frame, user, settings and probe/chamber files.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace s1test {

inline std::string le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) {
        b[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    return b;
}
inline std::string le16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
inline std::string f32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return le32(static_cast<int32_t>(u));
}
// UTF-16 code units as a field of 'chars' units, zero-filled.
inline std::string units16(std::u16string_view text, size_t chars) {
    std::string b(2 * chars, '\0');
    for (size_t k = 0; k < text.size() && k < chars; ++k) {
        b[2 * k] = static_cast<char>(text[k] & 0xFF);
        b[2 * k + 1] = static_cast<char>(text[k] >> 8);
    }
    return b;
}
// ASCII text as a UTF-16LE field.
inline std::string utf16(std::string_view text, size_t chars) {
    return units16(std::u16string(text.begin(), text.end()), chars);
}
inline std::string zeros(size_t n) {
    return std::string(n, '\0');
}
inline std::string header(int32_t major, int32_t minor, int32_t platform = 1,
                          int32_t reserved = 0) {
    return le32(major) + le32(minor) + le32(platform) + le32(reserved);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Index of the first byte where two byte strings differ, or -1.
inline long FirstDifference(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/s1-settings-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes every write beyond 'bytes' of a file fail (disk full, as far as the
// program can tell) for the life of the object, whoever runs the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace s1test
