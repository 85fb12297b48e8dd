/*
 * Passes the status display control's events straight to the main dialog's OnVardle handlers, with
 * unchanged arguments and within the control's own call. The sink holds nothing but the dialog
 * reference, so the dialog must outlive it.
 */
#include "app/CVardleEventSink.h"

#include "app/CMainDlg.h"

void CVardleEventSink::OnBatteryTimeOutDisabled(int16_t iSecondsLeft) {
    dlg_.OnVardleOnBatteryTimeOutDisabled(iSecondsLeft);
}

void CVardleEventSink::GetHelp(int16_t iContext) {
    dlg_.OnVardleGetHelp(iContext);
}

void CVardleEventSink::CheckBatteryShutDown() {
    dlg_.OnVardleCheckBatteryShutDown();
}

void CVardleEventSink::ShutDown() {
    dlg_.OnVardleShutDown();
}

void CVardleEventSink::Stop() {
    dlg_.OnVardleStop();
}

void CVardleEventSink::BatteryStatusChange(int16_t iIDX, float fVal) {
    dlg_.OnVardleBatteryStatusChange(iIDX, fVal);
}

void CVardleEventSink::GetLogInfo(const std::string& szLogFile, int16_t iMode) {
    dlg_.OnVardleGetLogInfo(szLogFile, iMode);
}
