#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The block-4 set points and control modes of a session (";ControlB4=").
class CControlB4Item : public CFileLineItem {
public:
    static constexpr int kCount = 6;

    CControlB4Item() { Reset(); }
    ~CControlB4Item() override = default;

    void Reset() {
        ResetItem();
        m_values = {0, 0, -100, 0, -1, -1};
    }
    void CopyFrom(const CControlB4Item& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // Value n, counted from 1: CO2, H2O, temperature and PAR set points,
    // CO2 and H2O control modes.
    int GetValue(int n) const {
        return n >= 1 && n <= kCount ? m_values[static_cast<size_t>(n - 1)] : 0;
    }

private:
    std::array<int, kCount> m_values{};
};
