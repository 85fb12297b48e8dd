#pragma once

#include "controls/fluorescence/results/FluorParamBlock.h"

// One record of a session as the session graph draws it: its time and eleven
// measured or calculated values.
struct GraphPoint {
    FluorSystemTime time;
    float co2Reference = 0.0f;
    float co2Difference = 0.0f;
    float h2oReference = 0.0f;
    float h2oDifference = 0.0f;
    float par = 0.0f;
    float cuvetteTemperature = 0.0f;
    float transpiration = 0.0f;
    float stomatalConductance = 0.0f;
    float leafTemperature = 0.0f;
    float netPhotosynthesis = 0.0f;
    float internalCo2 = 0.0f;

    bool operator==(const GraphPoint&) const = default;
};
