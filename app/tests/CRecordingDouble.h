/*
 * Stands in for the recording control, so that the code around it can be driven through settling,
 * recording and editing without a real control. The overrides pass their member name and arguments
 * to the CControlDouble base, and a test steers the caller by the answers it sets under those
 * names. Members that return nothing only leave a record. Nothing is simulated: StartRecording
 * doesn't change what GetCountSinceZDB answers, and no event follows from a call. A test therefore
 * sets the answers first, runs the code, and fires events itself where the real control would have
 * done so.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/recording/_DRecording.h"

// Test double of the recording control: records every call and answers from its table (by
// member name, out-parameters by "Member.param"), else with the failure value. A property put
// also sets the answer of its get. Tests fire events through sink.
class CRecordingDouble : public _DRecording, public CControlDouble {
public:
    CRecordingDouble(_DRecordingEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Recording", journal), sink(eventSink) {}

    // A reference bound in the constructor: the event object has to outlive the double, and the
    // reference can't be pointed at another one later. None of the overrides uses it.
    _DRecordingEvents& sink;

    std::string GetSzUserDir() override { return Reply<std::string>("GetSzUserDir"); }
    void SetSzUserDir(const std::string& newValue) override {
        // The first name is the one recorded for the put, the second the key whose answer it
        // replaces. The other properties below follow the same pairing, and a mistyped getter name
        // would compile but break the read-back.
        Put("SetSzUserDir", "GetSzUserDir", newValue);
    }
    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    std::string GetSzEditorTrtFile() override { return Reply<std::string>("GetSzEditorTrtFile"); }
    void SetSzEditorTrtFile(const std::string& newValue) override {
        Put("SetSzEditorTrtFile", "GetSzEditorTrtFile", newValue);
    }
    int16_t GetIEditorTrtFileIDX() override { return Reply<int16_t>("GetIEditorTrtFileIDX"); }
    void SetIEditorTrtFileIDX(int16_t newValue) override {
        // The value is put as int16_t, the same type the getter asks Reply for. The integer
        // properties below keep this match, while SetPelnoConnected and its getter both use int.
        Put("SetIEditorTrtFileIDX", "GetIEditorTrtFileIDX", newValue);
    }
    int16_t GetIEditorTrtFileID() override { return Reply<int16_t>("GetIEditorTrtFileID"); }
    void SetIEditorTrtFileID(int16_t newValue) override {
        Put("SetIEditorTrtFileID", "GetIEditorTrtFileID", newValue);
    }
    int16_t GetIEditorRspIDX() override { return Reply<int16_t>("GetIEditorRspIDX"); }
    void SetIEditorRspIDX(int16_t newValue) override {
        Put("SetIEditorRspIDX", "GetIEditorRspIDX", newValue);
    }
    int16_t GetIEditorRspID() override { return Reply<int16_t>("GetIEditorRspID"); }
    void SetIEditorRspID(int16_t newValue) override {
        Put("SetIEditorRspID", "GetIEditorRspID", newValue);
    }
    std::string GetSzEditorRspFile() override { return Reply<std::string>("GetSzEditorRspFile"); }
    void SetSzEditorRspFile(const std::string& newValue) override {
        Put("SetSzEditorRspFile", "GetSzEditorRspFile", newValue);
    }
    int GetPelnoConnected() override { return Reply<int>("GetPelnoConnected"); }
    void SetPelnoConnected(int newValue) override {
        Put("SetPelnoConnected", "GetPelnoConnected", newValue);
    }
    int DoHeaderInfo() override { return Reply<int>("DoHeaderInfo"); }
    int SteadyPressed() override { return Reply<int>("SteadyPressed"); }
    // The graph control's double has a member of this name that returns nothing. This one returns
    // an int, so a test can choose the branch its caller takes by setting "RecordTaken".
    int RecordTaken(int16_t iReason) override { return Reply<int>("RecordTaken", iReason); }
    int StartRecording(int16_t iMode, int16_t iLightType) override {
        return Reply<int>("StartRecording", iMode, iLightType);
    }
    std::string GetTabrixName() override { return Reply<std::string>("GetTabrixName"); }
    float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) override {
        // Written out as Record and Number because the failure value isn't fixed: it is the
        // caller's own fErrorValue, which Reply is not given. With no answer set, a call with
        // fErrorValue -1 returns -1.
        Record("GetRecordingInfo", iWantedInfo, fErrorValue);
        return static_cast<float>(Number("GetRecordingInfo", fErrorValue));
    }
    int CommenceRecording() override { return Reply<int>("CommenceRecording"); }
    int ReEnableRecord() override { return Reply<int>("ReEnableRecord"); }
    int GetNextResponse() override { return Reply<int>("GetNextResponse"); }
    // The flag travels as int16_t, not bool, and is recorded as the number passed, so a test has
    // to expect that number.
    int SettleStart(int16_t bWillAutoZero) override {
        return Reply<int>("SettleStart", bWillAutoZero);
    }
    int DisableRecord() override { return Reply<int>("DisableRecord"); }
    void DoMaxMin(int16_t iMaximize) override { Record("DoMaxMin", iMaximize); }
    void DoMessage(int16_t iMsg, const std::string& szMsg) override {
        Record("DoMessage", iMsg, szMsg);
    }
    // iID is 32 bits wide here, while DoRecordingOptionsForSet takes its iSetID in 16. The widths
    // follow the interface, and override makes the compiler reject a signature that departs from
    // it.
    void SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID) override {
        Record("SetFileInfo", szSetFileName, iIDX, iID);
    }
    void GetHelp(int16_t iContext) override { Record("GetHelp", iContext); }
    void PelnoMode(int16_t iMode) override { Record("PelnoMode", iMode); }
    int DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                                 int16_t bEnableRecOptions) override {
        return Reply<int>("DoRecordingOptionsForSet", szSetFile, iSetIDX, iSetID,
                          bEnableRecOptions);
    }
    void SettleOver() override { Record("SettleOver"); }
    int GetB2Control() override { return Reply<int>("GetB2Control"); }
    int16_t DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override {
        return Reply<int16_t>("DoTreatmentEditor", szTrtFile, iIDX, iID);
    }
    int16_t DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                             int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                             const std::string& szPluginFile) override {
        // The order is a trap: the response file's index comes before its ID, but the plugin's ID
        // comes before its index. All are int16_t, so swapped arguments compile and show only in
        // the recorded values.
        return Reply<int16_t>("DoResponseEditor", szRspFile, iIDX, iID, iPluginType, iPluginID,
                              iPluginIDX, szPluginFile);
    }
    int RestartResponse() override { return Reply<int>("RestartResponse"); }
    void ResetRecordBlock() override { Record("ResetRecordBlock"); }
    void ContainerIsVB(int16_t iIsVB) override { Record("ContainerIsVB", iIsVB); }
    void NewFontSize(int16_t iFontHeight) override { Record("NewFontSize", iFontHeight); }
    int ExtReadyPressed(int16_t bCanIgnoreWarnings) override {
        return Reply<int>("ExtReadyPressed", bCanIgnoreWarnings);
    }
    int ExtSinglePressed() override { return Reply<int>("ExtSinglePressed"); }
    void ExtPauseResume(int16_t bToggle, int16_t bPause) override {
        Record("ExtPauseResume", bToggle, bPause);
    }
    void ExtCommentTreat() override { Record("ExtCommentTreat"); }
    void ExtResponseLevel() override { Record("ExtResponseLevel"); }
    void ExtMulty() override { Record("ExtMulty"); }
    int16_t GetCountSinceZDB() override { return Reply<int16_t>("GetCountSinceZDB"); }
    // The time left comes in as float but the result is a double. The answer isn't worked out from
    // the arguments: the same answer serves whatever time is passed until the test sets another.
    double GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier) override {
        return Reply<double>("GetSettleTime", iZDB, fSettleLeft, iModifier);
    }
    int GetNextBatchLevel() override { return Reply<int>("GetNextBatchLevel"); }
    int WriteNewBatchLevel() override { return Reply<int>("WriteNewBatchLevel"); }
    int16_t DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                  int16_t iPluginID, int16_t iPluginIDX,
                                  const std::string& szPluginFile) override {
        // Unlike DoResponseEditor, no index or ID follows the file name, so the plugin type is the
        // second argument. The plugin's ID again precedes its index.
        return Reply<int16_t>("DoBatchResponseEditor", szRsbFile, iPluginType, iPluginID,
                              iPluginIDX, szPluginFile);
    }
    void PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) override {
        Record("PelnoSCEC", iSCEC, iClearSCEC);
    }
    void PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                         int16_t iParControl, int16_t iTempControl) override {
        Record("PelnoParameters", iProbeType, iHqvType, iLightType, iParControl, iTempControl);
    }
    std::string GetHelpFileName() override { return Reply<std::string>("GetHelpFileName"); }
    int16_t GetMaxMinState() override { return Reply<int16_t>("GetMaxMinState"); }
    // Only recorded. It doesn't feed GetSettleTime, whose answer has to be set separately.
    void SettleTimeLeft(double dTimeLeft) override { Record("SettleTimeLeft", dTimeLeft); }
    int16_t PluginAction(int16_t iPluginType, int16_t iPluginAction, int16_t iPluginProgress,
                         double dDone, double dTotal) override {
        return Reply<int16_t>("PluginAction", iPluginType, iPluginAction, iPluginProgress, dDone,
                              dTotal);
    }
    int16_t ResetSteadyPressed(int16_t iReason) override {
        return Reply<int16_t>("ResetSteadyPressed", iReason);
    }
    int SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                             int16_t iModifier) override {
        return Reply<int>("SetPluginButtonState", iAction, bEnableable, iPrompt, iModifier);
    }
    int GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                           int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                           int16_t& iSettle) override {
        // All eight arguments are in-out references, so they are recorded first. After the Out
        // calls the values the caller came in with could no longer be seen.
        Record("GetB4ControlValues", iCO2, iH2O, iTemp, iPAR, iCType, iHType, iLevelSettle,
               iSettle);
        // The key is the method name, a dot and the parameter name, spelled as in the signature.
        // Renaming a parameter means changing its key here and in the tests that set it.
        Out("GetB4ControlValues.iCO2", iCO2);
        Out("GetB4ControlValues.iH2O", iH2O);
        Out("GetB4ControlValues.iTemp", iTemp);
        Out("GetB4ControlValues.iPAR", iPAR);
        Out("GetB4ControlValues.iCType", iCType);
        Out("GetB4ControlValues.iHType", iHType);
        Out("GetB4ControlValues.iLevelSettle", iLevelSettle);
        Out("GetB4ControlValues.iSettle", iSettle);
        // The return value has its own key, separate from the eight out-parameters. Setting only
        // those still returns the failure value 0, which a caller may take as a reason to ignore
        // them.
        return static_cast<int>(Number("GetB4ControlValues", 0));
    }
    int16_t NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) override {
        return Reply<int16_t>("NextRecordDue", dTimeLeft, bIsOleDateTime);
    }
    int16_t GetDimension(int16_t bHeight) override {
        return Reply<int16_t>("GetDimension", bHeight);
    }
    std::string GetDelayedWrite() override { return Reply<std::string>("GetDelayedWrite"); }
    void SteadyPNProgress(int16_t iSteadyPNCount) override {
        Record("SteadyPNProgress", iSteadyPNCount);
    }
    int16_t GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue,
                           std::string& szCaption) override {
        // The incoming caption is recorded before Out can replace it.
        Record("GetMenuEnabled", iButtonID, iErrorValue, szCaption);
        Out("GetMenuEnabled.szCaption", szCaption);
        // The failure value is the iErrorValue the caller passed: called with -1 and no answer
        // set, this returns -1. The caption is answered under its own key, so a test can set one
        // without the other.
        return static_cast<int16_t>(Number("GetMenuEnabled", iErrorValue));
    }
    void ExtPluginRecordPressed(int16_t iPluginType) override {
        Record("ExtPluginRecordPressed", iPluginType);
    }
};
