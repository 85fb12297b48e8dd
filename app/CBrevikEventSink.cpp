/*
 * Hands each control event straight to the matching main dialog handler, on the caller's stack.
 * The full CMainDlg header is needed here because the sink's own header only declares the class.
 */
#include "app/CBrevikEventSink.h"

#include "app/CMainDlg.h"

void CBrevikEventSink::AlarmLine(int16_t iHigh) {
    dlg_.OnBrevikAlarmLine(iHigh);
}

void CBrevikEventSink::ForceZero() {
    dlg_.OnBrevikForceZero();
}

void CBrevikEventSink::RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                              int16_t iID) {
    dlg_.OnBrevikRequestTreatmentEditor(szTrtFile, iIDX, iID);
}

void CBrevikEventSink::GkqCycle(int16_t iStart) {
    dlg_.OnBrevikGkqCycle(iStart);
}

// The name, result and changed flag are passed on by reference, so whatever the handler writes
// reaches the control.
void CBrevikEventSink::GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                                     int32_t& iFileChanged, int16_t iEditorType,
                                     int16_t iEditorSpecific) {
    dlg_.OnBrevikGetQuickCheck(iFileType, szTabrixName, iResult, iFileChanged, iEditorType,
                               iEditorSpecific);
}
