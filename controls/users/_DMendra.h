/*
 * Declares the two abstract interfaces between the Mendra control and its surroundings, which face
 * opposite ways. Callers drive the control through _DMendra: they set properties, hand over
 * instrument values and settings, and start dialogs, formatting and file writes. The control calls
 * back through _DMendraEvents to deliver text lines, ask for editors or fetch values that the
 * other side holds. There are no data members or bodies here, so state and error handling belong
 * to the implementing classes. Long runs of arguments share one type, so their order is the main
 * thing to check at each call.
 */
#pragma once

#include <cstdint>
#include <string>

// Events of the users, parameters and settings control. The main window implements the sink;
// the control calls it synchronously, so the handler has run when the call returns.
// Out-parameters are references that the control presets before it fires.
class _DMendraEvents {
public:
    // Lets a sink be destroyed through a pointer to this interface; without a virtual destructor
    // that would be undefined behaviour. The members below are pure, so a class that leaves one
    // out, or gets a parameter type slightly wrong, stays abstract and cannot be created. Marking
    // each handler override makes the compiler point at the mismatch.
    virtual ~_DMendraEvents() = default;

    // The number in the method name is not the identifier: SetBLine4 is event 3, SetBLine6 is 4,
    // SetBLine3 is 5 and SetBLine5 is 6. Map by the trailing comment, not by the name. The text
    // arrives by reference and may be a temporary of the caller, so a handler that needs it after
    // returning has to copy it.
    virtual void SetBLine1(const std::string& szBLINE1) = 0;                 // 1
    virtual void SetBLine2(const std::string& szBLINE2) = 0;                 // 2
    virtual void SetBLine4(const std::string& szBLINE4) = 0;                 // 3
    virtual void SetBLine6(const std::string& szBLINE6) = 0;                 // 4
    virtual void SetBLine3(const std::string& szBLine3) = 0;                 // 5
    virtual void SetBLine5(const std::string& szBLine5) = 0;                 // 6
    virtual void StartParameterBlockTransfer(int16_t iLEDTuneRequired) = 0;  // 7
    virtual void GraphModified() = 0;                                        // 8
    virtual void ResetPelnoMemory() = 0;                                     // 9
    // The set is given as index then id, but the plug-in as id then index. All are int16_t, so
    // swapped arguments compile without an error. DoRequestResponseEditor takes the plug-in pair
    // the other way round, so an argument list can't be copied from one to the other.
    virtual void DoStartDataDump() = 0;                                      // 10
    virtual void DoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                       int16_t iSetID, int16_t iPluginType, int16_t iPluginID,
                                       int16_t iPluginIDX,
                                       const std::string& szPluginFile) = 0;  // 11
    virtual void DoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX,
                                          int16_t iID) = 0;  // 12
    virtual void RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                        int16_t iID) = 0;  // 13
    // Here the plug-in index comes before the plug-in id, the reverse of DoRecordOptionsForSet.
    // With index 2 and id 7 this call takes 2, 7 after the type, while the other takes 7, 2.
    virtual void DoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                         int16_t iPluginType, int16_t iPluginIDX, int16_t iPluginID,
                                         const std::string& szPluginFile) = 0;  // 14
    virtual void EnterOfflineWorkMode() = 0;                                    // 15
    virtual void OnError(int16_t iError) = 0;                                   // 16
    virtual void RequestDataUpdate() = 0;                                       // 17
    virtual void DoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                          int16_t iPluginIDX, int16_t iPluginID,
                                          const std::string& szPluginFile) = 0;  // 18
    // The maximum precedes the minimum in both pairs. A handler that does not know the plug-in
    // type can leave the references alone, and the control then goes on with its presets.
    virtual void GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                      int16_t& iMin, int16_t& iDefaultMax, int16_t& iDefaultMin,
                                      std::string& szShort, std::string& szLong,
                                      std::string& szUnits) = 0;  // 19
    // iID and iIDX are int32_t references, whereas the other events pass them as int16_t. An
    // int16_t variable can't bind to them, so the caller needs int32_t locals and must narrow on
    // the way back; 40000 would not fit, as int16_t ends at 32767.
    virtual void DoEditPluginOptions(int16_t iPluginType, int16_t iEditOption,
                                     std::string& bsPluginFile, int32_t& iID, int32_t& iIDX,
                                     int32_t& iResult, const std::string& szUserDir) = 0;  // 20
    // The outcome travels in psResult, apart from pfVal, so a value of 0.0 need not double as a
    // sign that there is no value.
    virtual void GetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX,
                                         float& pfVal, int16_t& psResult) = 0;  // 21
    virtual void GetPluginLog(int16_t iPluginType, const std::string& szPluginFile,
                              int16_t iPluginID, int16_t iPluginIDX,
                              std::string& pszResult) = 0;  // 22
};

// Dispatch interface of the users, parameters and settings control. The comment after each
// member is its dispatch identifier; properties are Get/Set pairs. BOOL results and flags are
// int (TRUE 1).
class _DMendra {
public:
    // Allows deletion through the interface pointer. No member below is const, so even reading a
    // property needs a non-const reference to the control.
    virtual ~_DMendra() = default;

    // Both halves of a property share one identifier; Automation tells a read from a write by the
    // invoke flags. Clients may bind to these numbers directly, so a new member needs an unused
    // number and existing ones must keep theirs. Declaration order matters as well: C++ callers go
    // through the virtual table and must be rebuilt when members move.
    virtual int GetMemoryOK() = 0;                                      // 1
    virtual void SetMemoryOK(int newValue) = 0;                         // 1
    // String properties are returned by value, so editing the returned string changes only the
    // caller's copy; the setter is needed to pass a change on.
    virtual std::string GetSzAppPath() = 0;                             // 2
    virtual void SetSzAppPath(const std::string& newValue) = 0;         // 2
    virtual int GetPelnoConnected() = 0;                                // 3
    virtual void SetPelnoConnected(int newValue) = 0;                   // 3
    virtual std::string GetSzUserDir() = 0;                             // 4
    virtual void SetSzUserDir(const std::string& newValue) = 0;         // 4
    virtual int16_t GetIComPort() = 0;                                  // 5
    virtual void SetIComPort(int16_t newValue) = 0;                     // 5
    virtual std::string GetSzUserName() = 0;                            // 6
    virtual void SetSzUserName(const std::string& newValue) = 0;        // 6
    virtual std::string GetSzUserFileName() = 0;                        // 7
    virtual void SetSzUserFileName(const std::string& newValue) = 0;    // 7
    virtual std::string GetSzSetFileName() = 0;                         // 8
    virtual void SetSzSetFileName(const std::string& newValue) = 0;     // 8
    virtual int16_t GetISetIndex() = 0;                                 // 9
    virtual void SetISetIndex(int16_t newValue) = 0;                    // 9
    virtual int16_t GetISetID() = 0;                                    // 10
    virtual void SetISetID(int16_t newValue) = 0;                       // 10
    virtual std::string GetSzUserEmail() = 0;                           // 11
    virtual void SetSzUserEmail(const std::string& newValue) = 0;       // 11
    virtual std::string GetSzExportFile() = 0;                          // 12
    virtual void SetSzExportFile(const std::string& newValue) = 0;      // 12
    // The plug-in is described by five separate properties, identifiers 13 to 17, and the
    // interface has no call that sets them together. A caller switching plug-ins has to set each
    // one that differs before starting work that reads them.
    virtual int16_t GetIPluginType() = 0;                               // 13
    virtual void SetIPluginType(int16_t newValue) = 0;                  // 13
    virtual int16_t GetIPluginID() = 0;                                 // 14
    virtual void SetIPluginID(int16_t newValue) = 0;                    // 14
    virtual int16_t GetIPluginIndex() = 0;                              // 15
    virtual void SetIPluginIndex(int16_t newValue) = 0;                 // 15
    virtual std::string GetSzPluginFileName() = 0;                      // 16
    virtual void SetSzPluginFileName(const std::string& newValue) = 0;  // 16
    virtual int16_t GetIPluginPort() = 0;                               // 17
    virtual void SetIPluginPort(int16_t newValue) = 0;                  // 17
    virtual int AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                              int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) = 0;  // 18
    virtual int AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                           const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                           float fEpromVer) = 0;  // 19
    virtual void QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                         int16_t iRecTimeStore) = 0;  // 20
    // Takes no arguments and returns nothing, so any readings it uses must already be held by the
    // control when it is called.
    virtual void DoQuickInfo() = 0;                   // 21
    virtual void QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX,
                         float fFlowZero, float fFlowX, float fPARX) = 0;  // 22
    virtual void QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH, float fControlT,
                         float fControlP, int16_t iCType, int16_t iHType) = 0;  // 23
    // Arguments are grouped by bound, not by quantity: low C, low H, then high C, high H. Passing
    // low C, high C, low H, high H would compile and mix up the middle two.
    virtual void QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff,
                         float fHDiff, float fCalCO2, float fCalH2O) = 0;  // 24
    virtual void QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER,
                         int16_t iSN, int16_t iPLNType, int16_t iDATAFREQ) = 0;  // 25
    // The four defaults repeat the order of the four factors before them, so the fifth argument is
    // the counterpart of the first and the eighth that of the fourth.
    virtual void QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                         float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                         float fdefaultASFACH) = 0;                                       // 26
    virtual int DoParametersEditors(int16_t iMode) = 0;                                   // 27
    virtual int DoUserLogin(const std::string& szPelnoUserList) = 0;                      // 28
    virtual std::string GetNextBLine(int16_t iParamIDX) = 0;                              // 29
    virtual void ToOff(int16_t iReason) = 0;                                              // 30
    virtual int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) = 0;  // 31
    virtual int WriteControlValues() = 0;                                                 // 32
    virtual int Recording(int16_t iRecording) = 0;                                        // 33
    virtual int WriteSystemSettings() = 0;                                                // 34
    virtual int DoPlaceHolderRecording(int16_t iModeReason) = 0;                          // 35
    virtual int DoSettingsEditor() = 0;                                                   // 36
    virtual int DoPreferences(const std::string& szUserFileName, int16_t iMode) = 0;      // 37
    virtual int DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                                   int16_t iMode, int16_t iVarIDX) = 0;  // 38
    virtual int UserLoggedIn() = 0;                                      // 39
    // bPluginError is a flag, while iPluginError, two places later, carries a code; the port
    // stands between them. All five are int16_t, so the compiler won't notice a swap.
    virtual int16_t DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                             int16_t iPluginPort, int16_t iPluginError) = 0;  // 40
    virtual int DoSplash() = 0;                                                               // 41
    virtual void QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                         float fRB, int16_t iPARType, int16_t iLightType,
                         float fRSFract) = 0;                               // 42
    virtual std::string GetParamFileName() = 0;                             // 43
    virtual int16_t GetParamIDX() = 0;                                      // 44
    virtual void GetHelp(int16_t iContext) = 0;                             // 45
    // The bare float return has no status beside it, so a caller that wants to recognise fErrVal
    // coming back should pass a number the parameter can't reach.
    virtual float GetParameterValue(int16_t iParamIDX, float fErrVal) = 0;  // 46
    virtual int DoInternalRecordingOptions() = 0;                           // 47
    virtual int WriteControlValuesB2() = 0;                                 // 48
    virtual int16_t PelnoProbeMode() = 0;                                   // 49
    virtual void DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                         int16_t iID) = 0;  // 50
    // Takes the arguments of QInfoB2 without iProbeConnected, so iLTCal is second here but third
    // there.
    virtual std::string FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                                     int16_t iPARType, int16_t iLightType,
                                     float fRSFract) = 0;  // 51
    // The four control values are int16_t here but float in QInfoB4. A fraction is cut off at the
    // call, so 25.5 arrives as 25.
    virtual std::string FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                                     int16_t iControlT, int16_t iControlP, int16_t iCType,
                                     int16_t iHType) = 0;                                      // 52
    virtual int PrepareB3ForRecording(int16_t iLightType) = 0;                                 // 53
    virtual float GetTransForRecording(int16_t iLightType) = 0;                                // 54
    // Has no light type argument, unlike PrepareB3ForRecording, so the text can depend on one only
    // through what the control has kept from earlier calls.
    virtual std::string GetPreparedB3ForRecording() = 0;                                       // 55
    virtual int16_t GetParamID() = 0;                                                          // 56
    virtual void DoParametersDetails() = 0;                                                    // 57
    virtual void PlnSysTime(const std::string& szPlnSysTime) = 0;                              // 58
    virtual int GetLogDetails(const std::string& szLogFile, int16_t iMode) = 0;                // 59
    virtual std::string GetHelpFileName(int16_t iHelpFile) = 0;                                // 60
    virtual int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) = 0;  // 61
    virtual int16_t CanLEDTune() = 0;                                                          // 62
    virtual int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                              const std::string& szPluginInfo,
                                              int16_t iMode) = 0;  // 63
    // Same list as FormatBLine4 with bSave put in front, which shifts every other argument by one
    // place.
    virtual std::string FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow,
                                               int16_t iControlC, int16_t iControlH,
                                               int16_t iControlT, int16_t iControlP, int16_t iCType,
                                               int16_t iHType) = 0;  // 64
    virtual std::string FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear,
                                     int16_t iHour, int16_t iMin) = 0;  // 65
    virtual int16_t CheckPelnoProbeStatus(int16_t iB2ProbeType,
                                          int16_t iB2ProbeConnected) = 0;  // 66
    // Has the same parameter types as CheckPelnoProbeStatus, but the second argument is a status
    // code instead of the connected value, so calling the wrong one of the two still compiles.
    virtual int16_t CheckPelnoProbeStatusCode(int16_t iB2ProbeType,
                                              int16_t iPelnoStatusCode) = 0;  // 67
    virtual void PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX,
                             int16_t iPluginState) = 0;                                      // 68
    virtual int DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) = 0;  // 69
    // -552 is the standard Automation identifier for an about box (DISPID_ABOUTBOX), which is why
    // it stands outside the running numbers.
    virtual void AboutBox() = 0;                                                             // -552
};
