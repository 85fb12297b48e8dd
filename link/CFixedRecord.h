#pragma once

#include <optional>
#include <string>
#include <string_view>

// The fixed-column record of the analyser's M, X (77 characters) and P
// (64 characters) lines, cut into one comma-separated text of its values.
class CFixedRecord {
public:
    static constexpr size_t kFullLength = 77;
    static constexpr size_t kDumpLength = 64;
    static constexpr int kFullCount = 25;
    static constexpr int kDumpCount = 20;

    // Number of values the letter's record carries; 0 for another letter.
    static int ValueCount(char letter);
    // The joined text ("dd,mm,...,v24"), or nothing for another letter or a
    // body of the wrong length. Sign digits become "-" (for "1") or "+".
    static std::optional<std::string> Join(char letter, std::string_view body);
};
