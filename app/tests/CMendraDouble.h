#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/users/_DMendra.h"

// Test double of the users, parameters and settings control: records every call and answers
// from its table (by member name, out-parameters by "Member.param"), else with the failure
// value. A property put also sets the answer of its get. Tests fire events through sink.
class CMendraDouble : public _DMendra, public CControlDouble {
public:
    CMendraDouble(_DMendraEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Mendra", journal), sink(eventSink) {}

    _DMendraEvents& sink;

    int GetMemoryOK() override {
        Record("GetMemoryOK");
        return static_cast<int>(Number("GetMemoryOK", 0));
    }
    void SetMemoryOK(int newValue) override {
        Record("SetMemoryOK", newValue);
        Answer("GetMemoryOK", newValue);
    }
    std::string GetSzAppPath() override {
        Record("GetSzAppPath");
        return Text("GetSzAppPath");
    }
    void SetSzAppPath(const std::string& newValue) override {
        Record("SetSzAppPath", newValue);
        AnswerText("GetSzAppPath", newValue);
    }
    int GetPelnoConnected() override {
        Record("GetPelnoConnected");
        return static_cast<int>(Number("GetPelnoConnected", 0));
    }
    void SetPelnoConnected(int newValue) override {
        Record("SetPelnoConnected", newValue);
        Answer("GetPelnoConnected", newValue);
    }
    std::string GetSzUserDir() override {
        Record("GetSzUserDir");
        return Text("GetSzUserDir");
    }
    void SetSzUserDir(const std::string& newValue) override {
        Record("SetSzUserDir", newValue);
        AnswerText("GetSzUserDir", newValue);
    }
    int16_t GetIComPort() override {
        Record("GetIComPort");
        return static_cast<int16_t>(Number("GetIComPort", 0));
    }
    void SetIComPort(int16_t newValue) override {
        Record("SetIComPort", newValue);
        Answer("GetIComPort", newValue);
    }
    std::string GetSzUserName() override {
        Record("GetSzUserName");
        return Text("GetSzUserName");
    }
    void SetSzUserName(const std::string& newValue) override {
        Record("SetSzUserName", newValue);
        AnswerText("GetSzUserName", newValue);
    }
    std::string GetSzUserFileName() override {
        Record("GetSzUserFileName");
        return Text("GetSzUserFileName");
    }
    void SetSzUserFileName(const std::string& newValue) override {
        Record("SetSzUserFileName", newValue);
        AnswerText("GetSzUserFileName", newValue);
    }
    std::string GetSzSetFileName() override {
        Record("GetSzSetFileName");
        return Text("GetSzSetFileName");
    }
    void SetSzSetFileName(const std::string& newValue) override {
        Record("SetSzSetFileName", newValue);
        AnswerText("GetSzSetFileName", newValue);
    }
    int16_t GetISetIndex() override {
        Record("GetISetIndex");
        return static_cast<int16_t>(Number("GetISetIndex", 0));
    }
    void SetISetIndex(int16_t newValue) override {
        Record("SetISetIndex", newValue);
        Answer("GetISetIndex", newValue);
    }
    int16_t GetISetID() override {
        Record("GetISetID");
        return static_cast<int16_t>(Number("GetISetID", 0));
    }
    void SetISetID(int16_t newValue) override {
        Record("SetISetID", newValue);
        Answer("GetISetID", newValue);
    }
    std::string GetSzUserEmail() override {
        Record("GetSzUserEmail");
        return Text("GetSzUserEmail");
    }
    void SetSzUserEmail(const std::string& newValue) override {
        Record("SetSzUserEmail", newValue);
        AnswerText("GetSzUserEmail", newValue);
    }
    std::string GetSzExportFile() override {
        Record("GetSzExportFile");
        return Text("GetSzExportFile");
    }
    void SetSzExportFile(const std::string& newValue) override {
        Record("SetSzExportFile", newValue);
        AnswerText("GetSzExportFile", newValue);
    }
    int16_t GetIPluginType() override {
        Record("GetIPluginType");
        return static_cast<int16_t>(Number("GetIPluginType", 0));
    }
    void SetIPluginType(int16_t newValue) override {
        Record("SetIPluginType", newValue);
        Answer("GetIPluginType", newValue);
    }
    int16_t GetIPluginID() override {
        Record("GetIPluginID");
        return static_cast<int16_t>(Number("GetIPluginID", 0));
    }
    void SetIPluginID(int16_t newValue) override {
        Record("SetIPluginID", newValue);
        Answer("GetIPluginID", newValue);
    }
    int16_t GetIPluginIndex() override {
        Record("GetIPluginIndex");
        return static_cast<int16_t>(Number("GetIPluginIndex", 0));
    }
    void SetIPluginIndex(int16_t newValue) override {
        Record("SetIPluginIndex", newValue);
        Answer("GetIPluginIndex", newValue);
    }
    std::string GetSzPluginFileName() override {
        Record("GetSzPluginFileName");
        return Text("GetSzPluginFileName");
    }
    void SetSzPluginFileName(const std::string& newValue) override {
        Record("SetSzPluginFileName", newValue);
        AnswerText("GetSzPluginFileName", newValue);
    }
    int16_t GetIPluginPort() override {
        Record("GetIPluginPort");
        return static_cast<int16_t>(Number("GetIPluginPort", 0));
    }
    void SetIPluginPort(int16_t newValue) override {
        Record("SetIPluginPort", newValue);
        Answer("GetIPluginPort", newValue);
    }
    int AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                      int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) override {
        Record("AboutPelnoApp", szAppName, szDescription, iMajVer, iMinVer, iBetaVer);
        return static_cast<int>(Number("AboutPelnoApp", 0));
    }
    int AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                   const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                   float fEpromVer) override {
        Record("AboutPelno", iCheckSum, iRecPtr, iFreeRec, szPelnoTime, iPLNSN, iPLNType,
               fEpromVer);
        return static_cast<int>(Number("AboutPelno", 0));
    }
    void QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                 int16_t iRecTimeStore) override {
        Record("QInfoB1", iZType, iAVBit, iSampleFlow, iPumpMode, iRecTimeStore);
    }
    void DoQuickInfo() override { Record("DoQuickInfo"); }
    void QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX, float fFlowZero,
                 float fFlowX, float fPARX) override {
        Record("QInfoB3", fDeltaCool, fMaxCool, fMaxQ, fRadX, fFlowZero, fFlowX, fPARX);
    }
    void QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH, float fControlT,
                 float fControlP, int16_t iCType, int16_t iHType) override {
        Record("QInfoB4", fLAR, fFlow, fControlC, fControlH, fControlT, fControlP, iCType, iHType);
    }
    void QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff, float fHDiff,
                 float fCalCO2, float fCalH2O) override {
        Record("QInfoB5", fLowC, fLowH, fHighC, fHighH, fCDiff, fHDiff, fCalCO2, fCalH2O);
    }
    void QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER, int16_t iSN,
                 int16_t iPLNType, int16_t iDATAFREQ) override {
        Record("QInfoB8", iCheckSum, iRecPtr, iFreeRec, fPROMVER, iSN, iPLNType, iDATAFREQ);
    }
    void QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                 float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH) override {
        Record("QInfoB7", fRSFACC, fRSFACH, fASFACC, fASFACH, fdefaultRSFACC, fdefaultRSFACH,
               fdefaultASFACC, fdefaultASFACH);
    }
    int DoParametersEditors(int16_t iMode) override {
        Record("DoParametersEditors", iMode);
        return static_cast<int>(Number("DoParametersEditors", 0));
    }
    int DoUserLogin(const std::string& szPelnoUserList) override {
        Record("DoUserLogin", szPelnoUserList);
        return static_cast<int>(Number("DoUserLogin", 0));
    }
    std::string GetNextBLine(int16_t iParamIDX) override {
        Record("GetNextBLine", iParamIDX);
        return Text("GetNextBLine");
    }
    void ToOff(int16_t iReason) override { Record("ToOff", iReason); }
    int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) override {
        Record("WriteFileHeaderInfo", szTabrixName, iMode);
        return static_cast<int>(Number("WriteFileHeaderInfo", 0));
    }
    int WriteControlValues() override {
        Record("WriteControlValues");
        return static_cast<int>(Number("WriteControlValues", 0));
    }
    int Recording(int16_t iRecording) override {
        Record("Recording", iRecording);
        return static_cast<int>(Number("Recording", 0));
    }
    int WriteSystemSettings() override {
        Record("WriteSystemSettings");
        return static_cast<int>(Number("WriteSystemSettings", 0));
    }
    int DoPlaceHolderRecording(int16_t iModeReason) override {
        Record("DoPlaceHolderRecording", iModeReason);
        return static_cast<int>(Number("DoPlaceHolderRecording", 0));
    }
    int DoSettingsEditor() override {
        Record("DoSettingsEditor");
        return static_cast<int>(Number("DoSettingsEditor", 0));
    }
    int DoPreferences(const std::string& szUserFileName, int16_t iMode) override {
        Record("DoPreferences", szUserFileName, iMode);
        return static_cast<int>(Number("DoPreferences", 0));
    }
    int DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                           int16_t iMode, int16_t iVarIDX) override {
        Record("DoGraphPreferences", szSetFileName, iIDX, iID, iMode, iVarIDX);
        return static_cast<int>(Number("DoGraphPreferences", 0));
    }
    int UserLoggedIn() override {
        Record("UserLoggedIn");
        return static_cast<int>(Number("UserLoggedIn", 0));
    }
    int16_t DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                     int16_t iPluginPort, int16_t iPluginError) override {
        Record("DoConnectionConfirmation", iComPort, iError, bPluginError, iPluginPort,
               iPluginError);
        return static_cast<int16_t>(Number("DoConnectionConfirmation", 0));
    }
    int DoSplash() override {
        Record("DoSplash");
        return static_cast<int>(Number("DoSplash", 0));
    }
    void QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                 float fRB, int16_t iPARType, int16_t iLightType, float fRSFract) override {
        Record("QInfoB2", iProbeType, iProbeConnected, iLTCal, fTrans, fRB, iPARType, iLightType,
               fRSFract);
    }
    std::string GetParamFileName() override {
        Record("GetParamFileName");
        return Text("GetParamFileName");
    }
    int16_t GetParamIDX() override {
        Record("GetParamIDX");
        return static_cast<int16_t>(Number("GetParamIDX", 0));
    }
    void GetHelp(int16_t iContext) override { Record("GetHelp", iContext); }
    float GetParameterValue(int16_t iParamIDX, float fErrVal) override {
        Record("GetParameterValue", iParamIDX, fErrVal);
        return static_cast<float>(Number("GetParameterValue", fErrVal));
    }
    int DoInternalRecordingOptions() override {
        Record("DoInternalRecordingOptions");
        return static_cast<int>(Number("DoInternalRecordingOptions", 0));
    }
    int WriteControlValuesB2() override {
        Record("WriteControlValuesB2");
        return static_cast<int>(Number("WriteControlValuesB2", 0));
    }
    int16_t PelnoProbeMode() override {
        Record("PelnoProbeMode");
        return static_cast<int16_t>(Number("PelnoProbeMode", 0));
    }
    void DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                 int16_t iID) override {
        Record("DoRefreshSettingsEditor", iMode, szFile, iIDX, iID);
    }
    std::string FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                             int16_t iPARType, int16_t iLightType, float fRSFract) override {
        Record("FormatBLine2", iProbeType, iLTCal, fTrans, fRB, iPARType, iLightType, fRSFract);
        return Text("FormatBLine2");
    }
    std::string FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                             int16_t iControlT, int16_t iControlP, int16_t iCType,
                             int16_t iHType) override {
        Record("FormatBLine4", fLAR, fFlow, iControlC, iControlH, iControlT, iControlP, iCType,
               iHType);
        return Text("FormatBLine4");
    }
    int PrepareB3ForRecording(int16_t iLightType) override {
        Record("PrepareB3ForRecording", iLightType);
        return static_cast<int>(Number("PrepareB3ForRecording", 0));
    }
    float GetTransForRecording(int16_t iLightType) override {
        Record("GetTransForRecording", iLightType);
        return static_cast<float>(Number("GetTransForRecording", 0.0f));
    }
    std::string GetPreparedB3ForRecording() override {
        Record("GetPreparedB3ForRecording");
        return Text("GetPreparedB3ForRecording");
    }
    int16_t GetParamID() override {
        Record("GetParamID");
        return static_cast<int16_t>(Number("GetParamID", 0));
    }
    void DoParametersDetails() override { Record("DoParametersDetails"); }
    void PlnSysTime(const std::string& szPlnSysTime) override {
        Record("PlnSysTime", szPlnSysTime);
    }
    int GetLogDetails(const std::string& szLogFile, int16_t iMode) override {
        Record("GetLogDetails", szLogFile, iMode);
        return static_cast<int>(Number("GetLogDetails", 0));
    }
    std::string GetHelpFileName(int16_t iHelpFile) override {
        Record("GetHelpFileName", iHelpFile);
        return Text("GetHelpFileName");
    }
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) override {
        Record("SavePluginData", szPluginData, iPluginType);
        return static_cast<int16_t>(Number("SavePluginData", 0));
    }
    int16_t CanLEDTune() override {
        Record("CanLEDTune");
        return static_cast<int16_t>(Number("CanLEDTune", 0));
    }
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode) override {
        Record("WritePluginFileHeaderInfo", szTabrixName, iPluginType, szPluginInfo, iMode);
        return static_cast<int16_t>(Number("WritePluginFileHeaderInfo", 0));
    }
    std::string FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow, int16_t iControlC,
                                       int16_t iControlH, int16_t iControlT, int16_t iControlP,
                                       int16_t iCType, int16_t iHType) override {
        Record("FormatRestorableBLine4", bSave, fLAR, fFlow, iControlC, iControlH, iControlT,
               iControlP, iCType, iHType);
        return Text("FormatRestorableBLine4");
    }
    std::string FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear, int16_t iHour,
                             int16_t iMin) override {
        Record("FormatBLine6", iDay, iMonth, i2DigitYear, iHour, iMin);
        return Text("FormatBLine6");
    }
    int16_t CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected) override {
        Record("CheckPelnoProbeStatus", iB2ProbeType, iB2ProbeConnected);
        return static_cast<int16_t>(Number("CheckPelnoProbeStatus", 0));
    }
    int16_t CheckPelnoProbeStatusCode(int16_t iB2ProbeType, int16_t iPelnoStatusCode) override {
        Record("CheckPelnoProbeStatusCode", iB2ProbeType, iPelnoStatusCode);
        return static_cast<int16_t>(Number("CheckPelnoProbeStatusCode", 0));
    }
    void PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState) override {
        Record("PelnoStatus", iPELNOMode, iRecordingIDX, iPluginState);
    }
    int DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) override {
        Record("DoUserLoginEx", szPelnoUserList, a_AutoLogin);
        return static_cast<int>(Number("DoUserLoginEx", 0));
    }
    void AboutBox() override { Record("AboutBox"); }
};
