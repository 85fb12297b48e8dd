/*
 * Declares the two halves of the contract between the recording control and the program around it:
 * one abstract class carries calls out of the control, the other carries calls and properties into
 * it. Neither holds data, so state lives with the implementers. Outgoing calls return nothing and
 * can bring an answer back only through reference parameters, while incoming ones use return
 * values as well. Many slots, ids, flags and modes are plain integers that convert into each other
 * silently, so argument order is part of the contract. Identifiers are numbered separately per
 * class: 3 is an event in one and a property in the other.
 */
#pragma once

#include <cstdint>
#include <string>

// Events of the recording control. The main window implements the sink; the control calls it
// synchronously, so the handler has run when the call returns. Out-parameters are references
// that the control presets before it fires.
class _DRecordingEvents {
public:
    // Virtual, so that deleting an implementer through a pointer to this class runs the
    // implementer's own destructor.
    virtual ~_DRecordingEvents() = default;

    // Since events arrive synchronously, a handler that calls back into the control enters it
    // while it is still firing, and a slow handler holds the control up until it returns.
    virtual void TakeRecord() = 0;        // 1
    virtual void RecordingStopped() = 0;  // 2
    virtual void SteadyPressed() = 0;     // 3
    // The order differs from GetB4ControlValues: here iManualPAR stands between iPAR and iCType,
    // there iCType follows iPAR directly. Copying an argument list from one to the other shifts
    // the last values by one place, and the types do not show it.
    virtual void DoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp, int16_t iPAR,
                                         int16_t iManualPAR, int16_t iCType,
                                         int16_t iHType) = 0;                        // 4
    virtual void RecordingOptionsChanged(float fNewInterval, float fNewSteady) = 0;  // 5
    // Position and size, not two corners: left 10 with width 200 puts the right edge at 210.
    virtual void OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                          int16_t bMaximized) = 0;  // 6
    // Slot first, then id. Both are int16_t, so swapped arguments compile; the id must also fit 16
    // bits here, although SetFileInfo takes 32.
    virtual void DoSettingsEditor(const std::string& szSetFile, int16_t iIDX,
                                  int16_t iID) = 0;                       // 7
    virtual void BlockPressed() = 0;                                      // 8
    virtual void SetB2Control(int16_t iParType, int16_t iLightType) = 0;  // 9
    virtual void TimedPauseResume(int16_t bSuspendedState) = 0;           // 10
    virtual void SetNextBatchLevel(int16_t bRepeat) = 0;                  // 11
    // iResult is the handler's only way to answer. The plugin's id comes before its index, the
    // reverse of the slot and id order in DoSettingsEditor.
    virtual void EditPluginRecordingOpts(int16_t iPluginType, int16_t iEditType, int32_t& iResult,
                                         int32_t iPluginID, int32_t iPluginIDX,
                                         const std::string& szPluginFile) = 0;  // 12
    virtual void TakeTerminalPluginRecord(int16_t iPluginType, int16_t bFromButton,
                                          int16_t iRecordingType,
                                          const std::string& szPrompt) = 0;  // 13
    // iResult is passed by value here, so it only informs the handler; a change made to it never
    // reaches the control.
    virtual void PluginActionWanted(int16_t iPluginType, int16_t iPluginAction,
                                    int16_t iResult) = 0;  // 14
    // The answer goes into psResult, which sits among the inputs; a handler that does not write it
    // leaves the preset value standing. The maximum comes before the minimum, and both are floats,
    // so a swap goes unnoticed by the compiler.
    virtual void CheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX, float fMax,
                             float fMin, int16_t sPluginContext) = 0;  // 15
    // Three answers come back: the name, the result and the changed flag. Write them before
    // returning and do not keep the references, since the control reads its own variables once the
    // call is over.
    virtual void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                               int32_t& iFileChanged, int16_t iEditorType,
                               int16_t iEditorSpecific) = 0;  // 16
};

// Dispatch interface of the recording control. The comment after each member is its dispatch
// identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DRecording {
public:
    virtual ~_DRecording() = default;

    // The string is returned by value, so a later Set does not alter what a caller already holds.
    virtual std::string GetSzUserDir() = 0;                                      // 1
    virtual void SetSzUserDir(const std::string& newValue) = 0;                  // 1
    virtual std::string GetSzAppPath() = 0;                                      // 2
    virtual void SetSzAppPath(const std::string& newValue) = 0;                  // 2
    virtual std::string GetSzEditorTrtFile() = 0;                                // 3
    virtual void SetSzEditorTrtFile(const std::string& newValue) = 0;            // 3
    // File, slot and id together name one treatment group but are set by three separate calls.
    // Between those calls they can describe a mix of the old group and the new one.
    virtual int16_t GetIEditorTrtFileIDX() = 0;                                  // 4
    virtual void SetIEditorTrtFileIDX(int16_t newValue) = 0;                     // 4
    virtual int16_t GetIEditorTrtFileID() = 0;                                   // 5
    virtual void SetIEditorTrtFileID(int16_t newValue) = 0;                      // 5
    virtual int16_t GetIEditorRspIDX() = 0;                                      // 6
    virtual void SetIEditorRspIDX(int16_t newValue) = 0;                         // 6
    virtual int16_t GetIEditorRspID() = 0;                                       // 7
    virtual void SetIEditorRspID(int16_t newValue) = 0;                          // 7
    virtual std::string GetSzEditorRspFile() = 0;                                // 8
    virtual void SetSzEditorRspFile(const std::string& newValue) = 0;            // 8
    virtual int GetPelnoConnected() = 0;                                         // 9
    virtual void SetPelnoConnected(int newValue) = 0;                            // 9
    virtual int DoHeaderInfo() = 0;                                              // 10
    // Shares its name with event 3 but runs the other way, into the control, and returns a BOOL.
    virtual int SteadyPressed() = 0;                                             // 11
    virtual int RecordTaken(int16_t iReason) = 0;                                // 12
    virtual int StartRecording(int16_t iMode, int16_t iLightType) = 0;           // 13
    virtual std::string GetTabrixName() = 0;                                     // 14
    // The answer is a float whatever is asked for, so whole numbers are exact only up to 16777216.
    virtual float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) = 0;  // 15
    virtual int CommenceRecording() = 0;                                         // 16
    virtual int ReEnableRecord() = 0;                                            // 17
    virtual int GetNextResponse() = 0;                                           // 18
    virtual int SettleStart(int16_t bWillAutoZero) = 0;                          // 19
    virtual int DisableRecord() = 0;                                             // 20
    virtual void DoMaxMin(int16_t iMaximize) = 0;                                // 21
    virtual void DoMessage(int16_t iMsg, const std::string& szMsg) = 0;          // 22
    virtual void SetFileInfo(const std::string& szSetFileName, int16_t iIDX,
                             int32_t iID) = 0;   // 23
    virtual void GetHelp(int16_t iContext) = 0;  // 24
    virtual void PelnoMode(int16_t iMode) = 0;   // 25
    virtual int DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                         int16_t iSetID, int16_t bEnableRecOptions) = 0;  // 26
    virtual void SettleOver() = 0;                                                        // 27
    virtual int GetB2Control() = 0;                                                       // 28
    // The arguments carry nothing back: the path is const and the numbers are copies. That matters
    // because the treatment editor can end on another file or group than the one it opened.
    virtual int16_t DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                      int16_t iID) = 0;  // 29
    // Two pairs with opposite orders: the response is given as slot then id, the plugin as id then
    // slot.
    virtual int16_t DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                     int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                                     const std::string& szPluginFile) = 0;                 // 30
    virtual int RestartResponse() = 0;                                                     // 31
    virtual void ResetRecordBlock() = 0;                                                   // 32
    virtual void ContainerIsVB(int16_t iIsVB) = 0;                                         // 33
    virtual void NewFontSize(int16_t iFontHeight) = 0;                                     // 34
    virtual int ExtReadyPressed(int16_t bCanIgnoreWarnings) = 0;                           // 35
    virtual int ExtSinglePressed() = 0;                                                    // 36
    virtual void ExtPauseResume(int16_t bToggle, int16_t bPause) = 0;                      // 37
    virtual void ExtCommentTreat() = 0;                                                    // 38
    virtual void ExtResponseLevel() = 0;                                                   // 39
    virtual void ExtMulty() = 0;                                                           // 40
    virtual int16_t GetCountSinceZDB() = 0;                                                // 41
    virtual double GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier) = 0;  // 42
    virtual int GetNextBatchLevel() = 0;                                                   // 43
    virtual int WriteNewBatchLevel() = 0;                                                  // 44
    // Takes no slot or id, unlike the two editors above; the file alone names what is edited.
    virtual int16_t DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                          int16_t iPluginID, int16_t iPluginIDX,
                                          const std::string& szPluginFile) = 0;  // 45
    virtual void PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) = 0;               // 46
    virtual void PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                                 int16_t iParControl, int16_t iTempControl) = 0;  // 47
    virtual std::string GetHelpFileName() = 0;                                    // 48
    virtual int16_t GetMaxMinState() = 0;                                         // 49
    virtual void SettleTimeLeft(double dTimeLeft) = 0;                            // 50
    virtual int16_t PluginAction(int16_t iPluginType, int16_t iPluginAction,
                                 int16_t iPluginProgress, double dDone, double dTotal) = 0;  // 51
    virtual int16_t ResetSteadyPressed(int16_t iReason) = 0;                                 // 52
    virtual int SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                                     int16_t iModifier) = 0;  // 53
    // All eight values come back through references, which bind only to int16_t variables; passing
    // an int variable does not compile.
    virtual int GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                                   int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                                   int16_t& iSettle) = 0;                         // 54
    // The flag belongs to the number: an OLE date-time counts in days, where 0.5 is twelve hours.
    virtual int16_t NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) = 0;  // 55
    virtual int16_t GetDimension(int16_t bHeight) = 0;                            // 56
    virtual std::string GetDelayedWrite() = 0;                                    // 57
    virtual void SteadyPNProgress(int16_t iSteadyPNCount) = 0;                    // 58
    // szCaption is not const, so pass a string whose old contents may be overwritten.
    virtual int16_t GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue,
                                   std::string& szCaption) = 0;    // 59
    virtual void ExtPluginRecordPressed(int16_t iPluginType) = 0;  // 60
};
