#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"

// Small helpers of the record-file tests: a scratch folder, files written
// and read byte for byte, and a clock that reads a fixed local time.
namespace recordtest {

inline std::string Line(const std::string& text) {
    return text + "\r\n";
}

inline std::string Head(int major, int minor, int platform, int reserved) {
    return ";[FILEHEAD]=" + std::to_string(major) + "\t" + std::to_string(minor) + "\t" +
           std::to_string(platform) + "\t" + std::to_string(reserved);
}

class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("orvane_records_" + std::to_string(::getpid()) + "_" +
                 std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(File(name), std::ios::binary);
        out << bytes;
        return File(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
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

// A manual clock whose wall time is the given local time, whatever the
// machine's time zone.
inline void SetLocalTime(platform::ManualClock& clock, int year, int month, int day, int hour,
                         int minute) {
    clock.SetWallTime(platform::FromLocalDateTime({year, month, day, hour, minute, 0}));
}

}  // namespace recordtest
