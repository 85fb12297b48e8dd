/*
 * Declares a line item that keeps its settings in one array, read through Get with a Field as
 * index.
 */
#pragma once

#include <array>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The settings of a fluorescence phase (";KFLCalcParam=").
class CKflCalcParamItem : public CFileLineItem {
public:
    // The order is the column order of the line, because Parse stores field i at index i.
    // kFieldCount must stay last: it sizes the array and is the field count that Parse demands.
    enum Field {
        kType,
        kPhase,
        kDuration,
        kPulseDrive,
        kPulseWidth,
        kSpare,
        kPulseIntensity,
        kPulsePar,
        kGain,
        kModulatingLed,
        kModulationLevel,
        kFieldCount
    };

    CKflCalcParamItem() { Reset(); }
    ~CKflCalcParamItem() override = default;

    void Reset();
    void CopyFrom(const CKflCalcParamItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    int IsIndexValid(int /*index*/) const override { return 0; }

    int Get(Field field) const { return m_fields[static_cast<size_t>(field)]; }

private:
    std::array<int, kFieldCount> m_fields{};
};
