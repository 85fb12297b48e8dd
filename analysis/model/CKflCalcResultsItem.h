#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// A fluorescence results line (";KFLCalcResults=") or a paired phase's
// recalculated results (";KFLRecalcResults=").
class CKflCalcResultsItem : public CFileLineItem {
public:
    static constexpr int kValueCount = 10;  // eight results, PAR, Pn
    static constexpr int kFieldCount = 13;
    static constexpr int kMaxStatusChars = 5;

    CKflCalcResultsItem() { Reset(); }
    ~CKflCalcResultsItem() override = default;

    void Reset();
    void CopyFrom(const CKflCalcResultsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int IsIndexValid(int /*index*/) const override { return 0; }

    std::string FormatExportColumns(int recalculated, int leadingTab) const;
    static std::string FormatExportHeader(int leadingTab, int traceFlags, int noTraces);
    static std::string GetTypeName(int type, int phase, int column, int recalculated);

    int GetType() const { return m_type; }
    int GetPhase() const { return m_phase; }
    // Value n of the line, counted from 1 (1-8 results, 9 PAR, 10 Pn).
    float GetValue(int n) const;
    int GetStatusByte() const { return m_statusByte; }

private:
    int m_type = 100;
    int m_phase = 100;
    std::array<float, kValueCount> m_values{};
    int m_statusByte = 0;
};
