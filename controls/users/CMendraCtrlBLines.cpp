// The parameter-block lines the control formats for the analyser.
#include "controls/users/CMendraCtrl.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"

using platform::Format;

namespace {

// Makes the widening to double visible at each call of the printf-style Format, whose real fields
// are read as double.
double D(float v) {
    return static_cast<double>(v);
}

// Block and field number sent with the override event in GetNextBLine. Counting from 0, the fields
// run fLAR, fFlow, iControlC, iControlH, iControlT, iControlP, so index 5 is iControlP.
constexpr int16_t kBlock4 = 4;
constexpr int16_t kParValueIndex = 5;  // the sixth field of block 4
// Either of these two results makes GetNextBLine use the value handed back; with any other result
// the set's own iControlP stays.
constexpr int16_t kOverrideTaken = 1;
constexpr int16_t kOverrideTakenToo = 3;

}  // namespace

// Shared by GetNextBLine and PrepareB3ForRecording, so both lines keep one layout. fMaxQ goes in
// without D because it is held as a whole number; text 263 must keep an integer field in that
// place.
std::string CMendraCtrl::FormatBLine3(const ProbeDefinition& d) const {
    return Format(Str(263).c_str(), D(d.fDeltaCool), D(d.fMaxCool), d.fMaxQ, D(d.fRadX),
                  D(d.fFlowZero), D(d.fFlowX), D(d.fPARX));
}

// Builds the line for one block number from the current parameter set. The caller does the
// counting: nothing here remembers which block came last, and a number outside 1 to 5 gives an
// empty string.
std::string CMendraCtrl::GetNextBLine(int16_t iParamIDX) {
    const ParamSet& p = m_CurrentParams;
    const ProbeDefinition d = CurrentDefinition();
    switch (iParamIDX) {
        case 1: {
            // A closed chamber cannot zero by itself.
            const int zeroType = d.ProbeBaseType == kClosedSystemChamber ? 3 : p.iZType;
            return Format(Str(30305).c_str(), zeroType, p.iAVBit, p.iSampleFlow, p.iPumpMode,
                          p.iRecTimeStore);
        }
        case 2: {
            CHqvFile hqv(m_szAppPath);
            // The line carries the class that CHqvFile finds from probe type and chamber type
            // together, not the raw iProbeType of the set.
            const int probeClass = hqv.GetProbeClass(p.iProbeType, d.ChamberType);
            return Format(Str(30104).c_str(), probeClass, p.iLTCal, D(p.fTrans), D(p.fRB),
                          p.iPARType, p.iLightType, D(p.fRSFract));
        }
        case 3:
            // Shown as received until the analyser reports block 3 itself.
            m_QuickInfo.m_B3 = d;
            return FormatBLine3(d);
        case 4: {
            int32_t par = p.iControlP;
            // Only the fluorescence add-on is asked. The value goes out and comes back through the
            // same variable, and the cast cuts it toward zero: 500 goes out, 250.9 comes back with
            // result 1, and the line gets 250.
            if (m_iPluginType == kPluginFluorescence) {
                float value = static_cast<float>(par);
                int16_t result = 0;
                m_events.GetOverRiddenBLineValue(kPluginFluorescence, kBlock4, kParValueIndex,
                                                 value, result);
                if (result == kOverrideTaken || result == kOverrideTakenToo) {
                    par = static_cast<int32_t>(value);
                }
            }
            // The whole-number controls are widened because text 20917 is shared with
            // FormatBLine4, and its fields must get the same argument types from every caller.
            return Format(Str(20917).c_str(), D(p.fLAR), D(p.fFlow),
                          static_cast<double>(p.iControlC), static_cast<double>(p.iControlH),
                          static_cast<double>(p.iControlT), static_cast<double>(par), p.iCType,
                          p.iHType);
        }
        case 5:
            return Format(Str(272).c_str(), p.fLowC, p.fLowH, p.fHighC, p.fHighH, p.fCDiff,
                          p.fHDiff, p.fCalCO2, D(p.fCalH2O));
        default:
            return {};
    }
}

// Puts iProbeType into the line as given, so a caller that wants the class used by GetNextBLine
// for block 2 must look it up first.
std::string CMendraCtrl::FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                                      int16_t iPARType, int16_t iLightType, float fRSFract) {
    return Format(Str(30104).c_str(), iProbeType, iLTCal, D(fTrans), D(fRB), iPARType, iLightType,
                  D(fRSFract));
}

// Formats the values exactly as passed; the add-on is not asked for an override here, unlike block
// 4 in GetNextBLine.
std::string CMendraCtrl::FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                                      int16_t iControlT, int16_t iControlP, int16_t iCType,
                                      int16_t iHType) {
    return Format(Str(20917).c_str(), D(fLAR), D(fFlow), static_cast<double>(iControlC),
                  static_cast<double>(iControlH), static_cast<double>(iControlT),
                  static_cast<double>(iControlP), iCType, iHType);
}

// Works in pairs. With bSave 1 it keeps the block 4 last reported and returns the line for the new
// values. Otherwise it ignores the value arguments and returns the line that puts the kept block
// back. A second save before a restore replaces the first one.
std::string CMendraCtrl::FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow,
                                                int16_t iControlC, int16_t iControlH,
                                                int16_t iControlT, int16_t iControlP,
                                                int16_t iCType, int16_t iHType) {
    if (bSave == 1) {
        // What the analyser runs with now, to be put back later.
        m_SavedB4 = m_QuickInfo.m_B4;
        m_bSavedB4 = 1;
        return FormatBLine4(fLAR, fFlow, iControlC, iControlH, iControlT, iControlP, iCType,
                            iHType);
    }
    // With nothing kept, the current set's own values are restored instead, so the caller still
    // gets a usable line.
    if (m_bSavedB4 == 0) {
        const ParamSet& p = m_CurrentParams;
        m_SavedB4 = {p.fLAR,      p.fFlow,     p.iControlC, p.iControlH,
                     p.iControlT, p.iControlP, p.iCType,    p.iHType};
    }
    // One save serves one restore. A second restore finds the flag at 0 and takes the current set
    // again.
    m_bSavedB4 = 0;
    const ReceivedBlock4& s = m_SavedB4;
    return Format(Str(20917).c_str(), D(s.fLAR), D(s.fFlow), static_cast<double>(s.iControlC),
                  static_cast<double>(s.iControlH), static_cast<double>(s.iControlT),
                  static_cast<double>(s.iControlP), s.iCType, s.iHType);
}

// The year must come with two digits: 24 is formatted, while 2024 gives an empty line.
std::string CMendraCtrl::FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear,
                                      int16_t iHour, int16_t iMin) {
    if (i2DigitYear > 99) {
        return {};
    }
    return Format(Str(254).c_str(), iDay, iMonth, i2DigitYear, iHour, iMin);
}

// Fills m_szPreparedB3 from the definition file for the current set's probe and light source. On 0
// the member keeps whatever it held before, so it may be used only after a 1.
int CMendraCtrl::PrepareB3ForRecording(int16_t /*iLightType*/) {
    const ProbeDefinition set = CurrentDefinition();
    CHqvFile hqv(GetHost(), m_szAppPath);
    hqv.SelectProbe(set.ProbeBaseType, set.ChamberBaseType);
    if (hqv.SelectLightSource(m_CurrentParams.iLightType) != 1) {
        return 0;
    }
    m_szPreparedB3 = FormatBLine3(hqv.m_Definition);
    return 1;
}

// Returns 0 when the light source cannot be selected, so a caller should test for 0 before using
// the result as a factor.
float CMendraCtrl::GetTransForRecording(int16_t iLightType) {
    const ProbeDefinition set = CurrentDefinition();
    CHqvFile hqv(GetHost(), m_szAppPath);
    hqv.SelectProbe(set.ProbeBaseType, set.ChamberType);
    if (hqv.SelectLightSource(iLightType) != 1) {
        return 0.0f;
    }
    return hqv.m_Definition.Transmission;
}
