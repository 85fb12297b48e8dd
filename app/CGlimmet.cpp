#include "app/CGlimmet.h"

void CGlimmet::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

// Without a control the answer is 10003, not 0, so an absent add-on can be told from a result of
// 0.
int32_t CGlimmet::Connect(int16_t bOpen, int16_t iPort) {
    return control_ ? control_->Connect(bOpen, iPort) : 10003;
}

// The 0 given without a control matters to CMainDlg::Layout: it reserves no room for the panel
// then, whereas a negative height makes it work out a share of the window.
int16_t CGlimmet::GetHeight() {
    return control_ ? control_->GetHeight() : 0;
}

// piCurrentFs is left untouched when no control is attached, so the caller should set it before
// the call or test IsPresent.
int CGlimmet::ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                              int16_t& piCurrentFs) {
    return control_ ? control_->ExchangeGlmData(iCurrentPAR, iPARSet, fPn, piCurrentFs) : 0;
}

int16_t CGlimmet::DoGlmMenuItem(int16_t iWantedAction) {
    return control_ ? control_->DoGlmMenuItem(iWantedAction) : 0;
}

// The file name, idx and id are passed by reference and may come back changed from the control;
// without one they stay as they were and the result is 0.
int16_t CGlimmet::LoadKFLFile(std::string& szKFLFile, int16_t& idx, int32_t& id, int16_t bEdit,
                              const std::string& szUserDir) {
    return control_ ? control_->LoadKFLFile(szKFLFile, idx, id, bEdit, szUserDir) : 0;
}

int CGlimmet::TakeRecord(int16_t sType, int16_t sPhase) {
    return control_ ? control_->TakeRecord(sType, sPhase) : 0;
}

int CGlimmet::WorkMode(int16_t bStart, int16_t iWorkMode) {
    return control_ ? control_->WorkMode(bStart, iWorkMode) : 0;
}

void CGlimmet::RequestedGLMunctionCompleted(int16_t iRequestedFunction, int16_t iPluginAction,
                                            int16_t bStatus) {
    if (control_) {
        control_->RequestedGLMunctionCompleted(iRequestedFunction, iPluginAction, bStatus);
    }
}

// Seven outputs sit behind one result. Without a control the result is 0 and none of the seven is
// written, so do not read them unless they were set beforehand.
int16_t CGlimmet::GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin,
                                    int16_t& iDefaultMax, int16_t& iDefaultMin,
                                    std::string& szShort, std::string& szLong,
                                    std::string& szUnits) {
    return control_ ? control_->GetGraphingParams(iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin,
                                                  szShort, szLong, szUnits)
                    : 0;
}

int16_t CGlimmet::EditKFLOptions(int16_t iEditType, int32_t& iID, int32_t& iIDX,
                                 std::string& bszFileName, const std::string& szUserDir) {
    return control_ ? control_->EditKFLOptions(iEditType, iID, iIDX, bszFileName, szUserDir) : 0;
}

int16_t CGlimmet::Connected() {
    return control_ ? control_->Connected() : 0;
}

int16_t CGlimmet::EpromOK(float fPromVer) {
    return control_ ? control_->EpromOK(fPromVer) : 0;
}

int16_t CGlimmet::EnableStatus(int16_t iEnableState, int16_t iEnableAction) {
    return control_ ? control_->EnableStatus(iEnableState, iEnableAction) : 0;
}

// An empty text is the answer without a control.
std::string CGlimmet::GetFileHeaders(int16_t iType) {
    return control_ ? control_->GetFileHeaders(iType) : std::string();
}

int16_t CGlimmet::GetDarkAdaptation(int16_t bStart, int16_t bBatchLevelStart, int16_t& psRelevant,
                                    int16_t& psType, int32_t& plDuration, int32_t& plRecover) {
    return control_ ? control_->GetDarkAdaptation(bStart, bBatchLevelStart, psRelevant, psType,
                                                  plDuration, plRecover)
                    : 0;
}

int16_t CGlimmet::ActionRequired(int16_t iAction, int16_t bStart, int16_t& psRecAction,
                                 int16_t& psRecPhase) {
    return control_ ? control_->ActionRequired(iAction, bStart, psRecAction, psRecPhase) : 0;
}

int16_t CGlimmet::RecordingMode(int16_t iPelnoRecordingMode) {
    return control_ ? control_->RecordingMode(iPelnoRecordingMode) : 0;
}

// The second method whose answer without a control is not zero: it returns 101.
int16_t CGlimmet::KFLTune(int16_t sTask, int16_t sCount, float fAD, float fPAR, float fTAMB) {
    return control_ ? control_->KFLTune(sTask, sCount, fAD, fPAR, fTAMB) : 101;
}

int16_t CGlimmet::AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) {
    return control_ ? control_->AdaptationOver(psAdaptation, psFullDisable) : 0;
}

// Without a control the time is 0.0, which a caller cannot tell from a control that reports no
// recovery time.
double CGlimmet::GetRecoveryTime(int16_t iKFLAction, int16_t iRecordType, int16_t iRecordPhase,
                                 int16_t bPre) {
    return control_ ? control_->GetRecoveryTime(iKFLAction, iRecordType, iRecordPhase, bPre) : 0.0;
}

int32_t CGlimmet::PluginStatus(int32_t iContext) {
    return control_ ? control_->PluginStatus(iContext) : 0;
}

int16_t CGlimmet::CalcNeedsPARInhibit(int16_t sRecord, int16_t sPhase) {
    return control_ ? control_->CalcNeedsPARInhibit(sRecord, sPhase) : 0;
}

int16_t CGlimmet::CalcNeedsZeroPAR(int16_t sRecord, int16_t sPhase) {
    return control_ ? control_->CalcNeedsZeroPAR(sRecord, sPhase) : 0;
}

// pfMaxPulse is written by the control alone; with none attached the result is 0 and the caller's
// value stands.
int16_t CGlimmet::GetMaxSaturatingPulse(float& pfMaxPulse) {
    return control_ ? control_->GetMaxSaturatingPulse(pfMaxPulse) : 0;
}

std::string CGlimmet::GenerateLogInfo(const std::string& szKFLFileName, int16_t iID, int16_t iIDX) {
    return control_ ? control_->GenerateLogInfo(szKFLFileName, iID, iIDX) : std::string();
}
