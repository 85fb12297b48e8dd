/*
 * Holds a fixed array of floats that Parse fills and GetValue reads by a number counted from one.
 */
#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The twelve probe factors of a session (";ProbeInfoVars=").
class CProbeInfoVarsItem : public CFileLineItem {
public:
    static constexpr int kCount = 12;

    CProbeInfoVarsItem() { Reset(); }
    ~CProbeInfoVarsItem() override = default;

    void Reset() {
        ResetItem();
        m_values.fill(0.0f);
    }
    void CopyFrom(const CProbeInfoVarsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    bool IsEqual(const CProbeInfoVarsItem& other) const { return m_values == other.m_values; }

    // Value n, counted from 1.
    float GetValue(int n) const {
        // GetValue(1) reads m_values[0] and GetValue(12) reads m_values[11]; 0 and 13 give 0.0f,
        // which looks the same as a stored zero.
        return n >= 1 && n <= kCount ? m_values[static_cast<size_t>(n - 1)] : 0.0f;
    }

private:
    std::array<float, kCount> m_values{};
};
