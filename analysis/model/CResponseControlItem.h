/*
 * Holds two integers from a control line and gives them out by a number that starts at 1.
 */
#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The two control values of a response curve (";ResponseControl=").
class CResponseControlItem : public CFileLineItem {
public:
    static constexpr int kCount = 2;

    CResponseControlItem() { Reset(); }
    ~CResponseControlItem() override = default;

    void Reset() {
        ResetItem();
        // An unread item gives -1 for both values, not the zeros of the member initializer.
        m_values.fill(-1);
    }
    void CopyFrom(const CResponseControlItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // Value n, counted from 1.
    int GetValue(int n) const {
        // GetValue(1) reads element 0 and GetValue(2) element 1; another n gives 0, which differs
        // from the -1 of an unread value.
        return n >= 1 && n <= kCount ? m_values[static_cast<size_t>(n - 1)] : 0;
    }

private:
    std::array<int, kCount> m_values{};
};
