#pragma once

#include <cstdint>

#include "platform/core/Dates.h"

// Calculation types of the fluorescence module.
inline constexpr int16_t kFluorTypeFo = 0;
inline constexpr int16_t kFluorTypeFs = 1;
inline constexpr int16_t kFluorTypeFvFm = 2;
inline constexpr int16_t kFluorTypePsii = 3;
inline constexpr int16_t kFluorTypeFoPrime = 4;
inline constexpr int16_t kFluorTypePaired = 5;
inline constexpr int16_t kFluorTypeLaPsii = 30;
inline constexpr int16_t kFluorTypeLaFoPrime = 40;
inline constexpr int16_t kFluorTypeTuning = 50;
inline constexpr int16_t kFluorTypeNone = 100;

// What a quantity that a type lacks holds.
inline constexpr int16_t kFluorAbsentInt = -9999;
inline constexpr float kFluorAbsentFloat = -9999.0f;

// Local clock time in the layout of the Windows system time.
struct FluorSystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;

    bool operator==(const FluorSystemTime&) const = default;
};

// A local date and time in that layout (Sunday is day 0).
inline FluorSystemTime ToFluorSystemTime(const platform::DateTime& dt) {
    // 1 January 1970 was a Thursday.
    const int64_t days = platform::DaysFromCivil(dt.year, dt.month, dt.day);
    FluorSystemTime t;
    t.wYear = static_cast<uint16_t>(dt.year);
    t.wMonth = static_cast<uint16_t>(dt.month);
    t.wDayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);
    t.wDay = static_cast<uint16_t>(dt.day);
    t.wHour = static_cast<uint16_t>(dt.hour);
    t.wMinute = static_cast<uint16_t>(dt.minute);
    t.wSecond = static_cast<uint16_t>(dt.second);
    return t;
}

// One phase's type, settings, context at its start and results.
struct FluorParamBlock {
    int16_t type = 0;
    int16_t phase = 0;
    int16_t duration = 0;  // tenths of a second
    int16_t pulseDrive = 0;
    int16_t pulseWidth = 0;  // tenths of a second
    int16_t spare = 0;
    int16_t gain = 0;
    int16_t modulationLevel = 0;
    int16_t modulatingLed = 0;
    int16_t pulseIntensity = 0;
    int16_t pulsePar = 0;
    int32_t par = 0;
    int32_t parSetPoint = 0;
    float pn = 0.0f;
    FluorSystemTime time;
    int32_t resultsPresent = 0;
    uint8_t status = 0;
    int16_t resultA = 0;
    int16_t resultB = 0;
    int16_t resultC = 0;
    float resultD = 0.0f;
    float qP = 0.0f;
    float qN = 0.0f;
    float npq = 0.0f;
    float etr = 0.0f;

    bool operator==(const FluorParamBlock&) const = default;
};
