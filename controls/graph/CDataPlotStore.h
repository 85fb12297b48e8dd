#pragma once

#include <array>
#include <cstddef>

#include "controls/graph/GraphSample.h"

// The points of the data plot: the last samples taken, at most 99 after an
// addition; when full, the oldest 9 make room at once.
class CDataPlotStore {
public:
    static constexpr int kSize = 100;
    static constexpr int kFullAbove = 98;
    static constexpr int kDropCount = 9;

    // Copies the sample to the next place; only an advancing addition counts
    // it (a provisional one is replaced by the next). With bRecordsOnly a
    // sample without record marker is not taken. Returns true when the oldest
    // samples were dropped, so that the plot must be drawn again.
    bool Add(const GraphSample& sample, bool bAdvance, bool bRecordsOnly);
    void Empty() { m_iCount = 0; }

    int Count() const { return m_iCount; }
    const GraphSample& At(int i) const { return m_Samples[static_cast<size_t>(i)]; }

private:
    std::array<GraphSample, kSize> m_Samples{};
    int m_iCount = 0;
};
