// Handlers of the recording control's events: the user's presses and the
// levels the control wants applied reach the recording workflow here.
#include "app/CMainDlg.h"

namespace {

// First argument of GetSettleTime for a settle begun by the steady press; a zero taken while
// paused passes kSettleAfterZero instead.
constexpr int16_t kSettleAfterControl = 40;
constexpr int16_t kSettleAfterZero = 5;
// Subtracted from the current time so that the due time already lies in the past: at 50.0 the
// record is armed for 49.9.
constexpr double kDueAtOnceForBlock = 0.1;

}  // namespace

void CMainDlg::OnRecordingTakeRecord() {
    TakeRecordNow(1, 0);
}

// The control itself reports the stop here, so the first argument is 0, where the menu's End
// command passes 1.
void CMainDlg::OnRecordingRecordingStopped() {
    StopRecording(0, recordTimer.recordingType);
}

// Starts the timing, lets an add-on of type 1 take over, and otherwise either opens manual
// recording (type 0) or begins the settle that comes before timed records.
void CMainDlg::OnRecordingSteadyPressed() {
    CRecordTimer& t = recordTimer;
    if (!t.IsActive()) {
        return;
    }
    t.timingStarted = 1;
    if (addOnType == 0) {
        // SendNextRequest uses this up: it sends one "Z" and clears the flag.
        t.willAutoZero = t.autoZero;
    } else if (addOnType == 1 && AddOnSteadyPressed() == 1) {
        // The module's phase runs, or it restores the analyser or recovers:
        // no settle starts.
        return;
    }
    // Type 0 has no settle, so the zero flagged above is withdrawn before the poll can send it.
    if (t.recordingType == 0) {
        t.willAutoZero = 0;
        SetRecordingMenus(1);
        return;
    }
    t.ClearRecordDue();
    const double s = recordingCtrl.GetSettleTime(kSettleAfterControl, 0, 0);
    const double now = RecordingNow();
    t.StartSettle(now, s);
    recordingCtrl.SettleStart(static_cast<int16_t>(t.willAutoZero));
    SetRecordingMenus(1);
    if (!t.IsSettling() && !t.paused) {
        // No settle wanted: the records begin on the next line instead of
        // waiting for a settle that never ends.
        recordingCtrl.SettleOver();
        ScheduleAfterSettle(1, 0);
    }
}

// Only queues the level. The poll sees sendBlock4Wanted and sends "S", OnSLine then sends
// storedCommand, and in data mode the poll afterwards asks for block 4 again with "B".
void CMainDlg::OnRecordingDoApplyNewResponseLevel(int16_t iCO2, int16_t iH2O, int16_t iTemp,
                                                  int16_t iPAR, int16_t /*iManualPAR*/,
                                                  int16_t iCType, int16_t iHType) {
    // The request poll sends "S" and then this line.
    storedCommand = mendraCtrl.FormatBLine4(block4.leafArea, block4.flow, iCO2, iH2O, iTemp, iPAR,
                                            iCType, iHType);
    // storedCommand holds a single line, so a block 2 change still waiting has just been
    // overwritten and its flag must go as well.
    sendBlock2Wanted = 0;
    sendBlock4Wanted = 1;
    // An older block request must be dropped: with storedCommand filled, the poll would return at
    // that request each time and never reach sendBlock4Wanted.
    requestedBlock = 100;
    blockRequestWaiting = 0;
    recordTimer.responseLevelRequested = 0;
    recordTimer.levelStage = 0;
    recordTimer.ResetLevel();
    // A block press held back for the former level must not start records at the new one.
    blockPressPending = 0;
}

void CMainDlg::OnRecordingRecordingOptionsChanged(float /*fNewInterval*/, float /*fNewSteady*/) {
    // Never fired by the control.
}

void CMainDlg::OnRecordingOnMaxMin(int16_t /*iLeft*/, int16_t /*iTop*/, int16_t iWidth,
                                   int16_t /*iHeight*/, int16_t bMaximized) {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    plotwickCtrl.GetPosition(0, left, top, right, bottom);
    // If the plot area is 800 wide, nimbrelCtrl 500 and the recording control 400, then 800 < 900
    // and nimbrelCtrl gives way. This comes before Relayout, which then works with the changed
    // state.
    if (right - left < nimbrelCtrl.GetWidth() + iWidth && bMaximized == 1) {
        nimbrelCtrl.DoMaxMin(0);
    }
    Relayout();
}

void CMainDlg::OnRecordingDoSettingsEditor(const std::string& szSetFile, int16_t iIDX,
                                           int16_t iID) {
    // DoSettingsEditor takes no arguments, so the file, index and id have to be set first.
    mendraCtrl.SetSzSetFileName(szSetFile);
    mendraCtrl.SetISetIndex(iIDX);
    mendraCtrl.SetISetID(iID);
    if (mendraCtrl.DoSettingsEditor() == 1) {
        recordingCtrl.SetFileInfo(szSetFile, iIDX, iID);
    }
}

void CMainDlg::OnRecordingBlockPressed() {
    CRecordTimer& t = recordTimer;
    const double now = RecordingNow();
    if (t.IsResponseType()) {
        // An automatic response curve times its own records, so the press is ignored.
        if (t.autoResponse != 0) {
            return;
        }
        if (t.recordDue == 0 && t.levelCount == 0) {
            // The level's records run as if automatic.
            t.ArmRecordDue(now - kDueAtOnceForBlock);
            t.levelStage = 100;
        } else {
            // The level's records still run (the module may be measuring
            // after one of them): the block follows them.
            blockPressPending = 1;
        }
    } else if (t.recordingType == 2 && t.recordDue == 0) {
        // A record already due keeps its time; the press only arms one when recordDue is 0.
        t.ArmRecordDue(now - kDueAtOnceForBlock);
    }
}

void CMainDlg::OnRecordingSetB2Control(int16_t iParType, int16_t /*iLightType*/) {
    // The light type stays the analyser's.
    storedCommand =
        mendraCtrl.FormatBLine2(block2.probeType, block2.calibration, block2.transmission,
                                block2.resistance, iParType, block2.lightType, block2.fraction);
    // Mirror of the block 4 request: one stored line, one flag, and no older block request that
    // would hold up the poll.
    sendBlock2Wanted = 1;
    sendBlock4Wanted = 0;
    requestedBlock = 100;
    blockRequestWaiting = 0;
    recordTimer.ResetLevel();
    blockPressPending = 0;
}

void CMainDlg::OnRecordingTimedPauseResume(int16_t bSuspendedState) {
    CRecordTimer& t = recordTimer;
    if (!t.IsActive()) {
        return;
    }
    double wait = 0;
    // If a settle already runs, wait stays 0 and that settle is not started afresh on resuming.
    if (t.zeroDuringPause == 1 && !t.IsSettling()) {
        wait = recordingCtrl.GetSettleTime(kSettleAfterZero, 0, 0);
        recordingCtrl.SettleStart(0);
    }
    if (t.zeroDuringPause != 1) {
        wait = t.interval;
    }
    if (t.recordingType == 2) {
        if (t.zeroDuringPause != 1) {
            // With 3 records per block, a spacing of 10 and an interval of 60, a blockCount of 1
            // or 2 waits 10, while 0 or 3 waits 60.
            const bool inBlock =
                t.blockSpacing != 0 && t.blockCount > 0 && t.blockCount < t.recordsPerBlock;
            wait = inBlock ? t.blockSpacing : t.interval;
        }
    } else if (t.IsResponseType()) {
        // A manual level whose records have not begun has nothing to schedule, so resuming arms no
        // record.
        if (t.autoResponse == 0 && t.levelCount <= 0) {
            wait = 0;
        }
    } else {
        // The remaining types leave before the paused state or the add-on's status is touched.
        return;
    }
    const double now = RecordingNow();
    if (bSuspendedState == 1) {
        t.SetPaused(1);
        int16_t steadyCount = 0;
        nimbrelCtrl.SteadyPN(0, 0, steadyCount);
    } else {
        t.SetPaused(0);
        // After a zero the resumed recording settles first; otherwise the next record is armed
        // directly. The two never happen together.
        if (t.zeroDuringPause == 1) {
            if (wait > 0) {
                t.StartSettle(now, wait);
                ShowSettleTimeLeft(t.settleEnd, now);
            }
        } else if (wait > 0) {
            t.recordArmed = 1;
            t.ScheduleRecord(now, wait);
        }
    }
    if (addOnType == 1) {
        if (bSuspendedState == 1) {
            glimmetCtrl.EnableStatus(2000, 0);
        } else {
            glimmetCtrl.EnableStatus(3000, 2);
        }
    }
    // Cleared on pausing too, so a zero counts only when flagged between a pause and its resume.
    t.zeroDuringPause = 0;
}

// Reloads the options, has the control write the level, then arms the recording. A failing step
// asks for a stop and the later steps are skipped.
void CMainDlg::OnRecordingSetNextBatchLevel(int16_t bRepeat) {
    if (!LoadRecordingOptions(0)) {
        PostStopRecording(10);
        return;
    }
    if (!recordingCtrl.WriteNewBatchLevel()) {
        PostStopRecording(0);
        return;
    }
    if (addOnType == 1) {
        StartAddOnRecording(1, 1, 0, bRepeat);
        return;
    }
    if (addOnType != 0) {
        return;
    }
    // A repeat without auto zero gives 1; a repeat with auto zero, or a new level, gives 0.
    const int pressReady = bRepeat == 1 && !recordTimer.autoZero ? 1 : 0;
    if (!ArmRecording(pressReady, 1)) {
        PostStopRecording(10);
    }
}

void CMainDlg::OnRecordingEditPluginRecordingOpts(int16_t iPluginType, int16_t iEditType,
                                                  int32_t& iResult, int32_t iPluginID,
                                                  int32_t iPluginIDX,
                                                  const std::string& szPluginFile) {
    if (iPluginType != 1) {
        iResult = 0;
        return;
    }
    // Edit types not listed below, such as 1, keep 50.
    int16_t editType = 50;
    switch (iEditType) {
        case 0:
            editType = 51;
            break;
        case 2:
            editType = 52;
            break;
        case 3:
            editType = 53;
            break;
        case 10:
            editType = 54;
            break;
        default:
            break;
    }
    // The edited identifiers and file are not passed back.
    int32_t id = iPluginID;
    int32_t idx = iPluginIDX;
    std::string file = szPluginFile;
    const int16_t r =
        glimmetCtrl.EditKFLOptions(editType, id, idx, file, mendraCtrl.GetSzUserDir());
    iResult = (r == 100 || r == 200) ? 1 : 0;
}

void CMainDlg::OnRecordingCheckMaxMin(int16_t sContext, int16_t& psResult, int16_t sContextIDX,
                                      float fMax, float /*fMin*/, int16_t sPluginContext) {
    psResult = 0;
    if (addOnType != 1) {
        psResult = 1;
        return;
    }
    if (sPluginContext != 1 || sContext != 5000) {
        return;
    }
    if (sContextIDX != 3) {
        psResult = 1;
        return;
    }
    // A level's PAR may exceed the module's strongest pulse by 100 at most.
    float maxPulse = 0;
    glimmetCtrl.GetMaxSaturatingPulse(maxPulse);
    // With a strongest pulse of 7000, a maximum of 7100 is accepted and 7101 is refused.
    psResult = maxPulse + 100.0f >= fMax ? 1 : 0;
}
