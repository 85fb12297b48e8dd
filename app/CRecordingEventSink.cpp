/*
 * Turns the recording control's events into direct calls on the main dialog. The arguments go on
 * in the order they came, and the control resumes only after the dialog's handler returns, so a
 * slow handler holds it up. The sink keeps no state between events and filters nothing. The
 * dialog's full header is needed here because its members are called.
 */
#include "app/CRecordingEventSink.h"

#include "app/CMainDlg.h"

void CRecordingEventSink::TakeRecord() {
    dlg_.OnRecordingTakeRecord();
}

// Handler names are OnRecording plus the event's name, hence the doubled word in
// OnRecordingRecordingStopped.
void CRecordingEventSink::RecordingStopped() {
    dlg_.OnRecordingRecordingStopped();
}

void CRecordingEventSink::SteadyPressed() {
    dlg_.OnRecordingSteadyPressed();
}

// The seven values share one type, so a swapped pair would compile unnoticed; keep the order equal
// to that of the dialog's handler.
void CRecordingEventSink::DoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp,
                                                  int16_t iPAR, int16_t iManualPAR, int16_t iCType,
                                                  int16_t iHType) {
    dlg_.OnRecordingDoApplyNewResponseLevel(iCO2, iH2O, iTemp, iPAR, iManualPAR, iCType, iHType);
}

void CRecordingEventSink::RecordingOptionsChanged(float fNewInterval, float fNewSteady) {
    dlg_.OnRecordingRecordingOptionsChanged(fNewInterval, fNewSteady);
}

void CRecordingEventSink::OnMaxMin(int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                                   int16_t bMaximized) {
    dlg_.OnRecordingOnMaxMin(iLeft, iTop, iWidth, iHeight, bMaximized);
}

void CRecordingEventSink::DoSettingsEditor(const std::string& szSetFile, int16_t iIDX,
                                           int16_t iID) {
    dlg_.OnRecordingDoSettingsEditor(szSetFile, iIDX, iID);
}

void CRecordingEventSink::BlockPressed() {
    dlg_.OnRecordingBlockPressed();
}

void CRecordingEventSink::SetB2Control(int16_t iParType, int16_t iLightType) {
    dlg_.OnRecordingSetB2Control(iParType, iLightType);
}

void CRecordingEventSink::TimedPauseResume(int16_t bSuspendedState) {
    dlg_.OnRecordingTimedPauseResume(bSuspendedState);
}

void CRecordingEventSink::SetNextBatchLevel(int16_t bRepeat) {
    dlg_.OnRecordingSetNextBatchLevel(bRepeat);
}

// iResult is a reference passed through: what the handler assigns is in the control's variable as
// soon as the call returns. The plugin's ID comes before its IDX here, the reverse of
// DoSettingsEditor.
void CRecordingEventSink::EditPluginRecordingOpts(int16_t iPluginType, int16_t iEditType,
                                                  int32_t& iResult, int32_t iPluginID,
                                                  int32_t iPluginIDX,
                                                  const std::string& szPluginFile) {
    dlg_.OnRecordingEditPluginRecordingOpts(iPluginType, iEditType, iResult, iPluginID, iPluginIDX,
                                            szPluginFile);
}

void CRecordingEventSink::TakeTerminalPluginRecord(int16_t iPluginType, int16_t bFromButton,
                                                   int16_t iRecordingType,
                                                   const std::string& szPrompt) {
    dlg_.OnRecordingTakeTerminalPluginRecord(iPluginType, bFromButton, iRecordingType, szPrompt);
}

void CRecordingEventSink::PluginActionWanted(int16_t iPluginType, int16_t iPluginAction,
                                             int16_t iResult) {
    dlg_.OnRecordingPluginActionWanted(iPluginType, iPluginAction, iResult);
}

// psResult is the answer, in second place among the inputs; if the handler leaves it alone, the
// control reads back its own starting value.
void CRecordingEventSink::CheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX,
                                      float fMax, float fMin, int16_t sPluginContext) {
    dlg_.OnRecordingCheckMaxMin(sContext, psResult, sContextIDX, fMax, fMin, sPluginContext);
}

// Three references can carry data back: szTabrixName, iResult and iFileChanged.
void CRecordingEventSink::GetQuickCheck(int16_t iFileType, std::string& szTabrixName,
                                        int32_t& iResult, int32_t& iFileChanged,
                                        int16_t iEditorType, int16_t iEditorSpecific) {
    dlg_.OnRecordingGetQuickCheck(iFileType, szTabrixName, iResult, iFileChanged, iEditorType,
                                  iEditorSpecific);
}
