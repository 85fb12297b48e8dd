/*
 * Passes each event of the diagnostics control straight to the CMainDlg handler named
 * OnDiagnostics plus the event's name, in the same call and with the arguments unchanged. The
 * values arrive as text, and nothing is parsed or checked on the way.
 */
#include "app/CDiagnosticsEventSink.h"

#include "app/CMainDlg.h"

void CDiagnosticsEventSink::SetD1Valves(const std::string& szValve) {
    dlg_.OnDiagnosticsSetD1Valves(szValve);
}

void CDiagnosticsEventSink::GetDiagScreen(const std::string& szScreen) {
    dlg_.OnDiagnosticsGetDiagScreen(szScreen);
}

void CDiagnosticsEventSink::SetD3Flows(const std::string& szVar, const std::string& szVal) {
    dlg_.OnDiagnosticsSetD3Flows(szVar, szVal);
}

void CDiagnosticsEventSink::SetD4Values(const std::string& szAction, const std::string& szVal) {
    dlg_.OnDiagnosticsSetD4Values(szAction, szVal);
}

void CDiagnosticsEventSink::QuitDiagnostics() {
    dlg_.OnDiagnosticsQuitDiagnostics();
}

void CDiagnosticsEventSink::SetD2Probe(const std::string& szProbe) {
    dlg_.OnDiagnosticsSetD2Probe(szProbe);
}

void CDiagnosticsEventSink::ResetStoredZeros(const std::string& szResetStr) {
    dlg_.OnDiagnosticsResetStoredZeros(szResetStr);
}
