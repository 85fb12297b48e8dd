/*
 * Sends calls on to the live data control and tests the owning pointer before each one, so callers
 * can use the proxy whether or not a control is attached. Without a control a void member drops
 * the call, and the others answer with a fixed value. Nothing is cached: a getter asks the control
 * anew each time. A 0 can therefore be either the control's own answer or the sign that there is
 * none, and callers who care must ask IsPresent.
 */
#include "app/CNimbrel.h"

// A value set while no control is attached is dropped, not remembered, so it has to be set again
// after Attach. This goes for the other setters too.
void CNimbrel::SetPelnoConnected(int newValue) {
    if (control_) {
        control_->SetPelnoConnected(newValue);
    }
}

void CNimbrel::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

// Returns the int form of FALSE without a control.
int CNimbrel::GetBLine2Wanted() {
    return control_ ? control_->GetBLine2Wanted() : 0;
}

int16_t CNimbrel::GetRealTimeCount() {
    return control_ ? control_->GetRealTimeCount() : 0;
}

void CNimbrel::SetTabrixName(const std::string& newValue) {
    if (control_) {
        control_->SetTabrixName(newValue);
    }
}

// No year is passed, and the order is day, month, hour, minute, second. All five are int16_t, so
// swapped arguments compile.
int CNimbrel::LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) {
    return control_ ? control_->LoadTime(iDay, iMonth, iHour, iMin, iSec) : 0;
}

// The values go in pairs, R then D, first for CO2 and then for H2O, the same order as the first
// four arguments of CPlotwick::MeasuredVariables.
int CNimbrel::LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) {
    return control_ ? control_->LoadGases(dCO2R, dCO2D, dH2OR, dH2OD) : 0;
}

// iPAR is 16 bits wide here, whereas CPlotwick::MeasuredVariables takes it as a float. A float
// argument loses its fraction: 1500.7 arrives as 1500.
int CNimbrel::LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR,
                          int16_t iPAR, float dFlow) {
    return control_ ? control_->LoadVarious(iHQVType, iLTCal, dHQVTemp, dLAR, iPAR, dFlow) : 0;
}

// The order differs from CPlotwick::CalculatedVariables, which starts with PN and Ci and has GS
// next to last. All the arguments are floats, so a list copied from one call to the other compiles
// but puts the values in the wrong places.
int CNimbrel::LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                             float dVpd) {
    return control_ ? control_->LoadCalculated(dTrans, dGS, dLeafTemp, dPN, dCI, dVpd) : 0;
}

int CNimbrel::LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                                float dControlT, float dControlQ, int16_t iCType, int16_t iHType) {
    return control_ ? control_->LoadControlValues(dLAR, dFlow, dControlC, dControlH, dControlT,
                                                  dControlQ, iCType, iHType)
                    : 0;
}

int CNimbrel::LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode) {
    return control_ ? control_->LoadOthers(iHQVType, iLTCal, iATMP, iStatusCode) : 0;
}

int16_t CNimbrel::RecordData(const std::string& szExtra) {
    return control_ ? control_->RecordData(szExtra) : 0;
}

// iSteadyCount is passed by reference for the control to update. Without a control it is left
// untouched, so the caller must have initialised it.
int CNimbrel::SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) {
    return control_ ? control_->SteadyPN(fSteadyPNVal, fPN, iSteadyCount) : 0;
}

void CNimbrel::DoMaxMin(int16_t bMaximize) {
    if (control_) {
        control_->DoMaxMin(bMaximize);
    }
}

// The width is 0 without a control; code that divides by it or places other windows by it must
// allow for that.
int16_t CNimbrel::GetWidth() {
    return control_ ? control_->GetWidth() : 0;
}

// Both counts are 16 bits wide, so the largest number of records that can be reported is 32767.
int CNimbrel::DataDumpProgress(int16_t iCount, int16_t iTotal) {
    return control_ ? control_->DataDumpProgress(iCount, iTotal) : 0;
}

void CNimbrel::DataDumpComplete(int16_t iCount, int16_t iTotal) {
    if (control_) {
        control_->DataDumpComplete(iCount, iTotal);
    }
}

void CNimbrel::UserDir(const std::string& szUserDir) {
    if (control_) {
        control_->UserDir(szUserDir);
    }
}

int16_t CNimbrel::StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) {
    return control_ ? control_->StartDataDump(iPlnSN, iPlnType, fPromVer) : 0;
}

void CNimbrel::LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal, float fTrans,
                                float fRB, int16_t iParType, int16_t iLightType, float fRSFract) {
    if (control_) {
        control_->LoadBLine2Values(iProbe, iProbePresent, iLTCal, fTrans, fRB, iParType, iLightType,
                                   fRSFract);
    }
}

int CNimbrel::ParameterValues(int16_t iParamID, float fValue) {
    return control_ ? control_->ParameterValues(iParamID, fValue) : 0;
}

// The fallback is an explicit empty string and not the 0 of the numeric members, because a
// std::string built from a literal 0 would read through a null pointer.
std::string CNimbrel::GetBLine2() {
    return control_ ? control_->GetBLine2() : std::string();
}

void CNimbrel::NimbrelMode(int16_t iMode) {
    if (control_) {
        control_->NimbrelMode(iMode);
    }
}

void CNimbrel::RecordingMode(int16_t iRecordingMode) {
    if (control_) {
        control_->RecordingMode(iRecordingMode);
    }
}

void CNimbrel::NewFontSize(int16_t iFontIDX) {
    if (control_) {
        control_->NewFontSize(iFontIDX);
    }
}

int16_t CNimbrel::RecordKeyPressData(const std::string& szExtra) {
    return control_ ? control_->RecordKeyPressData(szExtra) : 0;
}

int16_t CNimbrel::GetMaxMinState() {
    return control_ ? control_->GetMaxMinState() : 0;
}

int16_t CNimbrel::WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType,
                                         int16_t iRecTypeLast, int16_t iRecTypeNext,
                                         int16_t bNimbrelWritten) {
    return control_ ? control_->WritePluginRecordPhase(iPluginType, iPhaseType, iRecTypeLast,
                                                       iRecTypeNext, bNimbrelWritten)
                    : 0;
}

void CNimbrel::LEDTuning(int16_t iPAR) {
    if (control_) {
        control_->LEDTuning(iPAR);
    }
}

void CNimbrel::DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                                   float fDisabledValue, const std::string& szDisabledText) {
    if (control_) {
        control_->DisableControlValue(sPluginType, sB4VarIndex, sDisabled, fDisabledValue,
                                      szDisabledText);
    }
}

void CNimbrel::ExternalEnable(int16_t bEnable) {
    if (control_) {
        control_->ExternalEnable(bEnable);
    }
}

// The fallback is -99.0, not 0, so a test against 0 does not detect an absent control. A caller
// that averages or plots the result has to filter this value out first.
double CNimbrel::GetRealTimeValues(int16_t iVarWanted) {
    return control_ ? control_->GetRealTimeValues(iVarWanted) : -99.0;
}
