// The diagnostics workflow: the "&Diagnostics" command and the diagnostics
// control's events. While the analyser shows a diagnostics screen every
// command of a page goes out only in that screen's mode.
#include "app/CMainDlg.h"

namespace {

constexpr int kNoSetupOperation = -1;
constexpr int kDiagnosticsUtility = 94;
constexpr int kDiagnosticsOperation = 99;
// The analyser's modes of the diagnostics screens.
constexpr int kScreenOneMode = 93;
constexpr int kStoredZerosMode = 94;
constexpr int kScreenTwoMode = 95;
constexpr int kScreenThreeMode = 96;
constexpr int kScreenFourMode = 97;
// The fluorescence module may not use the analyser during diagnostics.
constexpr int16_t kAddOnDisable = 2000;
constexpr int16_t kAddOnEnable = 3000;

}  // namespace

void CMainDlg::OnDiagnosticsCommand() {
    if (!IsOnlineOrOffer() || !CanEnterUtility(kDiagnosticsUtility) ||
        setupOperation != kNoSetupOperation) {
        return;
    }
    diagnosticsCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    setupOperation = kDiagnosticsOperation;
    nimbrelCtrl.DoMaxMin(0);
    plotwickCtrl.ResetGraph();
    if (addOnType == 1) {
        glimmetCtrl.EnableStatus(kAddOnDisable, 1);
    }
    diagnosticsCtrl.StartDiagnostics(2);
    nimbrelCtrl.DoMaxMin(1);
}

void CMainDlg::OnDiagnosticsGetDiagScreen(const std::string& szScreen) {
    if (setupOperation != kDiagnosticsOperation) {
        return;
    }
    // The analyser answers "D" with an empty D line and then takes the screen.
    storedCommand = szScreen;
    SendCommand("D");
}

void CMainDlg::OnDiagnosticsSetD1Valves(const std::string& szValve) {
    if (instrumentMode == kScreenOneMode) {
        SendCommand(szValve);
    }
}

void CMainDlg::OnDiagnosticsResetStoredZeros(const std::string& szResetStr) {
    if (instrumentMode != kScreenOneMode && instrumentMode != kStoredZerosMode) {
        return;
    }
    // The analyser leaves diagnostics by itself to zero: the dialog's end
    // then sends no "Q".
    setupOperation = kNoSetupOperation;
    SendCommand(szResetStr);
}

void CMainDlg::OnDiagnosticsSetD2Probe(const std::string& szProbe) {
    if (instrumentMode == kScreenTwoMode) {
        SendCommand(szProbe);
    }
}

void CMainDlg::OnDiagnosticsSetD3Flows(const std::string& szVar, const std::string& szVal) {
    // While the analyser has yet to ask for the last value, a new output
    // number would be read as part of that value.
    if (instrumentMode != kScreenThreeMode || !storedCommand.empty()) {
        return;
    }
    // The analyser asks for the value with an empty D line.
    storedCommand = szVal;
    SendCommand(szVar);
}

void CMainDlg::OnDiagnosticsSetD4Values(const std::string& szAction, const std::string& szVal) {
    if (instrumentMode != kScreenFourMode || !storedCommand.empty()) {
        return;
    }
    storedCommand = szVal;
    SendCommand(szAction);
}

void CMainDlg::OnDiagnosticsQuitDiagnostics() {
    if (setupOperation != kDiagnosticsOperation) {
        return;
    }
    setupOperation = kNoSetupOperation;
    SendCommand("Q");
    if (addOnType == 1) {
        glimmetCtrl.EnableStatus(kAddOnEnable, 2);
    }
}
