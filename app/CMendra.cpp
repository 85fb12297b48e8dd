/*
 * Forwards calls one to one to the object behind control_, which does the real work on users,
 * settings, parameters and dialogs. Each method tests control_ first, so calls made while it is
 * null are harmless: setters and notifications do nothing, and getters and commands return 0 or an
 * empty string. GetParameterValue is the exception and returns the caller's error value. A caller
 * cannot tell such a 0 from one the control itself returned. Nothing is cached or checked here, so
 * arguments must already be in the order and units the control expects.
 */
#include "app/CMendra.h"

// Without a control the path is dropped, not remembered. It has to be set again once control_
// exists, and the same goes for the other setters.
void CMendra::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

void CMendra::SetPelnoConnected(int newValue) {
    if (control_) {
        control_->SetPelnoConnected(newValue);
    }
}

std::string CMendra::GetSzUserDir() {
    return control_ ? control_->GetSzUserDir() : std::string();
}

// Returns 0 without a control. OnComPortCommand also uses 0 for a null port, so with both absent
// the two compare equal and no port change is reported.
int16_t CMendra::GetIComPort() {
    return control_ ? control_->GetIComPort() : 0;
}

std::string CMendra::GetSzUserName() {
    return control_ ? control_->GetSzUserName() : std::string();
}

// An empty name makes OnComPortCommand leave before it opens the preferences, so the missing
// control is handled there without a special case.
std::string CMendra::GetSzUserFileName() {
    return control_ ? control_->GetSzUserFileName() : std::string();
}

// One third of the set's identity; GetISetIndex and GetISetID supply the rest, and RefreshSetFiles
// reads all three together. OnGraphPreferences stops when this name is empty.
std::string CMendra::GetSzSetFileName() {
    return control_ ? control_->GetSzSetFileName() : std::string();
}

// Name, index and ID are set by three separate calls, and nothing here ties them together. Code
// that moves to another set has to update each of them.
void CMendra::SetSzSetFileName(const std::string& newValue) {
    if (control_) {
        control_->SetSzSetFileName(newValue);
    }
}

int16_t CMendra::GetISetIndex() {
    return control_ ? control_->GetISetIndex() : 0;
}

void CMendra::SetISetIndex(int16_t newValue) {
    if (control_) {
        control_->SetISetIndex(newValue);
    }
}

int16_t CMendra::GetISetID() {
    return control_ ? control_->GetISetID() : 0;
}

void CMendra::SetISetID(int16_t newValue) {
    if (control_) {
        control_->SetISetID(newValue);
    }
}

std::string CMendra::GetSzUserEmail() {
    return control_ ? control_->GetSzUserEmail() : std::string();
}

std::string CMendra::GetSzExportFile() {
    return control_ ? control_->GetSzExportFile() : std::string();
}

void CMendra::SetSzExportFile(const std::string& newValue) {
    if (control_) {
        control_->SetSzExportFile(newValue);
    }
}

// The main dialog treats type 0 as no add-on, so a null control looks the same as a setup without
// one.
int16_t CMendra::GetIPluginType() {
    return control_ ? control_->GetIPluginType() : 0;
}

int16_t CMendra::GetIPluginID() {
    return control_ ? control_->GetIPluginID() : 0;
}

int16_t CMendra::GetIPluginIndex() {
    return control_ ? control_->GetIPluginIndex() : 0;
}

std::string CMendra::GetSzPluginFileName() {
    return control_ ? control_->GetSzPluginFileName() : std::string();
}

// OnComPortCommand reads this before and after the preferences dialog to detect a change, so the
// value must come fresh from the control on each call.
int16_t CMendra::GetIPluginPort() {
    return control_ ? control_->GetIPluginPort() : 0;
}

int CMendra::AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                           int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) {
    return control_ ? control_->AboutPelnoApp(szAppName, szDescription, iMajVer, iMinVer, iBetaVer)
                    : 0;
}

// A 0 counts as failure for OnAboutPelno, which then shows a message box; a null control gives
// that same result.
int CMendra::AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                        const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                        float fEpromVer) {
    return control_ ? control_->AboutPelno(iCheckSum, iRecPtr, iFreeRec, szPelnoTime, iPLNSN,
                                           iPLNType, fEpromVer)
                    : 0;
}

// Five arguments of the same type follow each other, so two swapped values would compile without
// complaint. Keep the order equal to the control's when changing either side.
void CMendra::QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                      int16_t iRecTimeStore) {
    if (control_) {
        control_->QInfoB1(iZType, iAVBit, iSampleFlow, iPumpMode, iRecTimeStore);
    }
}

void CMendra::DoQuickInfo() {
    if (control_) {
        control_->DoQuickInfo();
    }
}

void CMendra::QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX, float fFlowZero,
                      float fFlowX, float fPARX) {
    if (control_) {
        control_->QInfoB3(fDeltaCool, fMaxCool, fMaxQ, fRadX, fFlowZero, fFlowX, fPARX);
    }
}

void CMendra::QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH, float fControlT,
                      float fControlP, int16_t iCType, int16_t iHType) {
    if (control_) {
        control_->QInfoB4(fLAR, fFlow, fControlC, fControlH, fControlT, fControlP, iCType, iHType);
    }
}

void CMendra::QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff,
                      float fHDiff, float fCalCO2, float fCalH2O) {
    if (control_) {
        control_->QInfoB5(fLowC, fLowH, fHighC, fHighH, fCDiff, fHDiff, fCalCO2, fCalH2O);
    }
}

void CMendra::QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER,
                      int16_t iSN, int16_t iPLNType, int16_t iDATAFREQ) {
    if (control_) {
        control_->QInfoB8(iCheckSum, iRecPtr, iFreeRec, fPROMVER, iSN, iPLNType, iDATAFREQ);
    }
}

// The four factors in use come first, then their four defaults in the same order: RSFACC, RSFACH,
// ASFACC, ASFACH. With eight floats in a row, the compiler cannot notice a shifted pair.
void CMendra::QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                      float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                      float fdefaultASFACH) {
    if (control_) {
        control_->QInfoB7(fRSFACC, fRSFACH, fASFACC, fASFACH, fdefaultRSFACC, fdefaultRSFACH,
                          fdefaultASFACC, fdefaultASFACH);
    }
}

// OnSettingsCommand goes on only when this returns exactly 1, so the 0 for a null control acts
// like a cancelled editor and nothing is reloaded.
int CMendra::DoParametersEditors(int16_t iMode) {
    return control_ ? control_->DoParametersEditors(iMode) : 0;
}

int CMendra::DoUserLogin(const std::string& szPelnoUserList) {
    return control_ ? control_->DoUserLogin(szPelnoUserList) : 0;
}

std::string CMendra::GetNextBLine(int16_t iParamIDX) {
    return control_ ? control_->GetNextBLine(iParamIDX) : std::string();
}

void CMendra::ToOff(int16_t iReason) {
    if (control_) {
        control_->ToOff(iReason);
    }
}

int CMendra::WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) {
    return control_ ? control_->WriteFileHeaderInfo(szTabrixName, iMode) : 0;
}

int CMendra::WriteControlValues() {
    return control_ ? control_->WriteControlValues() : 0;
}

int CMendra::Recording(int16_t iRecording) {
    return control_ ? control_->Recording(iRecording) : 0;
}

int CMendra::WriteSystemSettings() {
    return control_ ? control_->WriteSystemSettings() : 0;
}

int CMendra::DoPlaceHolderRecording(int16_t iModeReason) {
    return control_ ? control_->DoPlaceHolderRecording(iModeReason) : 0;
}

// Here the caller accepts any nonzero result, unlike DoParametersEditors, DoPreferences and
// DoGraphPreferences, which are compared with 1.
int CMendra::DoSettingsEditor() {
    return control_ ? control_->DoSettingsEditor() : 0;
}

int CMendra::DoPreferences(const std::string& szUserFileName, int16_t iMode) {
    return control_ ? control_->DoPreferences(szUserFileName, iMode) : 0;
}

// The file name, index and ID choose the set; iMode and iVarIDX come from the graph's current mode
// and variable, so the dialog can match what is on screen.
int CMendra::DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                                int16_t iMode, int16_t iVarIDX) {
    return control_ ? control_->DoGraphPreferences(szSetFileName, iIDX, iID, iMode, iVarIDX) : 0;
}

int CMendra::UserLoggedIn() {
    return control_ ? control_->UserLoggedIn() : 0;
}

// The analyser's port and error come first, then three values for the add-on: flag, port, error.
// All five are int16_t, so the order is the only protection against mixing them up.
int16_t CMendra::DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                          int16_t iPluginPort, int16_t iPluginError) {
    return control_ ? control_->DoConnectionConfirmation(iComPort, iError, bPluginError,
                                                         iPluginPort, iPluginError)
                    : 0;
}

void CMendra::QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                      float fRB, int16_t iPARType, int16_t iLightType, float fRSFract) {
    if (control_) {
        control_->QInfoB2(iProbeType, iProbeConnected, iLTCal, fTrans, fRB, iPARType, iLightType,
                          fRSFract);
    }
}

std::string CMendra::GetParamFileName() {
    return control_ ? control_->GetParamFileName() : std::string();
}

int16_t CMendra::GetParamIDX() {
    return control_ ? control_->GetParamIDX() : 0;
}

// The context must fit in an int16_t, whose largest value is 32767. The menu passes -1 and 10350,
// both within range.
void CMendra::GetHelp(int16_t iContext) {
    if (control_) {
        control_->GetHelp(iContext);
    }
}

// With no control the caller's own error value comes back, so a call with -1.0 returns -1.0.
// Choose a value the parameter cannot have, otherwise a failure looks like a real reading.
float CMendra::GetParameterValue(int16_t iParamIDX, float fErrVal) {
    return control_ ? control_->GetParameterValue(iParamIDX, fErrVal) : fErrVal;
}

int CMendra::DoInternalRecordingOptions() {
    return control_ ? control_->DoInternalRecordingOptions() : 0;
}

int CMendra::WriteControlValuesB2() {
    return control_ ? control_->WriteControlValuesB2() : 0;
}

// A null control gives 0, which is not the soil chamber value 5, so RefreshSetFiles then takes the
// recording and graph branch.
int16_t CMendra::PelnoProbeMode() {
    return control_ ? control_->PelnoProbeMode() : 0;
}

void CMendra::DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                      int16_t iID) {
    if (control_) {
        control_->DoRefreshSettingsEditor(iMode, szFile, iIDX, iID);
    }
}

std::string CMendra::FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                                  int16_t iPARType, int16_t iLightType, float fRSFract) {
    return control_ ? control_->FormatBLine2(iProbeType, iLTCal, fTrans, fRB, iPARType, iLightType,
                                             fRSFract)
                    : std::string();
}

// The four control values are int16_t here but float in QInfoB4. Passing the same float to both
// loses the fraction in this one: 400.5 arrives as 400.
std::string CMendra::FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                                  int16_t iControlT, int16_t iControlP, int16_t iCType,
                                  int16_t iHType) {
    return control_ ? control_->FormatBLine4(fLAR, fFlow, iControlC, iControlH, iControlT,
                                             iControlP, iCType, iHType)
                    : std::string();
}

// Reports only a number; the text is fetched separately with GetPreparedB3ForRecording. Without a
// control the pair gives 0 and an empty string.
int CMendra::PrepareB3ForRecording(int16_t iLightType) {
    return control_ ? control_->PrepareB3ForRecording(iLightType) : 0;
}

std::string CMendra::GetPreparedB3ForRecording() {
    return control_ ? control_->GetPreparedB3ForRecording() : std::string();
}

int16_t CMendra::GetParamID() {
    return control_ ? control_->GetParamID() : 0;
}

void CMendra::DoParametersDetails() {
    if (control_) {
        control_->DoParametersDetails();
    }
}

void CMendra::PlnSysTime(const std::string& szPlnSysTime) {
    if (control_) {
        control_->PlnSysTime(szPlnSysTime);
    }
}

int CMendra::GetLogDetails(const std::string& szLogFile, int16_t iMode) {
    return control_ ? control_->GetLogDetails(szLogFile, iMode) : 0;
}

int16_t CMendra::SavePluginData(const std::string& szPluginData, int16_t iPluginType) {
    return control_ ? control_->SavePluginData(szPluginData, iPluginType) : 0;
}

// The tuning command starts only on a nonzero result, so a null control blocks it.
int16_t CMendra::CanLEDTune() {
    return control_ ? control_->CanLEDTune() : 0;
}

// Add-on type and info sit between the name and the mode, so iMode is last here as it is in
// WriteFileHeaderInfo.
int16_t CMendra::WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                           const std::string& szPluginInfo, int16_t iMode) {
    return control_
               ? control_->WritePluginFileHeaderInfo(szTabrixName, iPluginType, szPluginInfo, iMode)
               : 0;
}

// Takes the arguments of FormatBLine4 with bSave put in front, so a change to that list has to be
// made in both.
std::string CMendra::FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow,
                                            int16_t iControlC, int16_t iControlH, int16_t iControlT,
                                            int16_t iControlP, int16_t iCType, int16_t iHType) {
    return control_ ? control_->FormatRestorableBLine4(bSave, fLAR, fFlow, iControlC, iControlH,
                                                       iControlT, iControlP, iCType, iHType)
                    : std::string();
}

// Day comes before month and the year has two digits: 5 March 2024 at 14:30 is passed as 5, 3, 24,
// 14, 30. No range is checked here.
std::string CMendra::FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear, int16_t iHour,
                                  int16_t iMin) {
    return control_ ? control_->FormatBLine6(iDay, iMonth, i2DigitYear, iHour, iMin)
                    : std::string();
}

int16_t CMendra::CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected) {
    return control_ ? control_->CheckPelnoProbeStatus(iB2ProbeType, iB2ProbeConnected) : 0;
}

// The second argument is a status code, while CheckPelnoProbeStatus takes the connected value from
// block 2. Both are int16_t, so calling the wrong one of the pair still compiles.
int16_t CMendra::CheckPelnoProbeStatusCode(int16_t iB2ProbeType, int16_t iPelnoStatusCode) {
    return control_ ? control_->CheckPelnoProbeStatusCode(iB2ProbeType, iPelnoStatusCode) : 0;
}

void CMendra::PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState) {
    if (control_) {
        control_->PelnoStatus(iPELNOMode, iRecordingIDX, iPluginState);
    }
}

// Goes to its own entry in the control and not through DoUserLogin, so a change made to one login
// call does not reach the other.
int CMendra::DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) {
    return control_ ? control_->DoUserLoginEx(szPelnoUserList, a_AutoLogin) : 0;
}
