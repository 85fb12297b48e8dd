#pragma once

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FileFaults.h"

// The table the writers' fault tests share: each kind of file operation a
// writer makes is failed once at its first, a middle and its last call, with
// a full disk, a failing disk and a refused access.
namespace faulttable {

struct Step {
    const char* name;
    platform::FileOp op;
    // 1 the first, 0 the middle, -1 the last of the writer's operations.
    int which;
};

inline constexpr Step kSteps[] = {
    {"open", platform::FileOp::openForWriting, 1}, {"first write", platform::FileOp::write, 1},
    {"middle write", platform::FileOp::write, 0},  {"last write", platform::FileOp::write, -1},
    {"flush", platform::FileOp::flush, -1},        {"close", platform::FileOp::close, -1},
    {"rename", platform::FileOp::rename, -1},
};

struct Error {
    int number;
    // What the person is told of it, in any case (lower case).
    const char* words;
};

inline constexpr Error kErrors[] = {
    {ENOSPC, "disk is full"},
    {EIO, "hardware error"},
    {EACCES, "access"},
};

// How many operations of each kind a run that went well made on file.
inline std::map<platform::FileOp, int> Counts(const platform::FileFaults& faults,
                                              const std::string& file) {
    std::map<platform::FileOp, int> counts;
    for (const Step& step : kSteps) {
        counts[step.op] = faults.Count(step.op, file);
    }
    return counts;
}

struct Point {
    const Step* step;
    int nth;
    int count;
    std::string Trace(int error) const {
        return std::string(step->name) + " (" + std::to_string(nth) + " of " +
               std::to_string(count) + "), errno " + std::to_string(error);
    }
};

// Each operation to fail once, given the counts of a run that went well;
// a step that names the same call as another (a single write) is left out.
inline std::vector<Point> Points(const std::map<platform::FileOp, int>& counts) {
    std::vector<Point> points;
    std::set<std::pair<platform::FileOp, int>> done;
    for (const Step& step : kSteps) {
        const auto found = counts.find(step.op);
        const int count = found == counts.end() ? 0 : found->second;
        if (count == 0) {
            continue;
        }
        const int nth = step.which == 1 ? 1 : step.which == 0 ? (count + 1) / 2 : count;
        if (done.insert({step.op, nth}).second) {
            points.push_back({&step, nth, count});
        }
    }
    return points;
}

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names in a folder, to see that a failed write left nothing beside it.
inline std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace faulttable
