#pragma once

#include <cstdint>

// Values the main dialog keeps from the analyser's lines. Each group is
// overwritten by a valid line only and cleared at connect.

// Block 1: the analyser's measuring settings.
struct Block1Values {
    int16_t zeroType = 0;
    int16_t averaging = 0;
    int16_t sampleFlow = 0;
    int16_t pumpMode = 0;
    int16_t recordInterval = 0;
};

// Block 2: the probe and its light sensor.
struct Block2Values {
    int16_t probeType = 0;
    int16_t calibration = 0;
    float transmission = 0.0f;
    float resistance = 0.0f;
    int16_t parType = 0;
    int16_t lightType = 0;
    float fraction = 0.0f;
};

// Block 3: cooling, light and flow factors.
struct Block3Values {
    float coolerDelta = 0.0f;
    float maxCooling = 0.0f;
    float maxLight = 0.0f;
    float radiationFactor = 0.0f;
    float zeroFlow = 0.0f;
    float flowFactor = 0.0f;
    float parFactor = 0.0f;
};

// Block 4: the control values.
struct Block4Values {
    float leafArea = 0.0f;
    float flow = 0.0f;
    int32_t co2Set = 0;
    int32_t h2oSet = 0;
    int32_t temperatureSet = 0;
    int32_t parSet = 0;
    int16_t co2Type = 0;
    int16_t h2oType = 0;
    bool operator==(const Block4Values&) const = default;
};

// Block 5: calibration gases.
struct Block5Values {
    int32_t lowCo2 = 0;
    int32_t lowH2o = 0;
    int32_t highCo2 = 0;
    int32_t highH2o = 0;
    int32_t co2Difference = 0;
    int32_t h2oDifference = 0;
    int32_t calibrationCo2 = 0;
    float calibrationH2o = 0.0f;
};

// Block 7 and the C/G span-factor lines: reference and analysis factors for
// CO2 and H2O, then the factory defaults in the same order.
struct CalibrationFactors {
    float values[8] = {};
};

// Block 8: identity and memory state.
struct Block8Values {
    int32_t checksum = 0;
    int32_t recordPointer = 0;
    int16_t freeRecords = 0;
    float firmwareVersion = 0.0f;
    int16_t serialNumber = 0;
    int16_t instrumentType = 0;
    int16_t dataFrequency = 0;
};

// A clock reading: block 6 keeps the year within its millennium, the PC's
// reading the four-digit year.
struct ClockValues {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The last measurement record (M, X or dump record).
struct MeasurementValues {
    int16_t day = 0;
    int16_t month = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t probeType = 0;
    int16_t par = 0;
    int16_t ltc = 0;
    int16_t pressure = 0;
    int16_t status = 0;
    float co2r = 0.0f;
    float co2d = 0.0f;
    float mbr = 0.0f;
    float mbd = 0.0f;
    float tc = 0.0f;
    float lar = 0.0f;
    float flow = 0.0f;
    float evap = 0.0f;
    float gs = 0.0f;
    float tl = 0.0f;
    float pn = 0.0f;
    float ci = 0.0f;
    float vpd = 0.0f;
};
