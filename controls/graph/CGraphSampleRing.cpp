/*
 * Holds the time plot's samples in a vector that is shifted rather than wrapped, so index 0 is the
 * oldest one kept. Callers fill the slot from Current() and then call Advance(); AdvanceIfFull()
 * makes room by dropping a block. The write position and the count of dropped samples change
 * together, which keeps a sample's time origin right after a shift.
 */
#include "controls/graph/CGraphSampleRing.h"

#include <algorithm>

int CGraphSampleRing::CapacityFor(int iTimeScaleIndex, float fDataInterval) {
    if (iTimeScaleIndex < 0 || iTimeScaleIndex > 2) {
        iTimeScaleIndex = 0;
    }
    // 1.6 s is the analyser's normal rate; anything else is taken as 3.2 s,
    // where the window holds half as many (187.5 and 562.5 cut down).
    static const int kAt16[] = {375, 750, 1125};
    static const int kOther[] = {187, 375, 562};
    // The comparison is exact, so the interval must be the float 1.6f itself. 375 samples of 1.6 s
    // make the 600 s of the shortest window.
    return fDataInterval == 1.6f ? kAt16[iTimeScaleIndex] : kOther[iTimeScaleIndex];
}

void CGraphSampleRing::Allocate(int iCapacity, int32_t iMode) {
    if (iCapacity <= 0) {
        iCapacity = 2;
    }
    // m_iDropped is left as it is; only Empty() sets the time origin back to 0.
    m_Samples.assign(static_cast<size_t>(iCapacity), GraphSample{});
    m_iCapacity = iCapacity;
    m_bExists = true;
    m_iWritePos = 0;
    m_Samples[0] = GraphSample::Opened(iMode);
}

void CGraphSampleRing::Free() {
    m_Samples.clear();
    m_Samples.shrink_to_fit();
    m_bExists = false;
    m_iCapacity = 0;
    m_iWritePos = 0;
}

void CGraphSampleRing::Empty(int32_t iMode) {
    m_iWritePos = 0;
    m_iDropped = 0;
    if (m_bExists) {
        m_Samples[0] = GraphSample::Opened(iMode);
    }
}

GraphSample* CGraphSampleRing::Current() {
    return IsInside(m_iWritePos) ? &m_Samples[static_cast<size_t>(m_iWritePos)] : nullptr;
}

void CGraphSampleRing::DropFront(int iCount, int32_t iMode) {
    iCount = std::clamp(iCount, 0, m_iWritePos);
    if (iCount == 0) {
        return;
    }
    // The slot being built moves with the stored samples, so that the values
    // already written for the current line are kept.
    const bool bBuilding = IsInside(m_iWritePos);
    const int iLast = bBuilding ? m_iWritePos : m_iWritePos - 1;
    for (int i = iCount; i <= iLast; ++i) {
        m_Samples[static_cast<size_t>(i - iCount)] = m_Samples[static_cast<size_t>(i)];
    }
    m_iWritePos -= iCount;
    m_iDropped += iCount;
    GraphSample& slot = m_Samples[static_cast<size_t>(m_iWritePos)];
    if (!bBuilding) {
        slot = GraphSample::Opened(iMode);
    }
    // The moved slot keeps its measured values but takes the current mode and loses its record
    // marker.
    slot.Mode = iMode;
    slot.Marker = GraphSample::kNone;
}

bool CGraphSampleRing::AdvanceIfFull(int32_t iMode) {
    // With a capacity of 375 this shifts at write position 374, which becomes 299.
    if (!m_bExists || m_iWritePos + 1 < m_iCapacity) {
        return false;
    }
    DropFront(kShiftBlock, iMode);
    return true;
}

void CGraphSampleRing::Advance(int32_t iMode) {
    ++m_iWritePos;
    // At the end of the ring the position equals the capacity and there is no slot to open.
    if (GraphSample* next = Current()) {
        *next = GraphSample::Opened(iMode);
    }
}

bool CGraphSampleRing::Resize(int iCapacity, int32_t iMode) {
    if (iCapacity <= 0) {
        iCapacity = 2;
    }
    if (!m_bExists || m_iCapacity <= 0) {
        Allocate(iCapacity, iMode);
        return false;
    }
    bool bDropped = false;
    if (iCapacity < m_iCapacity && m_iWritePos >= iCapacity) {
        // Whole blocks are dropped, rounded so that the rest fits. From position 800 to a capacity
        // of 375: 11 - 5 = 6 blocks, 450 samples, new position 350.
        const int iBlocks =
            std::max(0, (m_iWritePos + kShiftBlock - 1) / kShiftBlock - iCapacity / kShiftBlock);
        const int iDrop = std::min(iBlocks * kShiftBlock, m_iWritePos);
        if (iDrop > 0) {
            // Must come before the resize, which cuts the vector at its end, where the newest
            // samples are.
            DropFront(iDrop, iMode);
            bDropped = true;
        }
    }
    m_Samples.resize(static_cast<size_t>(iCapacity));
    m_iCapacity = iCapacity;
    m_iWritePos = std::clamp(m_iWritePos, 0, m_iCapacity);
    return bDropped;
}
