/*
 * Declares the item for one closed-system settings line; the values are zero until Parse succeeds,
 * so the result type text depends on the item being present as well as on the code.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The criteria of a closed-system measurement (";ClosedSystemSettings=").
class CClosedSystemSettingsItem : public CFileLineItem {
public:
    CClosedSystemSettingsItem() { Reset(); }
    ~CClosedSystemSettingsItem() override = default;

    void Reset();
    void CopyFrom(const CClosedSystemSettingsItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;
    // Answers 0 whatever the index.
    int IsIndexValid(int /*index*/) const override { return 0; }

    std::string FormatExportColumns(int isValues) const;
    std::string GetResultTypeText() const;

    float GetDeltaC() const { return m_deltaC; }
    float GetMaxTime() const { return m_maxTime; }
    float GetTemperature() const { return m_temperature; }
    // Returns the bare code, which is 0 both for the first known type and for an unfilled item.
    int GetResultType() const { return m_resultType; }

private:
    float m_deltaC = 0.0f;
    float m_maxTime = 0.0f;
    float m_temperature = 0.0f;
    int m_resultType = 0;
};
