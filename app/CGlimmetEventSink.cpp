/*
 * Passes each event of the add-on control to the matching OnGlimmet handler of CMainDlg within the
 * same call, with no checks or state of its own. Some events carry reference parameters through
 * which the dialog's answer goes back to the control.
 */
#include "app/CGlimmetEventSink.h"

#include "app/CMainDlg.h"

void CGlimmetEventSink::OnMaxMin(int16_t iHeight) {
    dlg_.OnGlimmetOnMaxMin(iHeight);
}

void CGlimmetEventSink::FluorRecordDone(const std::string& szFluorData, int16_t iRecordType,
                                        int16_t iPhase) {
    dlg_.OnGlimmetFluorRecordDone(szFluorData, iRecordType, iPhase);
}

void CGlimmetEventSink::ConnectionChange(int16_t sOnOff, int32_t lReason) {
    dlg_.OnGlimmetConnectionChange(sOnOff, lReason);
}

void CGlimmetEventSink::WorkModeProgress(int16_t iWorkMode, int16_t iAction, int16_t iPhase,
                                         int16_t bAborted, int16_t iAbortReason) {
    dlg_.OnGlimmetWorkModeProgress(iWorkMode, iAction, iPhase, bAborted, iAbortReason);
}

void CGlimmetEventSink::FluorLogEvent(int16_t iLogType, const std::string& szLogData) {
    dlg_.OnGlimmetFluorLogEvent(iLogType, szLogData);
}

// lResult is the dialog's answer: the handler writes straight into the control's variable, so it
// has to be set before the handler returns.
void CGlimmetEventSink::FluorTakeRecord(int16_t iRecordType, int16_t iPahse, int32_t& lResult) {
    dlg_.OnGlimmetFluorTakeRecord(iRecordType, iPahse, lResult);
}

// Both plResult and pszMessage can be filled in by the handler.
void CGlimmetEventSink::RequestEnterWorkMode(int16_t iWorkMode, int16_t bEnter,
                                             int16_t iWorkModeType, int16_t iWorkModePhase,
                                             int32_t& plResult, std::string& pszMessage) {
    dlg_.OnGlimmetRequestEnterWorkMode(iWorkMode, bEnter, iWorkModeType, iWorkModePhase, plResult,
                                       pszMessage);
}

// psActionTaken carries the answer back.
void CGlimmetEventSink::FunctionFailed(int16_t sKFLFunction, int16_t sKFLAction, int16_t sKFLPhase,
                                       int32_t& psActionTaken) {
    dlg_.OnGlimmetFunctionFailed(sKFLFunction, sKFLAction, sKFLPhase, psActionTaken);
}
