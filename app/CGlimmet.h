/*
 * Gives the main dialog one lasting object for the add-on panel while the control behind it comes
 * and goes. CMainDlg::CreateControls attaches what the registry made, which may be null, and
 * DestroyControls detaches it. The id, rectangle and visibility live in the CControlSite base, so
 * they survive a Detach and the layout code can run without a control.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/fluorescence/_DGlimmet.h"

// The main window's proxy of the fluorescence add-on control: it owns the control, keeps its
// place in the main dialog and forwards each member to the dispatch interface. Without a
// control every member returns its failure value (FALSE, 0, an empty text, or the error value
// the caller passes).
class CGlimmet : public CControlSite {
public:
    CGlimmet() = default;

    // Takes ownership and destroys a control attached earlier. A null pointer is allowed and
    // leaves the proxy empty.
    void Attach(std::unique_ptr<_DGlimmet> control) { control_ = std::move(control); }
    // Destroys the control at once; repeating the call does no harm. The event sink given to the
    // control must still exist here, as the control may use it until it is gone.
    void Detach() { control_.reset(); }
    // The proxy keeps ownership: the pointer is null without a control and dangles after Detach or
    // another Attach.
    _DGlimmet* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    int32_t Connect(int16_t bOpen, int16_t iPort);
    int16_t GetHeight();
    int ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn, int16_t& piCurrentFs);
    int16_t DoGlmMenuItem(int16_t iWantedAction);
    int16_t LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                        const std::string& szUserDir);
    int TakeRecord(int16_t sType, int16_t sPhase);
    int WorkMode(int16_t bStart, int16_t iWorkMode);
    void RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                      int16_t bStatus);
    // All parameters but iVarIdx are outputs and stay unwritten when no control is attached.
    int16_t GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin, int16_t& iDefaultMax,
                              int16_t& iDefaultMin, std::string& szShort, std::string& szLong,
                              std::string& szUnits);
    int16_t EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX, std::string& bszFileName,
                           const std::string& szUserDir);
    int16_t Connected();
    int16_t EpromOK(float fPromVer);
    int16_t EnableStatus(int16_t iEnableState, int16_t iEnableAction);
    std::string GetFileHeaders(int16_t iType);
    int16_t GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart, int16_t& psRelevant,
                              int16_t& psType, int32_t& plDuration, int32_t& plRecover);
    int16_t ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                           int16_t& psRecPhase);
    int16_t RecordingMode(int16_t iPelnoRecordingMode);
    int16_t KFLTune(int16_t sTask, int16_t sCount, float fAD, float fPAR, float fTAMB);
    int16_t AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable);
    double GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                           int16_t bPre);
    int32_t PluginStatus(int32_t iContext);
    int16_t CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase);
    int16_t CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase);
    int16_t GetMaxSaturatingPulse(float& pfMaxPulse);
    std::string GenerateLogInfo(const std::string& szKFLFileName, int16_t iID, int16_t iIDX);

private:
    std::unique_ptr<_DGlimmet> control_;
};
