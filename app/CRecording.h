/*
 * Couples the lifetime of the recording control to one holder and gives the main window a set of
 * calls that works with or without it. Attach takes the control over, Detach destroys it, and in
 * between the forwarding members reach it through control_, the only state this class adds to its
 * base. The members may be called in either state, but values set before Attach do not reach a
 * control attached later.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/recording/_DRecording.h"

// The main window's proxy of the recording control: it owns the control, keeps its place in
// the main dialog and forwards each member to the dispatch interface. Without a control every
// member returns its failure value (FALSE, 0, an empty text, or the error value the caller
// passes).
class CRecording : public CControlSite {
public:
    // control_ starts null, so a new object reports IsPresent false until Attach.
    CRecording() = default;

    // Takes ownership. A control already held is destroyed, and a null argument leaves none
    // attached, just as Detach does.
    void Attach(std::unique_ptr<_DRecording> control) { control_ = std::move(control); }
    // reset clears the pointer before it destroys the control, so a call that comes back in during
    // the destruction finds no control and gets the failure value.
    void Detach() { control_.reset(); }
    // Lends the pointer without giving up ownership: it may be null, and it dangles after the next
    // Attach or Detach, so do not store or delete it.
    _DRecording* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzUserDir(const std::string& newValue);
    void SetSzAppPath(const std::string& newValue);
    std::string GetSzEditorTrtFile();
    int16_t GetIEditorTrtFileIDX();
    int16_t GetIEditorTrtFileID();
    int16_t GetIEditorRspIDX();
    int16_t GetIEditorRspID();
    std::string GetSzEditorRspFile();
    void SetPelnoConnected(int newValue);
    int SteadyPressed();
    int RecordTaken(int16_t iReason);
    int StartRecording(int16_t iMode, int16_t iLightType);
    std::string GetTabrixName();
    float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue);
    int CommenceRecording();
    int ReEnableRecord();
    int GetNextResponse();
    int SettleStart(int16_t bWillAutoZero);
    int DisableRecord();
    void DoMaxMin(int16_t iMaximize);
    void SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID);
    void GetHelp(int16_t iContext);
    void PelnoMode(int16_t iMode);
    int DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                                 int16_t bEnableRecOptions);
    void SettleOver();
    int GetB2Control();
    int16_t DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID);
    int16_t DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                             int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                             const std::string& szPluginFile);
    int RestartResponse();
    void ResetRecordBlock();
    void NewFontSize(int16_t iFontHeight);
    int ExtReadyPressed(int16_t bCanIgnoreWarnings);
    int ExtSinglePressed();
    void ExtPauseResume(int16_t bToggle, int16_t bPause);
    void ExtCommentTreat();
    void ExtResponseLevel();
    void ExtMulty();
    int16_t GetCountSinceZDB();
    double GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier);
    int GetNextBatchLevel();
    int WriteNewBatchLevel();
    int16_t DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                  int16_t iPluginID, int16_t iPluginIDX,
                                  const std::string& szPluginFile);
    void PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC);
    void PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                         int16_t iParControl, int16_t iTempControl);
    int16_t GetMaxMinState();
    void SettleTimeLeft(double dTimeLeft);
    int16_t PluginAction(int16_t iPluginType, int16_t iPluginAction, int16_t iPluginProgress,
                         double dDone, double dTotal);
    int16_t ResetSteadyPressed(int16_t iReason);
    int SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                             int16_t iModifier);
    // A 0 result without a control leaves the eight arguments as the caller set them.
    int GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                           int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                           int16_t& iSettle);
    int16_t NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime);
    int16_t GetDimension(int16_t bHeight);
    std::string GetDelayedWrite();
    void SteadyPNProgress(int16_t iSteadyPNCount);
    int16_t GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue, std::string& szCaption);
    void ExtPluginRecordPressed(int16_t iPluginType);

private:
    // Sole owner, which makes the proxy non-copyable. The control is deleted through _DRecording,
    // so that interface needs a virtual destructor.
    std::unique_ptr<_DRecording> control_;
};
