#pragma once

#include <string_view>

// The body of one P line of the analyser's data dump (trailing spaces
// removed): the announced count, the end marker or a stored record.
class CDumpLine {
public:
    enum Kind { kEmpty, kCount, kEnd, kRecord, kMalformed };

    static Kind Classify(std::string_view body);
    // The number after the leading comma, truncated; -1 when it is no number
    // or does not fit.
    static int Count(std::string_view body);
};
