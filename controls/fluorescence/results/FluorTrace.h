#pragma once

#include <cstdint>
#include <vector>

// One trace of a measurement. A trace exists once room was allocated for it
// (capacity above 0); a missing trace has capacity 0 and no samples.
struct FluorTrace {
    int capacity = 0;
    std::vector<int16_t> samples;  // size() is the sample count

    bool Exists() const { return capacity > 0; }
    int Count() const { return static_cast<int>(samples.size()); }
    void Free() {
        capacity = 0;
        samples.clear();
        samples.shrink_to_fit();
    }
};
