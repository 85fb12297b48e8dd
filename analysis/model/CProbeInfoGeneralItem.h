/*
 * Holds the probe fields that Parse fills from one data line and that FormatInfoLine and IsEqual
 * then read.
 */
#pragma once

#include <string>
#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The probe or chamber a session was recorded with (";ProbeInfoGeneral=").
class CProbeInfoGeneralItem : public CFileLineItem {
public:
    CProbeInfoGeneralItem() { Reset(); }
    ~CProbeInfoGeneralItem() override = default;

    void Reset();
    // Assigns the whole object, so base class state is copied as well, although IsEqual leaves it
    // out.
    void CopyFrom(const CProbeInfoGeneralItem& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    using CFileLineItem::FormatInfoLine;
    // Without the using-declaration above, this overload would hide the base class ones, and its
    // own call to the two-argument form would not compile.
    std::string FormatInfoLine(std::string_view label) const;
    bool IsEqual(const CProbeInfoGeneralItem& other) const;

    int GetProbeType() const { return m_probeType; }
    const std::string& GetProbeName() const { return m_probeName; }
    const std::string& GetProbeDescription() const { return m_probeDescription; }
    int GetSerialNumber() const { return m_serialNumber; }

private:
    int m_value1 = 0;
    int m_probeType = 0;
    std::string m_probeName;
    std::string m_probeDescription;
    int m_value5 = 0;
    int m_serialNumber = 0;
    float m_factor1 = 0.0f;
    float m_factor2 = 0.0f;
    float m_factor3 = 0.0f;
};
