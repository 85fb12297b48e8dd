/*
 * Holds one float parsed from a line and resets it before each parse, so a rejected line leaves 0
 * rather than the previous value.
 */
#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The Pn value found steady during a response level (";SteadyPN=").
class CSteadyPnItem : public CFileLineItem {
public:
    CSteadyPnItem() { Reset(); }
    ~CSteadyPnItem() override = default;

    void Reset() {
        ResetItem();
        m_value = 0.0f;
    }
    void CopyFrom(const CSteadyPnItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // The item holds no list, so no index is valid.
    int IsIndexValid(int /*index*/) const override { return 0; }
    float GetValue() const { return m_value; }

private:
    float m_value = 0.0f;
};
