#pragma once

#include <array>
#include <string_view>

// The body of one T line: a step of the LED or module tuning (8 values) or
// the LED tuning's result (4 values), comma-separated, optionally after a
// leading comma.
class CTuningLine {
public:
    static constexpr int kStepValues = 8;
    static constexpr int kResultValues = 4;

    // Step fields.
    static constexpr int kType = 0;
    static constexpr int kStepAd = 1;
    static constexpr int kStepPar = 2;
    static constexpr int kBattery = 3;
    static constexpr int kLeftBattery = 4;
    static constexpr int kRightBattery = 5;
    static constexpr int kTemperature = 6;
    static constexpr int kStepsRemaining = 7;
    // Result fields.
    static constexpr int kResultAd = 0;
    static constexpr int kParLedA = 1;
    static constexpr int kLedB = 2;
    static constexpr int kLedC = 3;

    using Values = std::array<double, kStepValues>;

    // Reads up to 8 values; the number read, 0 for an empty body, -1 when a
    // field is not a number.
    static int Parse(std::string_view body, Values& values);
    // Truncation toward zero that stays defined for any value read.
    static int Truncate(double value);
};
