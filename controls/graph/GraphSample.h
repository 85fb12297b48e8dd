#pragma once

#include <array>
#include <cstdint>

// One analyser line as the graph keeps it: the values by graph variable type
// (0 to 14), the instrument mode, and the record and block-end marks.
struct GraphSample {
    static constexpr int kValueCount = 15;
    static constexpr int32_t kNone = -1;

    std::array<float, kValueCount> Value{};
    int32_t Mode = 40;
    int32_t Marker = kNone;    // the RecordTaken type
    int32_t BlockEnd = kNone;  // bits 32, 64, 128

    // A slot that is about to be filled.
    static GraphSample Opened(int32_t mode) {
        GraphSample s;
        s.Mode = mode;
        return s;
    }
};
