/*
 * Passes the events raised by the control to the OnMendra handlers of the main dialog, with the
 * arguments unchanged. The calls are direct, so the control waits until the dialog's handler
 * returns, and this is what lets events with non-const reference parameters bring answers back.
 * Nothing is stored, checked or converted on the way, so a range or emptiness check has to sit in
 * the handler. CMainDlg.h is included because these bodies need the complete dialog type.
 */
#include "app/CMendraEventSink.h"

#include "app/CMainDlg.h"

// The text is passed by reference and is only assured to exist for the length of the call; a
// handler that needs it later has to copy it. The same holds for the other text events.
void CMendraEventSink::SetBLine1(const std::string& szBLINE1) {
    dlg_.OnMendraSetBLine1(szBLINE1);
}

void CMendraEventSink::SetBLine2(const std::string& szBLINE2) {
    dlg_.OnMendraSetBLine2(szBLINE2);
}

void CMendraEventSink::SetBLine4(const std::string& szBLINE4) {
    dlg_.OnMendraSetBLine4(szBLINE4);
}

void CMendraEventSink::SetBLine6(const std::string& szBLINE6) {
    dlg_.OnMendraSetBLine6(szBLINE6);
}

void CMendraEventSink::SetBLine3(const std::string& szBLine3) {
    dlg_.OnMendraSetBLine3(szBLine3);
}

void CMendraEventSink::SetBLine5(const std::string& szBLine5) {
    dlg_.OnMendraSetBLine5(szBLine5);
}

void CMendraEventSink::StartParameterBlockTransfer(int16_t iLEDTuneRequired) {
    dlg_.OnMendraStartParameterBlockTransfer(iLEDTuneRequired);
}

void CMendraEventSink::GraphModified() {
    dlg_.OnMendraGraphModified();
}

void CMendraEventSink::ResetPelnoMemory() {
    dlg_.OnMendraResetPelnoMemory();
}

void CMendraEventSink::DoStartDataDump() {
    dlg_.OnMendraDoStartDataDump();
}

// The plugin ID comes before the plugin index here, while DoRequestResponseEditor and
// DoRequestBatchRespEditor have the index first. Both are int16_t, so a mix-up compiles without
// complaint.
void CMendraEventSink::DoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                             int16_t iSetID, int16_t iPluginType, int16_t iPluginID,
                                             int16_t iPluginIDX, const std::string& szPluginFile) {
    dlg_.OnMendraDoRecordOptionsForSet(szSetFile, iSetIDX, iSetID, iPluginType, iPluginID,
                                       iPluginIDX, szPluginFile);
}

void CMendraEventSink::DoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX,
                                                int16_t iID) {
    dlg_.OnMendraDoGkqRecordOptionsForSet(szSetFile, iIDX, iID);
}

void CMendraEventSink::RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                              int16_t iID) {
    dlg_.OnMendraRequestTreatmentEditor(szTrtFile, iIDX, iID);
}

// Index before ID for the set and for the plugin alike; keep this order in step with the handler's
// parameters.
void CMendraEventSink::DoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX,
                                               int16_t iID, int16_t iPluginType, int16_t iPluginIDX,
                                               int16_t iPluginID, const std::string& szPluginFile) {
    dlg_.OnMendraDoRequestResponseEditor(szRspFile, iIDX, iID, iPluginType, iPluginIDX, iPluginID,
                                         szPluginFile);
}

void CMendraEventSink::EnterOfflineWorkMode() {
    dlg_.OnMendraEnterOfflineWorkMode();
}

void CMendraEventSink::OnError(int16_t iError) {
    dlg_.OnMendraOnError(iError);
}

void CMendraEventSink::RequestDataUpdate() {
    dlg_.OnMendraRequestDataUpdate();
}

void CMendraEventSink::DoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                                int16_t iPluginIDX, int16_t iPluginID,
                                                const std::string& szPluginFile) {
    dlg_.OnMendraDoRequestBatchRespEditor(szRsbFile, iPluginType, iPluginIDX, iPluginID,
                                          szPluginFile);
}

// The parameters after iPluginType are references to the caller's own variables, so what the
// dialog writes is the answer. No defaults are set here: a variable the handler leaves alone keeps
// the value it had before the event. Note that the maximum comes before the minimum in both pairs.
void CMendraEventSink::GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                            int16_t& iMin, int16_t& iDefaultMax,
                                            int16_t& iDefaultMin, std::string& szShort,
                                            std::string& szLong, std::string& szUnits) {
    dlg_.OnMendraGetPluginGraphParams(iPluginType, iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin,
                                      szShort, szLong, szUnits);
}

// bsPluginFile, iID, iIDX and iResult can be changed by the handler, while szUserDir is input
// only. The three numbers are 32 bits wide, unlike the 16-bit IDs of the other events, and a
// reference cannot bind to a variable of the wrong width.
void CMendraEventSink::DoEditPluginOptions(int16_t iPluginType, int16_t iEditOption,
                                           std::string& bsPluginFile, int32_t& iID, int32_t& iIDX,
                                           int32_t& iResult, const std::string& szUserDir) {
    dlg_.OnMendraDoEditPluginOptions(iPluginType, iEditOption, bsPluginFile, iID, iIDX, iResult,
                                     szUserDir);
}

// In spite of their pointer-like prefixes pfVal and psResult are references, so no null test is
// needed before writing to them.
void CMendraEventSink::GetOverRiddenBLineValue(int16_t sPluginType, int16_t sBLine, int16_t sVarIDX,
                                               float& pfVal, int16_t& psResult) {
    dlg_.OnMendraGetOverRiddenBLineValue(sPluginType, sBLine, sVarIDX, pfVal, psResult);
}

// pszResult is a growing std::string, so the handler can return a log of any length without a
// buffer size. ID precedes index here.
void CMendraEventSink::GetPluginLog(int16_t iPluginType, const std::string& szPluginFile,
                                    int16_t iPluginID, int16_t iPluginIDX, std::string& pszResult) {
    dlg_.OnMendraGetPluginLog(iPluginType, szPluginFile, iPluginID, iPluginIDX, pszResult);
}
