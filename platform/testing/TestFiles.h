#pragma once

// Files in tests: a scratch folder of each test's own, files written and read
// byte for byte, comparisons that say where bytes differ, and write failures
// made on purpose.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testfiles {

// A new folder under the test temporary folder, named after the running test
// and made unique by mkdtemp, so that parallel runs and several folders in one
// test never meet. Removed with all it holds, also when a test took the
// access to it away.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = "orvane_";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += std::string(info->test_suite_name()) + "_" + info->name();
        }
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        // One path component holds 255 bytes at most.
        name.resize(std::min<size_t>(name.size(), 200));
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / (name + "_XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = ::mkdtemp(buffer.data());
        if (made == nullptr) {
            ADD_FAILURE() << "no scratch folder from " << pattern;
            return;
        }
        path_ = made;
    }
    ~ScratchFolder() {
        if (path_.empty()) {
            return;
        }
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes the bytes to a file of the folder; returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ScratchFolder::Write(const std::string& name, std::string_view bytes) const {
    WriteBytes(File(name), bytes);
    return File(name);
}

// Gives a file the times of another day, as a change to it would: a
// reader that kept what it learnt of the file no longer takes it for the
// same. True when the times were set.
inline bool SetOtherTimes(const std::string& path) {
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// The whole file; empty when it cannot be read.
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

// On a mismatch, names the first line that differs.
inline ::testing::AssertionResult SameBytes(const std::string& expected,
                                            const std::string& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int line = 1;; ++line) {
        const bool he = static_cast<bool>(std::getline(e, el));
        const bool ha = static_cast<bool>(std::getline(a, al));
        if (!he && !ha) {
            break;
        }
        if (el != al || he != ha) {
            return ::testing::AssertionFailure()
                   << "first difference in line " << line
                   << ":\n  expected: " << ::testing::PrintToString(he ? el : std::string("<none>"))
                   << "\n  actual:   " << ::testing::PrintToString(ha ? al : std::string("<none>"));
        }
    }
    return ::testing::AssertionFailure() << "bytes differ (line ends)";
}

// Makes every write beyond 'bytes' of a file fail (a full disk, as far as the
// program can tell) for the life of the object; reading is not affected.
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

}  // namespace testfiles
