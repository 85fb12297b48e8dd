/*
 * Declares the item for one block-2 settings line, filled by Parse and read through plain getters.
 */
#pragma once

#include <string_view>

#include "analysis/model/CFileLineItem.h"

// The block-2 settings of a session (";ControlB2="): probe, leaf
// temperature, transmission, boundary-layer resistance, light.
class CControlB2Item : public CFileLineItem {
public:
    CControlB2Item() { Reset(); }
    ~CControlB2Item() override = default;

    void Reset();
    void CopyFrom(const CControlB2Item& other) { *this = other; }
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override;

    // The getters return what was stored without testing whether a line was parsed, so a 0 may be
    // a value from the line or the reset value.
    int GetProbeType() const { return m_probeType; }
    int GetProbeConnected() const { return m_probeConnected; }
    int GetLeafTempMethod() const { return m_leafTempMethod; }
    float GetTrans() const { return m_trans; }
    float GetRb() const { return m_rb; }
    int GetParType() const { return m_parType; }
    int GetLightType() const { return m_lightType; }
    float GetRsFract() const { return m_rsFract; }

private:
    // The members stand in the order of the fields in the line, which Parse reads by position.
    int m_probeType = 0;
    int m_probeConnected = 0;
    int m_leafTempMethod = 0;
    float m_trans = 0.0f;
    float m_rb = 0.0f;
    int m_parType = 0;
    int m_lightType = 0;
    float m_rsFract = 0.0f;
};
