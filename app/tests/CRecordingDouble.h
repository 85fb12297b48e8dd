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

    _DRecordingEvents& sink;

    std::string GetSzUserDir() override {
        Record("GetSzUserDir");
        return Text("GetSzUserDir");
    }
    void SetSzUserDir(const std::string& newValue) override {
        Record("SetSzUserDir", newValue);
        AnswerText("GetSzUserDir", newValue);
    }
    std::string GetSzAppPath() override {
        Record("GetSzAppPath");
        return Text("GetSzAppPath");
    }
    void SetSzAppPath(const std::string& newValue) override {
        Record("SetSzAppPath", newValue);
        AnswerText("GetSzAppPath", newValue);
    }
    std::string GetSzEditorTrtFile() override {
        Record("GetSzEditorTrtFile");
        return Text("GetSzEditorTrtFile");
    }
    void SetSzEditorTrtFile(const std::string& newValue) override {
        Record("SetSzEditorTrtFile", newValue);
        AnswerText("GetSzEditorTrtFile", newValue);
    }
    int16_t GetIEditorTrtFileIDX() override {
        Record("GetIEditorTrtFileIDX");
        return static_cast<int16_t>(Number("GetIEditorTrtFileIDX", 0));
    }
    void SetIEditorTrtFileIDX(int16_t newValue) override {
        Record("SetIEditorTrtFileIDX", newValue);
        Answer("GetIEditorTrtFileIDX", newValue);
    }
    int16_t GetIEditorTrtFileID() override {
        Record("GetIEditorTrtFileID");
        return static_cast<int16_t>(Number("GetIEditorTrtFileID", 0));
    }
    void SetIEditorTrtFileID(int16_t newValue) override {
        Record("SetIEditorTrtFileID", newValue);
        Answer("GetIEditorTrtFileID", newValue);
    }
    int16_t GetIEditorRspIDX() override {
        Record("GetIEditorRspIDX");
        return static_cast<int16_t>(Number("GetIEditorRspIDX", 0));
    }
    void SetIEditorRspIDX(int16_t newValue) override {
        Record("SetIEditorRspIDX", newValue);
        Answer("GetIEditorRspIDX", newValue);
    }
    int16_t GetIEditorRspID() override {
        Record("GetIEditorRspID");
        return static_cast<int16_t>(Number("GetIEditorRspID", 0));
    }
    void SetIEditorRspID(int16_t newValue) override {
        Record("SetIEditorRspID", newValue);
        Answer("GetIEditorRspID", newValue);
    }
    std::string GetSzEditorRspFile() override {
        Record("GetSzEditorRspFile");
        return Text("GetSzEditorRspFile");
    }
    void SetSzEditorRspFile(const std::string& newValue) override {
        Record("SetSzEditorRspFile", newValue);
        AnswerText("GetSzEditorRspFile", newValue);
    }
    int GetPelnoConnected() override {
        Record("GetPelnoConnected");
        return static_cast<int>(Number("GetPelnoConnected", 0));
    }
    void SetPelnoConnected(int newValue) override {
        Record("SetPelnoConnected", newValue);
        Answer("GetPelnoConnected", newValue);
    }
    int DoHeaderInfo() override {
        Record("DoHeaderInfo");
        return static_cast<int>(Number("DoHeaderInfo", 0));
    }
    int SteadyPressed() override {
        Record("SteadyPressed");
        return static_cast<int>(Number("SteadyPressed", 0));
    }
    int RecordTaken(int16_t iReason) override {
        Record("RecordTaken", iReason);
        return static_cast<int>(Number("RecordTaken", 0));
    }
    int StartRecording(int16_t iMode, int16_t iLightType) override {
        Record("StartRecording", iMode, iLightType);
        return static_cast<int>(Number("StartRecording", 0));
    }
    std::string GetTabrixName() override {
        Record("GetTabrixName");
        return Text("GetTabrixName");
    }
    float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) override {
        Record("GetRecordingInfo", iWantedInfo, fErrorValue);
        return static_cast<float>(Number("GetRecordingInfo", fErrorValue));
    }
    int CommenceRecording() override {
        Record("CommenceRecording");
        return static_cast<int>(Number("CommenceRecording", 0));
    }
    int ReEnableRecord() override {
        Record("ReEnableRecord");
        return static_cast<int>(Number("ReEnableRecord", 0));
    }
    int GetNextResponse() override {
        Record("GetNextResponse");
        return static_cast<int>(Number("GetNextResponse", 0));
    }
    int SettleStart(int16_t bWillAutoZero) override {
        Record("SettleStart", bWillAutoZero);
        return static_cast<int>(Number("SettleStart", 0));
    }
    int DisableRecord() override {
        Record("DisableRecord");
        return static_cast<int>(Number("DisableRecord", 0));
    }
    void DoMaxMin(int16_t iMaximize) override { Record("DoMaxMin", iMaximize); }
    void DoMessage(int16_t iMsg, const std::string& szMsg) override {
        Record("DoMessage", iMsg, szMsg);
    }
    void SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID) override {
        Record("SetFileInfo", szSetFileName, iIDX, iID);
    }
    void GetHelp(int16_t iContext) override { Record("GetHelp", iContext); }
    void PelnoMode(int16_t iMode) override { Record("PelnoMode", iMode); }
    int DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                                 int16_t bEnableRecOptions) override {
        Record("DoRecordingOptionsForSet", szSetFile, iSetIDX, iSetID, bEnableRecOptions);
        return static_cast<int>(Number("DoRecordingOptionsForSet", 0));
    }
    void SettleOver() override { Record("SettleOver"); }
    int GetB2Control() override {
        Record("GetB2Control");
        return static_cast<int>(Number("GetB2Control", 0));
    }
    int16_t DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override {
        Record("DoTreatmentEditor", szTrtFile, iIDX, iID);
        return static_cast<int16_t>(Number("DoTreatmentEditor", 0));
    }
    int16_t DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                             int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                             const std::string& szPluginFile) override {
        Record("DoResponseEditor", szRspFile, iIDX, iID, iPluginType, iPluginID, iPluginIDX,
               szPluginFile);
        return static_cast<int16_t>(Number("DoResponseEditor", 0));
    }
    int RestartResponse() override {
        Record("RestartResponse");
        return static_cast<int>(Number("RestartResponse", 0));
    }
    void ResetRecordBlock() override { Record("ResetRecordBlock"); }
    void ContainerIsVB(int16_t iIsVB) override { Record("ContainerIsVB", iIsVB); }
    void NewFontSize(int16_t iFontHeight) override { Record("NewFontSize", iFontHeight); }
    int ExtReadyPressed(int16_t bCanIgnoreWarnings) override {
        Record("ExtReadyPressed", bCanIgnoreWarnings);
        return static_cast<int>(Number("ExtReadyPressed", 0));
    }
    int ExtSinglePressed() override {
        Record("ExtSinglePressed");
        return static_cast<int>(Number("ExtSinglePressed", 0));
    }
    void ExtPauseResume(int16_t bToggle, int16_t bPause) override {
        Record("ExtPauseResume", bToggle, bPause);
    }
    void ExtCommentTreat() override { Record("ExtCommentTreat"); }
    void ExtResponseLevel() override { Record("ExtResponseLevel"); }
    void ExtMulty() override { Record("ExtMulty"); }
    int16_t GetCountSinceZDB() override {
        Record("GetCountSinceZDB");
        return static_cast<int16_t>(Number("GetCountSinceZDB", 0));
    }
    double GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier) override {
        Record("GetSettleTime", iZDB, fSettleLeft, iModifier);
        return static_cast<double>(Number("GetSettleTime", 0.0));
    }
    int GetNextBatchLevel() override {
        Record("GetNextBatchLevel");
        return static_cast<int>(Number("GetNextBatchLevel", 0));
    }
    int WriteNewBatchLevel() override {
        Record("WriteNewBatchLevel");
        return static_cast<int>(Number("WriteNewBatchLevel", 0));
    }
    int16_t DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                  int16_t iPluginID, int16_t iPluginIDX,
                                  const std::string& szPluginFile) override {
        Record("DoBatchResponseEditor", szRsbFile, iPluginType, iPluginID, iPluginIDX,
               szPluginFile);
        return static_cast<int16_t>(Number("DoBatchResponseEditor", 0));
    }
    void PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) override {
        Record("PelnoSCEC", iSCEC, iClearSCEC);
    }
    void PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                         int16_t iParControl, int16_t iTempControl) override {
        Record("PelnoParameters", iProbeType, iHqvType, iLightType, iParControl, iTempControl);
    }
    std::string GetHelpFileName() override {
        Record("GetHelpFileName");
        return Text("GetHelpFileName");
    }
    int16_t GetMaxMinState() override {
        Record("GetMaxMinState");
        return static_cast<int16_t>(Number("GetMaxMinState", 0));
    }
    void SettleTimeLeft(double dTimeLeft) override { Record("SettleTimeLeft", dTimeLeft); }
    int16_t PluginAction(int16_t iPluginType, int16_t iPluginAction, int16_t iPluginProgress,
                         double dDone, double dTotal) override {
        Record("PluginAction", iPluginType, iPluginAction, iPluginProgress, dDone, dTotal);
        return static_cast<int16_t>(Number("PluginAction", 0));
    }
    int16_t ResetSteadyPressed(int16_t iReason) override {
        Record("ResetSteadyPressed", iReason);
        return static_cast<int16_t>(Number("ResetSteadyPressed", 0));
    }
    int SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                             int16_t iModifier) override {
        Record("SetPluginButtonState", iAction, bEnableable, iPrompt, iModifier);
        return static_cast<int>(Number("SetPluginButtonState", 0));
    }
    int GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                           int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                           int16_t& iSettle) override {
        Record("GetB4ControlValues", iCO2, iH2O, iTemp, iPAR, iCType, iHType, iLevelSettle,
               iSettle);
        Out("GetB4ControlValues.iCO2", iCO2);
        Out("GetB4ControlValues.iH2O", iH2O);
        Out("GetB4ControlValues.iTemp", iTemp);
        Out("GetB4ControlValues.iPAR", iPAR);
        Out("GetB4ControlValues.iCType", iCType);
        Out("GetB4ControlValues.iHType", iHType);
        Out("GetB4ControlValues.iLevelSettle", iLevelSettle);
        Out("GetB4ControlValues.iSettle", iSettle);
        return static_cast<int>(Number("GetB4ControlValues", 0));
    }
    int16_t NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) override {
        Record("NextRecordDue", dTimeLeft, bIsOleDateTime);
        return static_cast<int16_t>(Number("NextRecordDue", 0));
    }
    int16_t GetDimension(int16_t bHeight) override {
        Record("GetDimension", bHeight);
        return static_cast<int16_t>(Number("GetDimension", 0));
    }
    std::string GetDelayedWrite() override {
        Record("GetDelayedWrite");
        return Text("GetDelayedWrite");
    }
    void SteadyPNProgress(int16_t iSteadyPNCount) override {
        Record("SteadyPNProgress", iSteadyPNCount);
    }
    int16_t GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue,
                           std::string& szCaption) override {
        Record("GetMenuEnabled", iButtonID, iErrorValue, szCaption);
        Out("GetMenuEnabled.szCaption", szCaption);
        return static_cast<int16_t>(Number("GetMenuEnabled", iErrorValue));
    }
    void ExtPluginRecordPressed(int16_t iPluginType) override {
        Record("ExtPluginRecordPressed", iPluginType);
    }
};
