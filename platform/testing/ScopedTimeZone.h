#pragma once

// A test's local time in a zone of its choosing (a POSIX TZ string), the
// machine's own restored afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testfiles {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* current = std::getenv("TZ")) {
            saved_ = current;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

// Leaves summer time on 27 October 2024 at 03:00 (back to 02:00).
inline constexpr const char* kCentralEuropeanTime = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace testfiles
