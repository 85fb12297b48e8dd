/*
 * Keeps the newest plot samples in a fixed array, moving them down in a block when it fills.
 */
#include "controls/graph/CDataPlotStore.h"

#include <algorithm>

bool CDataPlotStore::Add(const GraphSample& sample, bool bAdvance, bool bRecordsOnly) {
    bool bDropped = false;
    // At 99 samples, numbers 9 to 98 move to the front; 90 remain and the new one becomes the
    // 91st.
    if (m_iCount > kFullAbove && bAdvance) {
        std::copy(m_Samples.begin() + kDropCount, m_Samples.begin() + m_iCount, m_Samples.begin());
        m_iCount -= kDropCount;
        bDropped = true;
    }
    // Comes after the dropping, so a sample that is refused can still have shifted the plot.
    if (bRecordsOnly && sample.Marker == GraphSample::kNone) {
        return bDropped;
    }
    if (m_iCount < kSize) {
        m_Samples[static_cast<size_t>(m_iCount)] = sample;
        if (bAdvance) {
            ++m_iCount;
        }
    }
    return bDropped;
}
