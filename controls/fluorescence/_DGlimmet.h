/*
 * Two abstract interfaces form the boundary between a main window and the fluorescence add-on
 * control. Calls enter the control through the dispatch interface, and the control reports back
 * through the event interface on the same call stack, so a handler that calls the control again
 * re-enters it before the firing method has returned. Neither interface holds data, which leaves
 * all state to the implementing classes. Results travel as return values or through non-const
 * references, so callers must supply real variables for those.
 */
#pragma once

#include <cstdint>
#include <string>

// Events of the fluorescence add-on control. The main window implements the sink; the control
// calls it synchronously, so the handler has run when the call returns. Out-parameters are
// references that the control presets before it fires.
class _DGlimmetEvents {
public:
    virtual ~_DGlimmetEvents() = default;

    virtual void OnMaxMin(int16_t iHeight) = 0;  // 1
    virtual void FluorRecordDone(const std::string& szFluorData, int16_t iRecordType,
                                 int16_t iPhase) = 0;                    // 2
    virtual void ConnectionChange(int16_t sOnOff, int32_t lReason) = 0;  // 3
    virtual void WorkModeProgress(int16_t iWorkMode, int16_t iAction, int16_t iPhase,
                                  int16_t bAborted, int16_t iAbortReason) = 0;                // 4
    virtual void FluorLogEvent(int16_t iLogType, const std::string& szLogData) = 0;           // 5
    // A handler that does not assign lResult leaves the control with its own preset value, so
    // ignoring the event still gives a defined answer.
    virtual void FluorTakeRecord(int16_t iRecordType, int16_t iPahse, int32_t& lResult) = 0;  // 6
    // Two answers come back here, plResult and pszMessage; either keeps its preset value if the
    // handler leaves it alone.
    virtual void RequestEnterWorkMode(int16_t iWorkMode, int16_t bEnter, int16_t iWorkModeType,
                                      int16_t iWorkModePhase, int32_t& plResult,
                                      std::string& pszMessage) = 0;  // 7
    virtual void FunctionFailed(int16_t sKFLFunction, int16_t sKFLAction, int16_t sKFLPhase,
                                int32_t& psActionTaken) = 0;  // 8
};

// Dispatch interface of the fluorescence add-on control. The comment after each member is its
// dispatch identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DGlimmet {
public:
    virtual ~_DGlimmet() = default;

    // Getter and setter share identifier 1 because a property has a single dispatch identifier;
    // the kind of access tells the two apart.
    virtual std::string GetSzAppPath() = 0;                      // 1
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 1
    virtual int32_t Connect(int16_t bOpen, int16_t iPort) = 0;   // 2
    virtual int EnterTestMode() = 0;                             // 3
    virtual int16_t GetHeight() = 0;                             // 4
    virtual int ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                                int16_t& piCurrentFs) = 0;     // 5
    virtual int16_t DoGlmMenuItem(int16_t iWantedAction) = 0;  // 6
    // The file name, index and identifier are non-const references, so a caller must expect all
    // three to be changed; the user directory is input only.
    virtual int16_t LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                                const std::string& szUserDir) = 0;  // 7
    virtual void GetHelp(int16_t iContext) = 0;                     // 8
    virtual int TakeRecord(int16_t sType, int16_t sPhase) = 0;      // 9
    virtual int WorkMode(int16_t bStart, int16_t iWorkMode) = 0;    // 10
    virtual void RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                              int16_t bStatus) = 0;  // 11
    // In both pairs the maximum comes before the minimum. All four are int16_t references, so
    // arguments passed in the wrong order still compile.
    virtual int16_t GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin,
                                      int16_t& iDefaultMax, int16_t& iDefaultMin,
                                      std::string& szShort, std::string& szLong,
                                      std::string& szUnits) = 0;  // 12
    // The identifier comes before the index here, the reverse of LoadKFLFile, and the index is 32
    // bits wide instead of 16. One int16_t index variable cannot be bound to both methods.
    virtual int16_t EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX,
                                   std::string& bszFileName,
                                   const std::string& szUserDir) = 0;               // 13
    virtual int16_t Connected() = 0;                                                // 14
    virtual int16_t EpromOK(float fPromVer) = 0;                                    // 15
    virtual int16_t EnableStatus(int16_t iEnableState, int16_t iEnableAction) = 0;  // 16
    virtual std::string GetFileHeaders(int16_t iType) = 0;                          // 17
    virtual int16_t GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart, int16_t& psRelevant,
                                      int16_t& psType, int32_t& plDuration,
                                      int32_t& plRecover) = 0;  // 18
    virtual int16_t ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                                   int16_t& psRecPhase) = 0;         // 19
    virtual int16_t RecordingMode(int16_t iPelnoRecordingMode) = 0;  // 20
    virtual int16_t KFLTune(int16_t sTask, int16_t sCount, float fAD, float fPAR,
                            float fTAMB) = 0;                                           // 21
    virtual int16_t AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) = 0;  // 22
    virtual double GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                                   int16_t bPre) = 0;                          // 23
    virtual int32_t PluginStatus(int32_t iContext) = 0;                        // 24
    virtual int16_t CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase) = 0;  // 25
    virtual int16_t CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase) = 0;     // 26
    virtual int16_t GetMaxSaturatingPulse(float& pfMaxPulse) = 0;              // 27
    // Both numbers are int16_t here, while LoadKFLFile and EditKFLOptions hand out a 32-bit
    // identifier; one above 32767 does not fit.
    virtual std::string GenerateLogInfo(const std::string& szKFLFileName, int16_t iID,
                                        int16_t iIDX) = 0;  // 28
    // The negative identifier is the standard one for an about box in OLE controls; the control's
    // own methods use positive numbers.
    virtual void AboutBox() = 0;                            // -552
};
