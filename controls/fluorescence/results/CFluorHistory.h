#pragma once

#include <array>
#include <string>

#include "controls/fluorescence/results/CFluorMeasurement.h"

// The last measurements taken, oldest first, with the set under
// construction and the reference set of the last adaptation.
class CFluorHistory {
public:
    static constexpr int kMaxMeasurements = 50;

    CFluorHistory();
    virtual ~CFluorHistory() = default;

    void Clear();
    int GetCount() const { return m_count; }
    // Files the incoming set; a completed pair gives its recalculated lines.
    void Add(std::string& text, int& paired, int keepAsReference);

    CFluorMeasurement& GetAt(int index) { return m_measurements[static_cast<size_t>(index)]; }
    const CFluorMeasurement& GetAt(int index) const {
        return m_measurements[static_cast<size_t>(index)];
    }

    CFluorTraceSet m_incoming;
    CFluorTraceSet m_reference;

private:
    std::array<CFluorMeasurement, kMaxMeasurements> m_measurements;
    int m_count = 0;
};
