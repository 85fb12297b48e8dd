// The soil chamber control's requests: the analyser's alarm line and zero,
// the treatment editor of the recording control, and the menus that a
// running chamber cycle locks.
#include "app/CMainDlg.h"
#include "link/CLineDispatcher.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

void CMainDlg::OnBrevikAlarmLine(int16_t iHigh) {
    if (soilChamberMode == 0) {
        return;
    }
    // The analyser takes the value when it answers the "A" with its A line.
    // A program behind the analyser can be asked for the next value before
    // that line came: the value waits for it (OnALine sends the next "A"),
    // for no longer than the link lets the analyser be silent, after which
    // the line is taken as lost and a new "A" goes out.
    heldAlarmLines.push_back(platform::Format("%d", static_cast<int>(iHigh)));
    const int64_t now = loop_.GetClock().NowMs();
    // A program behind the analyser may take longer than that to reach the
    // A line: it is not lost while the lines taken were sent before the "A".
    const bool answerToCome = lastLineEnd != UINT64_MAX && lastLineEnd <= arrivedAtLastA;
    if (!queuedCommand.empty() &&
        (now - alarmAskedAtMs < CLineDispatcher::kNoDataMs || answerToCome)) {
        return;
    }
    queuedCommand.clear();
    SendHeldAlarmLine();
}

bool CMainDlg::SendHeldAlarmLine() {
    // In a parameter transfer, or between an "S" or "B" and the line that
    // answers it, the analyser wants the next parameter or block line: an
    // "A" then would be taken as that line. The poll sends it afterwards.
    if (heldAlarmLines.empty() || !queuedCommand.empty() || transferOn == 1 || AnswerAwaited()) {
        return false;
    }
    queuedCommand = heldAlarmLines.front();
    heldAlarmLines.pop_front();
    alarmAskedAtMs = loop_.GetClock().NowMs();
    SendCommand("A");
    return true;
}

void CMainDlg::OnBrevikForceZero() {
    if (soilChamberMode != 0) {
        SendCommand("Z");
    }
}

void CMainDlg::OnBrevikRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                              int16_t iID) {
    recordingCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    if (recordingCtrl.DoTreatmentEditor(szTrtFile, iIDX, iID) == 1) {
        brevikCtrl.NewTrtInfo(recordingCtrl.GetSzEditorTrtFile(),
                              recordingCtrl.GetIEditorTrtFileIDX(),
                              recordingCtrl.GetIEditorTrtFileID());
    }
}

void CMainDlg::OnBrevikGkqCycle(int16_t iStart) {
    if (soilChamberMode == 0) {
        return;
    }
    // No export or diagnostics report while the chamber measures.
    const int enable = iStart == 1 ? 0 : 1;
    SetMenuItemState(res::menus::ID_FILE_EXPORT, enable);
    SetMenuItemState(res::menus::ID_FILE_DIAGNOSTICS_REPORT, enable);
    if (soilCycleWatcher) {
        soilCycleWatcher(iStart);
    }
}
