/*
 * Hands calls from the main window on to the recording control, testing the held pointer afresh on
 * each call, so attaching or detaching a control takes effect with the next one. Arguments and
 * results pass through unchanged, with no range checks here. Nothing is kept for later: a value
 * set while no control is attached is dropped, and the caller has to set it again after Attach.
 * The control's own news travels the other way, through CRecordingEventSink to the main dialog.
 */
#include "app/CRecording.h"

// Must come after Attach to have any effect, since the text goes straight to the control and no
// copy stays here.
void CRecording::SetSzUserDir(const std::string& newValue) {
    if (control_) {
        control_->SetSzUserDir(newValue);
    }
}

void CRecording::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

// The fallback is spelled std::string() so that both arms have the same type; the caller gets its
// own copy and may keep it after Detach.
std::string CRecording::GetSzEditorTrtFile() {
    return control_ ? control_->GetSzEditorTrtFile() : std::string();
}

// An index of 0 from the control looks the same as no control; test IsPresent first where the
// difference matters.
int16_t CRecording::GetIEditorTrtFileIDX() {
    return control_ ? control_->GetIEditorTrtFileIDX() : 0;
}

int16_t CRecording::GetIEditorTrtFileID() {
    return control_ ? control_->GetIEditorTrtFileID() : 0;
}

int16_t CRecording::GetIEditorRspIDX() {
    return control_ ? control_->GetIEditorRspIDX() : 0;
}

int16_t CRecording::GetIEditorRspID() {
    return control_ ? control_->GetIEditorRspID() : 0;
}

std::string CRecording::GetSzEditorRspFile() {
    return control_ ? control_->GetSzEditorRspFile() : std::string();
}

void CRecording::SetPelnoConnected(int newValue) {
    if (control_) {
        control_->SetPelnoConnected(newValue);
    }
}

int CRecording::SteadyPressed() {
    return control_ ? control_->SteadyPressed() : 0;
}

int CRecording::RecordTaken(int16_t iReason) {
    return control_ ? control_->RecordTaken(iReason) : 0;
}

int CRecording::StartRecording(int16_t iMode, int16_t iLightType) {
    return control_ ? control_->StartRecording(iMode, iLightType) : 0;
}

std::string CRecording::GetTabrixName() {
    return control_ ? control_->GetTabrixName() : std::string();
}

// fErrorValue serves twice: the control receives it, and it is the result when there is no
// control. With -1 passed and nothing attached the caller gets -1 back, so pick a value that
// cannot be a real reading.
float CRecording::GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) {
    return control_ ? control_->GetRecordingInfo(iWantedInfo, fErrorValue) : fErrorValue;
}

int CRecording::CommenceRecording() {
    return control_ ? control_->CommenceRecording() : 0;
}

int CRecording::ReEnableRecord() {
    return control_ ? control_->ReEnableRecord() : 0;
}

int CRecording::GetNextResponse() {
    return control_ ? control_->GetNextResponse() : 0;
}

int CRecording::SettleStart(int16_t bWillAutoZero) {
    return control_ ? control_->SettleStart(bWillAutoZero) : 0;
}

int CRecording::DisableRecord() {
    return control_ ? control_->DisableRecord() : 0;
}

void CRecording::DoMaxMin(int16_t iMaximize) {
    if (control_) {
        control_->DoMaxMin(iMaximize);
    }
}

// iID is 32 bits wide here but 16 in DoTreatmentEditor and DoResponseEditor, so an ID above 32767
// fits this call but not those.
void CRecording::SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID) {
    if (control_) {
        control_->SetFileInfo(szSetFileName, iIDX, iID);
    }
}

void CRecording::GetHelp(int16_t iContext) {
    if (control_) {
        control_->GetHelp(iContext);
    }
}

void CRecording::PelnoMode(int16_t iMode) {
    if (control_) {
        control_->PelnoMode(iMode);
    }
}

int CRecording::DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                         int16_t iSetID, int16_t bEnableRecOptions) {
    return control_
               ? control_->DoRecordingOptionsForSet(szSetFile, iSetIDX, iSetID, bEnableRecOptions)
               : 0;
}

void CRecording::SettleOver() {
    if (control_) {
        control_->SettleOver();
    }
}

int CRecording::GetB2Control() {
    return control_ ? control_->GetB2Control() : 0;
}

int16_t CRecording::DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) {
    return control_ ? control_->DoTreatmentEditor(szTrtFile, iIDX, iID) : 0;
}

// Two groups of file, index and ID arrive here, first the response's, then the plugin's. The
// response has IDX before ID, the plugin has ID before IDX; all are int16_t, so a swapped pair
// compiles without a word.
int16_t CRecording::DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                     int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                                     const std::string& szPluginFile) {
    return control_ ? control_->DoResponseEditor(szRspFile, iIDX, iID, iPluginType, iPluginID,
                                                 iPluginIDX, szPluginFile)
                    : 0;
}

int CRecording::RestartResponse() {
    return control_ ? control_->RestartResponse() : 0;
}

void CRecording::ResetRecordBlock() {
    if (control_) {
        control_->ResetRecordBlock();
    }
}

void CRecording::NewFontSize(int16_t iFontHeight) {
    if (control_) {
        control_->NewFontSize(iFontHeight);
    }
}

int CRecording::ExtReadyPressed(int16_t bCanIgnoreWarnings) {
    return control_ ? control_->ExtReadyPressed(bCanIgnoreWarnings) : 0;
}

int CRecording::ExtSinglePressed() {
    return control_ ? control_->ExtSinglePressed() : 0;
}

void CRecording::ExtPauseResume(int16_t bToggle, int16_t bPause) {
    if (control_) {
        control_->ExtPauseResume(bToggle, bPause);
    }
}

void CRecording::ExtCommentTreat() {
    if (control_) {
        control_->ExtCommentTreat();
    }
}

void CRecording::ExtResponseLevel() {
    if (control_) {
        control_->ExtResponseLevel();
    }
}

void CRecording::ExtMulty() {
    if (control_) {
        control_->ExtMulty();
    }
}

int16_t CRecording::GetCountSinceZDB() {
    return control_ ? control_->GetCountSinceZDB() : 0;
}

// Unlike GetRecordingInfo there is no error value for the caller to choose: without a control the
// result is 0.0 and fSettleLeft is not handed back, which reads the same as a settle time of zero.
double CRecording::GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier) {
    return control_ ? control_->GetSettleTime(iZDB, fSettleLeft, iModifier) : 0.0;
}

int CRecording::GetNextBatchLevel() {
    return control_ ? control_->GetNextBatchLevel() : 0;
}

int CRecording::WriteNewBatchLevel() {
    return control_ ? control_->WriteNewBatchLevel() : 0;
}

int16_t CRecording::DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                          int16_t iPluginID, int16_t iPluginIDX,
                                          const std::string& szPluginFile) {
    return control_ ? control_->DoBatchResponseEditor(szRsbFile, iPluginType, iPluginID, iPluginIDX,
                                                      szPluginFile)
                    : 0;
}

void CRecording::PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) {
    if (control_) {
        control_->PelnoSCEC(iSCEC, iClearSCEC);
    }
}

// Five neighbouring int16_t arguments: the compiler accepts them in any order, so a change here
// must keep the order of the interface.
void CRecording::PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                                 int16_t iParControl, int16_t iTempControl) {
    if (control_) {
        control_->PelnoParameters(iProbeType, iHqvType, iLightType, iParControl, iTempControl);
    }
}

int16_t CRecording::GetMaxMinState() {
    return control_ ? control_->GetMaxMinState() : 0;
}

void CRecording::SettleTimeLeft(double dTimeLeft) {
    if (control_) {
        control_->SettleTimeLeft(dTimeLeft);
    }
}

int16_t CRecording::PluginAction(int16_t iPluginType, int16_t iPluginAction,
                                 int16_t iPluginProgress, double dDone, double dTotal) {
    return control_
               ? control_->PluginAction(iPluginType, iPluginAction, iPluginProgress, dDone, dTotal)
               : 0;
}

int16_t CRecording::ResetSteadyPressed(int16_t iReason) {
    return control_ ? control_->ResetSteadyPressed(iReason) : 0;
}

int CRecording::SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                                     int16_t iModifier) {
    return control_ ? control_->SetPluginButtonState(iAction, bEnableable, iPrompt, iModifier) : 0;
}

// The eight references go straight to the control, which can write into the caller's own
// variables. Without a control the result is 0 and none of them is touched, so set them beforehand
// or test the result before reading them.
int CRecording::GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                                   int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                                   int16_t& iSettle) {
    return control_ ? control_->GetB4ControlValues(iCO2, iH2O, iTemp, iPAR, iCType, iHType,
                                                   iLevelSettle, iSettle)
                    : 0;
}

// bIsOleDateTime travels with dTimeLeft and no conversion is done here, so the number has to be in
// the form the flag announces.
int16_t CRecording::NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) {
    return control_ ? control_->NextRecordDue(dTimeLeft, bIsOleDateTime) : 0;
}

int16_t CRecording::GetDimension(int16_t bHeight) {
    return control_ ? control_->GetDimension(bHeight) : 0;
}

std::string CRecording::GetDelayedWrite() {
    return control_ ? control_->GetDelayedWrite() : std::string();
}

void CRecording::SteadyPNProgress(int16_t iSteadyPNCount) {
    if (control_) {
        control_->SteadyPNProgress(iSteadyPNCount);
    }
}

// Without a control the result is iErrorValue, not 0, and szCaption keeps its old text. With
// iErrorValue -1 a caller can so tell a missing control from a button reported as 0.
int16_t CRecording::GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue, std::string& szCaption) {
    return control_ ? control_->GetMenuEnabled(iButtonID, iErrorValue, szCaption) : iErrorValue;
}

void CRecording::ExtPluginRecordPressed(int16_t iPluginType) {
    if (control_) {
        control_->ExtPluginRecordPressed(iPluginType);
    }
}
