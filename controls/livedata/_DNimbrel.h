/*
 * Declares both directions of the link between the live data control and its window: calls that
 * feed it readings, settings and commands, and events that it fires back. Readings come in through
 * the load calls, and the recording calls write what was loaded, so loading has to come first. A
 * data dump is a sequence of start, expected count, a progress call for each record and
 * completion, and its outcome comes back as an event.
 */
#pragma once

#include <cstdint>
#include <string>

// Events of the live data control. The main window implements the sink; the control calls it
// synchronously, so the handler has run when the call returns. Out-parameters are references
// that the control presets before it fires.
class _DNimbrelEvents {
public:
    virtual ~_DNimbrelEvents() = default;

    // The line starts with 4, ends in a carriage return and has its values in the order of
    // LoadControlValues, as in "4,10.50,300,500,20,25,800,1,3\r".
    virtual void DoSendNewControlValues(const std::string& szNewBLine4) = 0;  // 1
    virtual void DoFullInfo() = 0;                                            // 2
    virtual void OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                          int16_t bMaximized) = 0;                                       // 3
    // bPromptToClear is 1 with the message of a finished dump and 0 with that of a cancelled one.
    virtual void DataDumpMessage(const std::string& szMsg, int16_t bPromptToClear) = 0;  // 4
    // "?" was asked for while the panel has no control values: the analyser
    // reports them only when asked, and the main window asks it.
    virtual void DoRequestControlValues() = 0;  // 5
};

// Dispatch interface of the live data control. The comment after each member is its dispatch
// identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DNimbrel {
public:
    virtual ~_DNimbrel() = default;

    virtual int GetPelnoConnected() = 0;                          // 1
    virtual void SetPelnoConnected(int newValue) = 0;             // 1
    virtual std::string GetSzAppPath() = 0;                       // 2
    virtual void SetSzAppPath(const std::string& newValue) = 0;   // 2
    // Non-zero while a changed block 2 waits to be fetched; fetching it with GetBLine2 clears the
    // flag.
    virtual int GetBLine2Wanted() = 0;                            // 3
    virtual void SetBLine2Wanted(int newValue) = 0;               // 3
    virtual int16_t GetRealTimeCount() = 0;                       // 4
    virtual void SetRealTimeCount(int16_t newValue) = 0;          // 4
    virtual std::string GetTabrixName() = 0;                      // 5
    virtual void SetTabrixName(const std::string& newValue) = 0;  // 5
    // The day comes before the month here, while the record lines put the month first.
    virtual int LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                         int16_t iSec) = 0;                                         // 6
    virtual int LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) = 0;  // 7
    virtual int LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR,
                            int16_t iPAR, float dFlow) = 0;  // 8
    virtual int LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                               float dVpd) = 0;  // 9
    virtual int LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                                  float dControlT, float dControlQ, int16_t iCType,
                                  int16_t iHType) = 0;  // 10
    virtual int LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP,
                           int16_t iStatusCode) = 0;                                      // 11
    // Returns a CRecordFile status, kOk once the record is in the file.
    virtual int16_t RecordData(const std::string& szExtra) = 0;                           // 12
    // Returns 1 for steady and written, 0 for not steady or not yet known, and a code of its own
    // when the steady line could not be written. iSteadyCount receives the number of samples held.
    virtual int SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) = 0;       // 13
    virtual void DoMaxMin(int16_t bMaximize) = 0;                                         // 14
    virtual int16_t GetWidth() = 0;                                                       // 15
    // Returns 0 when the record was not kept, either for want of an open file or because adding it
    // failed.
    virtual int DataDumpProgress(int16_t iCount, int16_t iTotal) = 0;                     // 16
    virtual void DataDumpComplete(int16_t iCount, int16_t iTotal) = 0;                    // 17
    virtual void UserDir(const std::string& szUserDir) = 0;                               // 18
    // Asks the user for the file itself, so the result also tells a cancelled dialog from a
    // failure.
    virtual int16_t StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) = 0;  // 19
    virtual int DataDumpExpected(int16_t iExpected) = 0;                                  // 20
    virtual void LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal,
                                  float fTrans, float fRB, int16_t iParType, int16_t iLightType,
                                  float fRSFract) = 0;                   // 21
    virtual int ParameterValues(int16_t iParamID, float fValue) = 0;     // 22
    virtual std::string GetBLine2() = 0;                                 // 23
    // The control buttons can be enabled in mode 40, the data mode, and are disabled in mode 30.
    virtual void NimbrelMode(int16_t iMode) = 0;                         // 24
    virtual void ContainerIsVB(int16_t iIsVB) = 0;                       // 25
    virtual void RecordingMode(int16_t iRecordingMode) = 0;              // 26
    virtual void NewFontSize(int16_t iFontIDX) = 0;                      // 27
    virtual int16_t RecordKeyPressData(const std::string& szExtra) = 0;  // 28
    virtual int16_t GetMaxMinState() = 0;                                // 29
    // Acts on plugin type 1 alone; for other types it writes nothing and returns 0.
    virtual int16_t WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType,
                                           int16_t iRecTypeLast, int16_t iRecTypeNext,
                                           int16_t bNimbrelWritten) = 0;  // 30
    virtual void LEDTuning(int16_t iPAR) = 0;                             // 31
    virtual void DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                                     float fDisabledValue,
                                     const std::string& szDisabledText) = 0;  // 32
    virtual void ExternalEnable(int16_t bEnable) = 0;                         // 33
    virtual double GetRealTimeValues(int16_t iVarWanted) = 0;                 // 34
    // -552 is OLE's standard dispatch identifier for an about box, hence the jump from the running
    // numbers.
    virtual void AboutBox() = 0;                                              // -552
};
