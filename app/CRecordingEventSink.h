/*
 * Gives the recording control one object to report to, so that it depends on the _DRecordingEvents
 * interface and not on the dialog. Events flow from the control through this sink to the dialog;
 * calls in the other direction go through CRecording.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/recording/_DRecording.h"

// The name is enough while only a reference is held, and it spares users of this header the
// dialog's.
class CMainDlg;

// Routes the events of the recording control to the main dialog's handlers.
class CRecordingEventSink final : public _DRecordingEvents {
public:
    // Only binds the reference and calls nothing, so the dialog can create its sink while it is
    // still being constructed.
    explicit CRecordingEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void TakeRecord() override;
    void RecordingStopped() override;
    void SteadyPressed() override;
    void DoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp, int16_t iPAR,
                                 int16_t iManualPAR, int16_t iCType, int16_t iHType) override;
    void RecordingOptionsChanged(float fNewInterval, float fNewSteady) override;
    void OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                  int16_t bMaximized) override;
    void DoSettingsEditor(const std::string& szSetFile, int16_t iIDX, int16_t iID) override;
    void BlockPressed() override;
    void SetB2Control(int16_t iParType, int16_t iLightType) override;
    void TimedPauseResume(int16_t bSuspendedState) override;
    void SetNextBatchLevel(int16_t bRepeat) override;
    void EditPluginRecordingOpts(int16_t iPluginType, int16_t iEditType, int32_t& iResult,
                                 int32_t iPluginID, int32_t iPluginIDX,
                                 const std::string& szPluginFile) override;
    void TakeTerminalPluginRecord(int16_t iPluginType, int16_t bFromButton, int16_t iRecordingType,
                                  const std::string& szPrompt) override;
    void PluginActionWanted(int16_t iPluginType, int16_t iPluginAction, int16_t iResult) override;
    void CheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX, float fMax,
                     float fMin, int16_t sPluginContext) override;
    void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                       int32_t& iFileChanged, int16_t iEditorType,
                       int16_t iEditorSpecific) override;

private:
    // Not owned: the dialog must outlive the sink and cannot be exchanged later.
    CMainDlg& dlg_;
};
