#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "controls/graph/GraphSample.h"

// The samples of the time plot, oldest first. Slots below the write position
// are stored; the slot at the write position is the one being built from the
// calls for the current analyser line. When the ring is full the oldest block
// of 75 samples is dropped, so that shifts stay rare.
class CGraphSampleRing {
public:
    static constexpr int kShiftBlock = 75;

    // Samples in the time window of a time-scale index (10, 20 or 30 minutes)
    // at a data interval; other indexes count as 0.
    static int CapacityFor(int iTimeScaleIndex, float fDataInterval);

    bool Exists() const { return m_bExists; }
    int Capacity() const { return m_iCapacity; }
    int WritePos() const { return m_iWritePos; }
    void SetWritePos(int iPos) { m_iWritePos = iPos; }
    // Samples dropped from the start since the display was emptied: the
    // time origin in samples.
    int64_t DroppedSamples() const { return m_iDropped; }

    // A new ring (the old one freed); a capacity of 0 or less counts as 2.
    void Allocate(int iCapacity, int32_t iMode);
    void Free();
    // Write position 0, time origin 0.
    void Empty(int32_t iMode);

    bool IsInside(int iPos) const { return m_bExists && iPos >= 0 && iPos < m_iCapacity; }
    // The slot being built, or nullptr when the write position is outside.
    GraphSample* Current();
    GraphSample& At(int i) { return m_Samples[static_cast<size_t>(i)]; }
    const GraphSample& At(int i) const { return m_Samples[static_cast<size_t>(i)]; }

    // When the next sample would fill the ring, drops the oldest block.
    // Returns true when the ring shifted.
    bool AdvanceIfFull(int32_t iMode);
    // Stores the slot being built and opens the next one.
    void Advance(int32_t iMode);
    // New capacity, keeping the newest samples; returns true when samples
    // were dropped from the start.
    bool Resize(int iCapacity, int32_t iMode);

private:
    // Drops iCount samples from the start, moving the rest (and the slot
    // being built) down.
    void DropFront(int iCount, int32_t iMode);

    std::vector<GraphSample> m_Samples;
    bool m_bExists = false;
    int m_iCapacity = 0;
    int m_iWritePos = 0;
    int64_t m_iDropped = 0;
};
