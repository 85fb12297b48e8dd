/*
 * Gives the texts shown for control modes, probe classes and availability, and turns a list
 * position into a control mode with its text. The text builders are const, so they leave the
 * stored values alone. The three Set...Item methods change them: call one with a list position,
 * test that it returned non-zero, then read the pair back through the getters. The combo boxes
 * fill their lists this way from a short-lived object.
 */
#pragma once

#include <cstdint>
#include <string>

// Texts, availability and the command line of parameter block 4 (the
// control set points), with the control modes last chosen from a list.
class CBLine4Texts {
public:
    // Control kinds of IsControlAvailable.
    static constexpr int kLeafArea = 0;
    // The kinds are not consecutive, as 3 has no name here, so don't loop over them.
    static constexpr int kFlow = 1;
    static constexpr int kCO2AndH2O = 2;
    static constexpr int kTemperature = 4;
    static constexpr int kPAR = 5;
    // The last position, not a count: a loop has to include it, so 2 means the three passes 0, 1
    // and 2.
    static constexpr int kLastCO2Item = 2;
    static constexpr int kLastH2OItem = 4;

    CBLine4Texts() { Clear(); }
    virtual ~CBLine4Texts() { Clear(); }

    std::string GetCO2ControlText(int mode, int bAvailable) const;
    std::string GetH2OControlText(int mode, int bAvailable) const;
    std::string GetH2OUnitText(int mode) const;
    std::string GetTempControlText(float value) const;

    // Keep the mode of a list item with its text; 1, or 0 for no such item.
    int SetCO2ControlItem(int item);
    // The argument is a position in the list, not a mode. Read the mode from GetH2OMode
    // afterwards.
    int SetH2OControlItem(int item);
    int SetTempControlItem(int item);

    int IsControlAvailable(int probeClass, int bPumpOn, int parType, int bProbePresent, int kind,
                           int parValue) const;
    std::string GetPARControlText(int probeClass, int parType, int bProbePresent) const;
    std::string GetPumpText(int probeClass, int bPumpOn) const;
    std::string GetProbePresentText(int probeClass, int bPresent) const;
    std::string GetLeafAreaAvailability(int probeClass, int bPresent) const;
    std::string GetFlowAvailability(int probeClass, int bPresent, int bPumpOn) const;
    std::string GetTempAvailability(int probeClass, int bPresent) const;
    // The control settings summary, headed by the probe name.
    std::string FormatControlSummary(int probeClass, double co2, int co2Mode, double h2o,
                                     int h2oMode, float temperature, double par, double leafArea,
                                     double flow, int bProbePresent, int lightType,
                                     int bPumpOn) const;
    float GetMaxFlow(int pumpMode) const;
    std::string FormatBLine4(float leafArea, float flow, float co2, float h2o, float temperature,
                             float par, int co2Mode, int h2oMode) const;
    void Clear();

    // Returns a reference to the member, so copy the text if it must outlast the object or the
    // next change.
    const std::string& GetH2OText() const { return m_h2oText; }
    int GetH2OMode() const { return m_h2oMode; }
    const std::string& GetTempText() const { return m_tempText; }
    int GetTempValue() const { return m_tempValue; }
    const std::string& GetCO2Text() const { return m_co2Text; }
    int GetCO2Mode() const { return m_co2Mode; }
    const std::string& GetProbeName() const { return m_probeName; }
    void SetProbeName(const std::string& name) { m_probeName = name; }

private:
    std::string m_h2oText;
    int m_h2oMode = 0;
    std::string m_tempText;
    int m_tempValue = 0;
    std::string m_co2Text;
    int m_co2Mode = 0;
    std::string m_probeName;
};
