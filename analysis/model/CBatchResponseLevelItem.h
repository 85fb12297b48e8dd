#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The repeat of a batch level that the records now belong to (";BatchResponseLevel="); the first
// value is the batch level, counted from 1.
class CBatchResponseLevelItem : public CFileLineItem {
public:
    static constexpr int kCount = 3;

    CBatchResponseLevelItem() { Reset(); }
    ~CBatchResponseLevelItem() override = default;

    void Reset() {
        ResetItem();
        m_values.fill(0);
    }
    void CopyFrom(const CBatchResponseLevelItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int IsIndexValid(int /*index*/) const override { return 0; }

    // Value n, counted from 1.
    int GetValue(int n) const {
        return n >= 1 && n <= kCount ? m_values[static_cast<size_t>(n - 1)] : 0;
    }

private:
    std::array<int, kCount> m_values{};
};
