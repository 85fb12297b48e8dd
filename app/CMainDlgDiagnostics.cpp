// The diagnostics workflow: the "&Diagnostics" command and the diagnostics
// control's events. While the analyser shows a diagnostics screen every
// command of a page goes out only in that screen's mode.
#include <cstdlib>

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
// A line can be lost when the program falls behind the analyser: an empty D
// line not seen this long after the "D" is asked for again.
constexpr int64_t kScreenAnswerMs = 2000;

}  // namespace

void CMainDlg::OnDiagnosticsCommand() {
    if (!IsOnlineOrOffer() || !CanEnterUtility(kDiagnosticsUtility) ||
        setupOperation != kNoSetupOperation) {
        return;
    }
    diagnosticsCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    setupOperation = kDiagnosticsOperation;
    diagScreenAnswerDue = 0;
    diagScreenWanted = 0;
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
    const int screen = std::atoi(szScreen.c_str());
    diagScreenWanted = screen >= 1 && screen <= 5 ? screen : 0;
    diagScreenAnswerDue = 1;
    diagScreenAskedMs = loop_.GetClock().NowMs();
    SendCommand("D");
}

void CMainDlg::OnDiagnosticsScreenLine(int screen) {
    if (diagScreenAnswerDue == 1 &&
        loop_.GetClock().NowMs() - diagScreenAskedMs >= kScreenAnswerMs) {
        // Its answer was lost: the analyser keeps the old screen. Another "D"
        // is answered again; a late first answer then finds the screen sent
        // and nothing waiting.
        diagScreenAskedMs = loop_.GetClock().NowMs();
        SendCommand("D");
    }
    if (screen == diagScreenWanted && diagScreenAnswerDue == 0) {
        diagScreenWanted = 0;
    }
}

bool CMainDlg::DiagScreenSettled() const {
    // Until the requested screen shows, lines of the old one are still on
    // their way: a page command for them would be taken as the screen, or
    // reach the wrong screen.
    return diagScreenAnswerDue == 0 && diagScreenWanted == 0;
}

void CMainDlg::OnDiagnosticsSetD1Valves(const std::string& szValve) {
    if (instrumentMode == kScreenOneMode && DiagScreenSettled()) {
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
    if (instrumentMode == kScreenTwoMode && DiagScreenSettled()) {
        SendCommand(szProbe);
    }
}

void CMainDlg::OnDiagnosticsSetD3Flows(const std::string& szVar, const std::string& szVal) {
    // While the analyser has yet to ask for the last value, a new output
    // number would be read as part of that value.
    if (instrumentMode != kScreenThreeMode || !storedCommand.empty() || !DiagScreenSettled()) {
        return;
    }
    // The analyser asks for the value with an empty D line.
    storedCommand = szVal;
    SendCommand(szVar);
}

void CMainDlg::OnDiagnosticsSetD4Values(const std::string& szAction, const std::string& szVal) {
    if (instrumentMode != kScreenFourMode || !storedCommand.empty() || !DiagScreenSettled()) {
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
    diagScreenAnswerDue = 0;
    diagScreenWanted = 0;
    SendCommand("Q");
    if (addOnType == 1) {
        glimmetCtrl.EnableStatus(kAddOnEnable, 2);
    }
}
