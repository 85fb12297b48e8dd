#pragma once

#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/testing/TestFiles.h"

// Small helpers of the record-file tests: lines and heads of the files, and a
// clock that reads a fixed local time; the file helpers are the shared ones.
namespace recordtest {

inline std::string Line(const std::string& text) {
    return text + "\r\n";
}

inline std::string Head(int major, int minor, int platform, int reserved) {
    return ";[FILEHEAD]=" + std::to_string(major) + "\t" + std::to_string(minor) + "\t" +
           std::to_string(platform) + "\t" + std::to_string(reserved);
}

using testfiles::ReadBytes;
using testfiles::SameBytes;
using testfiles::ScratchFolder;

// A manual clock whose wall time is the given local time, whatever the
// machine's time zone.
inline void SetLocalTime(platform::ManualClock& clock, int year, int month, int day, int hour,
                         int minute) {
    clock.SetWallTime(platform::FromLocalDateTime({year, month, day, hour, minute, 0}));
}

}  // namespace recordtest
