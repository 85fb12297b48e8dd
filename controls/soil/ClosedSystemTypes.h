#pragma once

#include <array>
#include <cstdint>
#include <string>

// One entry of the soil chamber control's treatment table.
struct TreatmentSlot {
    int32_t recordsTaken = 0;
    std::string name;  // up to 25 characters
    int32_t enabled = 1;
};

using TreatmentTable = std::array<TreatmentSlot, 10>;

// A completed closed-chamber measurement, as it is shown and recorded.
struct ClosedSystemResult {
    int32_t probeType = 0;
    float sr = 0;
    float evap = 0;
    float co2 = 0;
    float dC = 0;
    float h2o = 0;
    float dW = 0;
    float elapsed = 0;
    float par = 0;
    float chamberTemp = 0;
    int32_t day = 0, month = 0, hour = 0, minute = 0, second = 0;
    float pressure = 0;
    int32_t sc = 0;
};
