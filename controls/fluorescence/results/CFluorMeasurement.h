#pragma once

#include <string>

#include "controls/fluorescence/results/CFluorTraceSet.h"

// One measurement: a single phase in the first set, or the phase-3 and
// phase-4 halves of a paired measurement side by side.
class CFluorMeasurement {
public:
    virtual ~CFluorMeasurement() = default;

    void Clear();
    void CopyFrom(const CFluorMeasurement& other);
    // For a completed pair: works out qP and qN (once) and gives the two
    // recalculated-results lines; 0 and the text untouched otherwise.
    int FormatRecalcLines(std::string& text, int Fm);

    CFluorTraceSet m_sets[2];
};
