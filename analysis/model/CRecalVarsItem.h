/*
 * Keeps three floats that Parse takes from the line in the order trans, rb, rsFract; construction
 * and Reset put them to zero together with the base item's state, and CopyFrom is plain
 * assignment, base part included.
 */
#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The values a recalculated file was worked out with (";RecalVars=").
class CRecalVarsItem : public CFileLineItem {
public:
    CRecalVarsItem() { Reset(); }
    ~CRecalVarsItem() override = default;

    void Reset() {
        ResetItem();
        m_trans = m_rb = m_rsFract = 0.0f;
    }
    void CopyFrom(const CRecalVarsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    float GetTrans() const { return m_trans; }
    float GetRb() const { return m_rb; }
    float GetRsFract() const { return m_rsFract; }

private:
    float m_trans = 0.0f;
    float m_rb = 0.0f;
    float m_rsFract = 0.0f;
};
