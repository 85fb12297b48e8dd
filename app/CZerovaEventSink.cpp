/*
 * Passes the calibration control's events on to the main dialog's OnZerova handlers. Each call
 * runs the handler directly and returns when it is done, so the control waits for the dialog's
 * work. Values that come as text are handed on unread; this class neither parses nor checks them.
 */
#include "app/CZerovaEventSink.h"

#include "app/CMainDlg.h"

void CZerovaEventSink::StartStoredDiffBal() {
    dlg_.OnZerovaStartStoredDiffBal();
}

void CZerovaEventSink::SteadyDB() {
    dlg_.OnZerovaSteadyDB();
}

void CZerovaEventSink::Quit(int16_t iMode) {
    dlg_.OnZerovaQuit(iMode);
}

void CZerovaEventSink::SetBLine5(const std::string& szBLine5) {
    dlg_.OnZerovaSetBLine5(szBLine5);
}

void CZerovaEventSink::SteadyCalib(const std::string& szCalVal) {
    dlg_.OnZerovaSteadyCalib(szCalVal);
}

void CZerovaEventSink::CalibConfirmed(const std::string& szVal) {
    dlg_.OnZerovaCalibConfirmed(szVal);
}

void CZerovaEventSink::StartCalibCheck() {
    dlg_.OnZerovaStartCalibCheck();
}

void CZerovaEventSink::StartCalibReset() {
    dlg_.OnZerovaStartCalibReset();
}

void CZerovaEventSink::CalibReset(const std::string& szReset) {
    dlg_.OnZerovaCalibConfirmed(szReset);
}

void CZerovaEventSink::StartMidpoint() {
    dlg_.OnZerovaStartMidpoint();
}

// The value stays text and iID goes with it, so the handler gets both unconverted.
void CZerovaEventSink::DebugChange(int16_t iID, const std::string& szVal) {
    dlg_.OnZerovaDebugChange(iID, szVal);
}

void CZerovaEventSink::StartDebug() {
    dlg_.OnZerovaStartDebug();
}
