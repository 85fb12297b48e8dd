#pragma once

#include <cstdint>

// The ranges of a stored differential balance's six points, as the
// parameters set keeps them, and the set points they give.
struct SdbRanges {
    static constexpr int kPoints = 6;

    int32_t co2Max = 2000;  // ppm
    int32_t co2Min = 0;
    float h2oMax = 100.0f;  // % of ambient
    float h2oMin = 0.0f;

    // Set points of point i (0 to 5): evenly spread over each range, the CO2
    // in whole steps of a fifth of its range.
    int32_t CO2SetPoint(int i) const { return co2Min + i * ((co2Max - co2Min) / 5); }
    float H2OSetPoint(int i) const {
        return h2oMin + (h2oMax - h2oMin) * 0.2f * static_cast<float>(i);
    }

    bool operator==(const SdbRanges&) const = default;
};
