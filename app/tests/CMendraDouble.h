/*
 * Stands in for the users control so that code written against _DMendra can run in a test without
 * the real control. An override does no work of its own: it passes its member name and its
 * arguments to CControlDouble. Void members go to Record, property puts to Put, and members with a
 * result to Reply, or to Record followed by Number where the fallback has to be chosen on the
 * spot. State lives in the base's answer table, so one call affects a later one just where Put
 * links a set to its get. The opposite direction, from control to dialog, runs through sink.
 */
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
    // The name "Mendra" tells this control's calls from those of a double built with another name.
    // The journal is optional and held by pointer; this class neither creates nor deletes it, so a
    // test that passes one must keep it alive as long as the double makes calls.
    CMendraDouble(_DMendraEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Mendra", journal), sink(eventSink) {}

    // Public so that a test can call the event methods directly, as the control would. It is a
    // reference to the caller's object, so the sink has to outlive the double, and it can't be
    // pointed at another sink later.
    _DMendraEvents& sink;

    // The string is the key into the answer table and the compiler doesn't check it against the
    // method name. Renaming the member in the interface therefore means changing the key here and
    // in the tests that script it, or the answer is no longer found.
    int GetMemoryOK() override { return Reply<int>("GetMemoryOK"); }
    // Put takes two keys: the first is the call to record, the second the get whose answer becomes
    // newValue. After SetMemoryOK(1), GetMemoryOK() gives 1. A wrong second key would still
    // compile but leave the get unchanged.
    void SetMemoryOK(int newValue) override { Put("SetMemoryOK", "GetMemoryOK", newValue); }
    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    int GetPelnoConnected() override { return Reply<int>("GetPelnoConnected"); }
    void SetPelnoConnected(int newValue) override {
        Put("SetPelnoConnected", "GetPelnoConnected", newValue);
    }
    std::string GetSzUserDir() override { return Reply<std::string>("GetSzUserDir"); }
    void SetSzUserDir(const std::string& newValue) override {
        Put("SetSzUserDir", "GetSzUserDir", newValue);
    }
    // The type given to Reply is the interface's return type, here int16_t and not int, so the
    // answer comes back in the width that callers of the real control see.
    int16_t GetIComPort() override { return Reply<int16_t>("GetIComPort"); }
    void SetIComPort(int16_t newValue) override { Put("SetIComPort", "GetIComPort", newValue); }
    std::string GetSzUserName() override { return Reply<std::string>("GetSzUserName"); }
    void SetSzUserName(const std::string& newValue) override {
        Put("SetSzUserName", "GetSzUserName", newValue);
    }
    std::string GetSzUserFileName() override { return Reply<std::string>("GetSzUserFileName"); }
    void SetSzUserFileName(const std::string& newValue) override {
        Put("SetSzUserFileName", "GetSzUserFileName", newValue);
    }
    std::string GetSzSetFileName() override { return Reply<std::string>("GetSzSetFileName"); }
    void SetSzSetFileName(const std::string& newValue) override {
        Put("SetSzSetFileName", "GetSzSetFileName", newValue);
    }
    // Index and ID are two independent properties here. Putting one doesn't move the other, so a
    // test that needs a matching pair must set both.
    int16_t GetISetIndex() override { return Reply<int16_t>("GetISetIndex"); }
    void SetISetIndex(int16_t newValue) override { Put("SetISetIndex", "GetISetIndex", newValue); }
    int16_t GetISetID() override { return Reply<int16_t>("GetISetID"); }
    void SetISetID(int16_t newValue) override { Put("SetISetID", "GetISetID", newValue); }
    std::string GetSzUserEmail() override { return Reply<std::string>("GetSzUserEmail"); }
    void SetSzUserEmail(const std::string& newValue) override {
        Put("SetSzUserEmail", "GetSzUserEmail", newValue);
    }
    std::string GetSzExportFile() override { return Reply<std::string>("GetSzExportFile"); }
    void SetSzExportFile(const std::string& newValue) override {
        Put("SetSzExportFile", "GetSzExportFile", newValue);
    }
    int16_t GetIPluginType() override { return Reply<int16_t>("GetIPluginType"); }
    void SetIPluginType(int16_t newValue) override {
        Put("SetIPluginType", "GetIPluginType", newValue);
    }
    int16_t GetIPluginID() override { return Reply<int16_t>("GetIPluginID"); }
    void SetIPluginID(int16_t newValue) override { Put("SetIPluginID", "GetIPluginID", newValue); }
    int16_t GetIPluginIndex() override { return Reply<int16_t>("GetIPluginIndex"); }
    void SetIPluginIndex(int16_t newValue) override {
        Put("SetIPluginIndex", "GetIPluginIndex", newValue);
    }
    std::string GetSzPluginFileName() override { return Reply<std::string>("GetSzPluginFileName"); }
    void SetSzPluginFileName(const std::string& newValue) override {
        Put("SetSzPluginFileName", "GetSzPluginFileName", newValue);
    }
    int16_t GetIPluginPort() override { return Reply<int16_t>("GetIPluginPort"); }
    void SetIPluginPort(int16_t newValue) override {
        Put("SetIPluginPort", "GetIPluginPort", newValue);
    }
    int AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                      int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) override {
        return Reply<int>("AboutPelnoApp", szAppName, szDescription, iMajVer, iMinVer, iBetaVer);
    }
    int AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                   const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                   float fEpromVer) override {
        return Reply<int>("AboutPelno", iCheckSum, iRecPtr, iFreeRec, szPelnoTime, iPLNSN, iPLNType,
                          fEpromVer);
    }
    // The QInfo members return nothing, so there is no answer to script; a test can only check
    // that they were called and with what. The arguments are recorded in the order of the
    // signature, and an expectation has to list them in that order.
    void QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                 int16_t iRecTimeStore) override {
        Record("QInfoB1", iZType, iAVBit, iSampleFlow, iPumpMode, iRecTimeStore);
    }
    void DoQuickInfo() override { Record("DoQuickInfo"); }
    void QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX, float fFlowZero,
                 float fFlowX, float fPARX) override {
        Record("QInfoB3", fDeltaCool, fMaxCool, fMaxQ, fRadX, fFlowZero, fFlowX, fPARX);
    }
    // The control values are floats here but int16_t in FormatBLine4, so a fraction survives in
    // this call and not in that one: 400.5 is recorded here as 400.5, while the same value passed
    // to FormatBLine4 is converted to 400 before the double sees it.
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
    // The four factors in use come first and the four defaults after them in the same order. All
    // eight are floats, so a swapped pair would compile and show up only in the recorded values.
    void QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                 float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH) override {
        Record("QInfoB7", fRSFACC, fRSFACH, fASFACC, fASFACH, fdefaultRSFACC, fdefaultRSFACH,
               fdefaultASFACC, fdefaultASFACH);
    }
    // No editor opens and no parameter changes. Code that reads GetParamFileName, GetParamIDX or
    // GetParamID afterwards gets what the test put in the table for those members, whatever iMode
    // was.
    int DoParametersEditors(int16_t iMode) override {
        return Reply<int>("DoParametersEditors", iMode);
    }
    // Logging in changes no state: UserLoggedIn, GetSzUserName and GetSzUserDir keep their own
    // answers. To play a successful login, a test scripts this result and those members as well.
    int DoUserLogin(const std::string& szPelnoUserList) override {
        return Reply<int>("DoUserLogin", szPelnoUserList);
    }
    // The answer is found under the member name, not under iParamIDX. The index is recorded, so a
    // test can check which line was asked for, but it doesn't select the text.
    std::string GetNextBLine(int16_t iParamIDX) override {
        return Reply<std::string>("GetNextBLine", iParamIDX);
    }
    void ToOff(int16_t iReason) override { Record("ToOff", iReason); }
    // Nothing is written to disk. The result is the scripted one, which lets a test drive the
    // caller's success and failure paths without a file.
    int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) override {
        return Reply<int>("WriteFileHeaderInfo", szTabrixName, iMode);
    }
    int WriteControlValues() override { return Reply<int>("WriteControlValues"); }
    int Recording(int16_t iRecording) override { return Reply<int>("Recording", iRecording); }
    int WriteSystemSettings() override { return Reply<int>("WriteSystemSettings"); }
    int DoPlaceHolderRecording(int16_t iModeReason) override {
        return Reply<int>("DoPlaceHolderRecording", iModeReason);
    }
    int DoSettingsEditor() override { return Reply<int>("DoSettingsEditor"); }
    int DoPreferences(const std::string& szUserFileName, int16_t iMode) override {
        return Reply<int>("DoPreferences", szUserFileName, iMode);
    }
    int DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                           int16_t iMode, int16_t iVarIDX) override {
        return Reply<int>("DoGraphPreferences", szSetFileName, iIDX, iID, iMode, iVarIDX);
    }
    int UserLoggedIn() override { return Reply<int>("UserLoggedIn"); }
    // One answer covers both ports: the errors of the main port and of the plugin port are
    // recorded as arguments but don't influence the reply.
    int16_t DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                     int16_t iPluginPort, int16_t iPluginError) override {
        return Reply<int16_t>("DoConnectionConfirmation", iComPort, iError, bPluginError,
                              iPluginPort, iPluginError);
    }
    int DoSplash() override { return Reply<int>("DoSplash"); }
    void QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                 float fRB, int16_t iPARType, int16_t iLightType, float fRSFract) override {
        Record("QInfoB2", iProbeType, iProbeConnected, iLTCal, fTrans, fRB, iPARType, iLightType,
               fRSFract);
    }
    std::string GetParamFileName() override { return Reply<std::string>("GetParamFileName"); }
    int16_t GetParamIDX() override { return Reply<int16_t>("GetParamIDX"); }
    void GetHelp(int16_t iContext) override { Record("GetHelp", iContext); }
    // Record and Number are called separately because the fallback depends on the argument. With
    // no scripted answer the caller gets its own error value back: GetParameterValue(3, -1.0f)
    // returns -1.0f. Reply takes no such fallback.
    float GetParameterValue(int16_t iParamIDX, float fErrVal) override {
        Record("GetParameterValue", iParamIDX, fErrVal);
        // The cast narrows the answer to the interface's float. A scripted 0.1 comes back as 0.1f,
        // so a test should compare it with a float and not with the double 0.1.
        return static_cast<float>(Number("GetParameterValue", fErrVal));
    }
    int DoInternalRecordingOptions() override { return Reply<int>("DoInternalRecordingOptions"); }
    int WriteControlValuesB2() override { return Reply<int>("WriteControlValuesB2"); }
    int16_t PelnoProbeMode() override { return Reply<int16_t>("PelnoProbeMode"); }
    void DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                 int16_t iID) override {
        Record("DoRefreshSettingsEditor", iMode, szFile, iIDX, iID);
    }
    // No text is put together from the arguments. A test that needs a line in the real layout has
    // to supply the whole string as the answer.
    std::string FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                             int16_t iPARType, int16_t iLightType, float fRSFract) override {
        return Reply<std::string>("FormatBLine2", iProbeType, iLTCal, fTrans, fRB, iPARType,
                                  iLightType, fRSFract);
    }
    std::string FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                             int16_t iControlT, int16_t iControlP, int16_t iCType,
                             int16_t iHType) override {
        return Reply<std::string>("FormatBLine4", fLAR, fFlow, iControlC, iControlH, iControlT,
                                  iControlP, iCType, iHType);
    }
    // Preparing doesn't feed GetPreparedB3ForRecording below: the two have separate keys, so a
    // test scripts the result here and the prepared line there.
    int PrepareB3ForRecording(int16_t iLightType) override {
        return Reply<int>("PrepareB3ForRecording", iLightType);
    }
    // Falls back to 0.0f when the test scripts nothing, so the caller then works with a
    // transmission factor of zero. iLightType is recorded but not passed to Number.
    float GetTransForRecording(int16_t iLightType) override {
        Record("GetTransForRecording", iLightType);
        return static_cast<float>(Number("GetTransForRecording", 0.0f));
    }
    std::string GetPreparedB3ForRecording() override {
        return Reply<std::string>("GetPreparedB3ForRecording");
    }
    int16_t GetParamID() override { return Reply<int16_t>("GetParamID"); }
    void DoParametersDetails() override { Record("DoParametersDetails"); }
    void PlnSysTime(const std::string& szPlnSysTime) override {
        Record("PlnSysTime", szPlnSysTime);
    }
    int GetLogDetails(const std::string& szLogFile, int16_t iMode) override {
        return Reply<int>("GetLogDetails", szLogFile, iMode);
    }
    std::string GetHelpFileName(int16_t iHelpFile) override {
        return Reply<std::string>("GetHelpFileName", iHelpFile);
    }
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) override {
        return Reply<int16_t>("SavePluginData", szPluginData, iPluginType);
    }
    int16_t CanLEDTune() override { return Reply<int16_t>("CanLEDTune"); }
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode) override {
        return Reply<int16_t>("WritePluginFileHeaderInfo", szTabrixName, iPluginType, szPluginInfo,
                              iMode);
    }
    // Takes the arguments of FormatBLine4 with bSave in front, but answers under its own key. A
    // string scripted for FormatBLine4 isn't returned here.
    std::string FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow, int16_t iControlC,
                                       int16_t iControlH, int16_t iControlT, int16_t iControlP,
                                       int16_t iCType, int16_t iHType) override {
        return Reply<std::string>("FormatRestorableBLine4", bSave, fLAR, fFlow, iControlC,
                                  iControlH, iControlT, iControlP, iCType, iHType);
    }
    std::string FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear, int16_t iHour,
                             int16_t iMin) override {
        return Reply<std::string>("FormatBLine6", iDay, iMonth, i2DigitYear, iHour, iMin);
    }
    // This member and CheckPelnoProbeStatusCode take two int16_t each and differ in the meaning of
    // the second. They have separate answers, so a test must script the one that the code under
    // test really calls.
    int16_t CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected) override {
        return Reply<int16_t>("CheckPelnoProbeStatus", iB2ProbeType, iB2ProbeConnected);
    }
    int16_t CheckPelnoProbeStatusCode(int16_t iB2ProbeType, int16_t iPelnoStatusCode) override {
        return Reply<int16_t>("CheckPelnoProbeStatusCode", iB2ProbeType, iPelnoStatusCode);
    }
    void PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState) override {
        Record("PelnoStatus", iPELNOMode, iRecordingIDX, iPluginState);
    }
    // Has its own key beside DoUserLogin. If the caller changes from one to the other, the
    // scripted answer and the expected call name must change with it.
    int DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) override {
        return Reply<int>("DoUserLoginEx", szPelnoUserList, a_AutoLogin);
    }
    void AboutBox() override { Record("AboutBox"); }
};
