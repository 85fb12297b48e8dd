/*
 * Describes the gas, temperature, light and flow controls of parameter block 4 and builds its
 * command line. The Set...Item methods turn a list row into a stored mode or value and then derive
 * the stored text through the matching Get...Text method, so the two agree after a valid choice.
 * The remaining texts depend on probe class, probe presence and pump state. FormatControlSummary
 * joins them into one text, using IsControlAvailable to decide whether the gas modes are shown at
 * all.
 */
#include "lib/records/CBLine4Texts.h"

#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

const std::string& Shared(uint32_t id) {
    return res::SharedStringTable().Get(id);
}

}  // namespace

std::string CBLine4Texts::GetCO2ControlText(int mode, int bAvailable) const {
    // Availability comes first, so the mode is not looked at when the control is missing.
    if (!bAvailable) {
        return Shared(20922);
    }
    // Modes count from 1 while the ids start at 20905, so mode 2 reads 20906. Mode 0, the state
    // after Clear, falls through to the text with the number.
    if (mode >= 1 && mode <= 3) {
        return Shared(20905 + static_cast<uint32_t>(mode - 1));
    }
    return platform::Format(Shared(20908).c_str(), mode);
}

std::string CBLine4Texts::GetH2OControlText(int mode, int bAvailable) const {
    if (!bAvailable) {
        return Shared(20923);
    }
    // Mode 0 is valid here, unlike for CO2, so the ids 20909 to 20913 are indexed without an
    // offset.
    if (mode >= 0 && mode <= 4) {
        return Shared(20909 + static_cast<uint32_t>(mode));
    }
    return platform::Format(Shared(20914).c_str(), mode);
}

std::string CBLine4Texts::GetH2OUnitText(int mode) const {
    return Shared(mode == 0 || mode == 1 ? 20916 : 20915);
}

std::string CBLine4Texts::GetTempControlText(float value) const {
    // 50 and 0 are exact markers with their own texts, and any value strictly between them shares
    // a third: 49.9 gives 20902. Negative values and those above 50 reach the text with the
    // number.
    if (value == 50.0f) {
        return Shared(20901);
    }
    if (value == 0.0f) {
        return Shared(20903);
    }
    if (value > 0.0f && value < 50.0f) {
        return Shared(20902);
    }
    return platform::Format(Shared(20904).c_str(), static_cast<double>(value));
}

// A row outside the list changes only the text; the stored mode keeps its last valid value and the
// result is 0.
int CBLine4Texts::SetCO2ControlItem(int item) {
    if (item < 0 || item > kLastCO2Item) {
        m_co2Text = platform::Format(Shared(20908).c_str(), item);
        return 0;
    }
    m_co2Mode = item + 1;
    m_co2Text = GetCO2ControlText(m_co2Mode, 1);
    return 1;
}

int CBLine4Texts::SetH2OControlItem(int item) {
    // The list shows the supply modes first.
    static const int modes[] = {1, 2, 0, 3, 4};
    // The limit must not exceed 4, the last index of the table. Row 2 stores mode 0, for example.
    if (item < 0 || item > kLastH2OItem) {
        m_h2oText = platform::Format(Shared(20914).c_str(), item);
        return 0;
    }
    m_h2oMode = modes[item];
    m_h2oText = GetH2OControlText(m_h2oMode, 1);
    return 1;
}

// The middle row stores 25 merely as a value between the two markers, which GetTempControlText
// turns into 20902. A bad row leaves both value and text untouched.
int CBLine4Texts::SetTempControlItem(int item) {
    static const int values[] = {50, 25, 0};
    if (item < 0 || item > 2) {
        return 0;
    }
    m_tempValue = values[item];
    m_tempText = GetTempControlText(static_cast<float>(m_tempValue));
    return 1;
}

// Tells whether one kind of control can be used with a probe class. Probe presence matters only
// for class 5, and parType and parValue only for PAR on class 4.
int CBLine4Texts::IsControlAvailable(int probeClass, int bPumpOn, int parType, int bProbePresent,
                                     int kind, int parValue) const {
    const bool pumpOn = bPumpOn != 0;
    switch (probeClass) {
        case 0:
        case 1:
        case 2:
            return pumpOn && (kind == kFlow || kind == kCO2AndH2O) ? 1 : 0;
        case 3:
            return kind == kLeafArea ? 1 : 0;
        case 4:
            // With the pump off, class 4 keeps only leaf area and flow.
            if (!pumpOn) {
                return kind == kLeafArea || kind == kFlow ? 1 : 0;
            }
            if (kind == kTemperature) {
                return 0;
            }
            if (kind == kPAR) {
                // Hands back the caller's parValue itself, so the result is not limited to 0 and
                // 1.
                return parType != 0 ? parValue : 0;
            }
            return 1;
        case 5:
            if (!bProbePresent) {
                return 0;
            }
            if (kind == kLeafArea || kind == kFlow || kind == kTemperature || kind == kPAR) {
                return 1;
            }
            // Gas control is the one kind here that also needs the pump.
            return kind == kCO2AndH2O && pumpOn ? 1 : 0;
        default:
            return 0;
    }
}

std::string CBLine4Texts::GetPARControlText(int probeClass, int parType, int bProbePresent) const {
    if (probeClass == 3) {
        return Shared(20919);
    }
    // Classes 4 and 5 without a probe drop to the last text, the same as classes 0 to 2.
    if ((probeClass == 4 || probeClass == 5) && bProbePresent) {
        return Shared(parType != 0 ? 20920 : 20919);
    }
    return Shared(20918);
}

std::string CBLine4Texts::GetPumpText(int /*probeClass*/, int bPumpOn) const {
    return bPumpOn ? "Internal Pump is On" : "Internal Pump is Off";
}

std::string CBLine4Texts::GetProbePresentText(int probeClass, int bPresent) const {
    if (probeClass == 0) {
        return " ";
    }
    return bPresent ? "Probe Present" : "Probe not Present";
}

std::string CBLine4Texts::GetLeafAreaAvailability(int probeClass, int bPresent) const {
    switch (probeClass) {
        case 0:
        case 1:
        case 2:
            return Shared(20924);
        case 3:
            return Shared(20926);
        case 4:
        case 5:
            return Shared(bPresent ? 20926 : 20925);
        default:
            return "Unknown";
    }
}

std::string CBLine4Texts::GetFlowAvailability(int probeClass, int bPresent, int bPumpOn) const {
    switch (probeClass) {
        case 3:
            return Shared(20924);
        case 4:
        case 5:
            // Both the probe and the pump are needed; if either is missing the text points to an
            // external supply.
            return bPresent && bPumpOn ? "Using Internal ASU" : "Using External ASU?";
        case 0:
        case 1:
        case 2:
            return bPumpOn ? "Using Internal ASU" : Shared(20925);
        default:
            return " ";
    }
}

std::string CBLine4Texts::GetTempAvailability(int probeClass, int bPresent) const {
    switch (probeClass) {
        case 0:
        case 1:
        case 2:
        case 4:
            return Shared(20924);
        case 5:
            return Shared(bPresent ? 20926 : 20925);
        default:
            return " ";
    }
}

std::string CBLine4Texts::FormatControlSummary(int probeClass, double co2, int co2Mode, double h2o,
                                               int h2oMode, float temperature, double par,
                                               double leafArea, double flow, int bProbePresent,
                                               int lightType, int bPumpOn) const {
    // One answer serves both the CO2 and the H2O text. Class 5 with a probe but the pump off gives
    // 0, so both show their unavailable texts whatever the modes are. The final 1 is parValue,
    // which this kind does not read.
    const int gasAvailable =
        IsControlAvailable(probeClass, bPumpOn, lightType, bProbePresent, kCO2AndH2O, 1);
    // The arguments must follow the placeholders of string 20921 in order and type. The temporary
    // strings behind c_str() live until the full expression ends, so the formatting can read them.
    return platform::Format(
        Shared(20921).c_str(), m_probeName.c_str(), co2,
        GetCO2ControlText(co2Mode, gasAvailable).c_str(), h2o, GetH2OUnitText(h2oMode).c_str(),
        GetH2OControlText(h2oMode, gasAvailable).c_str(), GetTempControlText(temperature).c_str(),
        GetTempAvailability(probeClass, bProbePresent).c_str(), par,
        GetPARControlText(probeClass, lightType, bProbePresent).c_str(), leafArea,
        GetLeafAreaAvailability(probeClass, bProbePresent).c_str(), flow,
        GetFlowAvailability(probeClass, bProbePresent, bPumpOn).c_str(),
        GetPumpText(probeClass, bPumpOn).c_str(),
        GetProbePresentText(probeClass, bProbePresent).c_str());
}

float CBLine4Texts::GetMaxFlow(int pumpMode) const {
    // Only mode 1 has the lower limit; any other number, known or not, gets 2500.
    return pumpMode == 1 ? 470.0f : 2500.0f;
}

std::string CBLine4Texts::FormatBLine4(float leafArea, float flow, float co2, float h2o,
                                       float temperature, float par, int co2Mode,
                                       int h2oMode) const {
    return platform::Format(Shared(20917).c_str(), static_cast<double>(leafArea),
                            static_cast<double>(flow), static_cast<double>(co2),
                            static_cast<double>(h2o), static_cast<double>(temperature),
                            static_cast<double>(par), co2Mode, h2oMode);
}

// The empty texts mark that nothing is chosen. The numbers alone cannot: 0 is also a valid H2O
// mode and the value of the last temperature row.
void CBLine4Texts::Clear() {
    m_h2oText.clear();
    m_h2oMode = 0;
    m_tempText.clear();
    m_tempValue = 0;
    m_co2Text.clear();
    m_co2Mode = 0;
    m_probeName.clear();
}
