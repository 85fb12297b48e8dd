// The recording workflow: the start sequence, the per-line cycle that times
// settles and records, the response levels and the stop. The recording
// control owns the buttons and its own lines; Nimbrel writes the records and
// Mendra the header lines.
#include "app/CMainDlg.h"

namespace {

// Values of instrumentMode that keep the recording cycle running. Records are taken in data mode
// only; the zero and differential balance modes restart the settle instead.
constexpr int kModeZero = 5;
constexpr int kModeDiffBal = 6;
constexpr int kModeData = 40;

// Reasons of UM_STOP_RECORDING.
constexpr int kStopSaveError = 0;
constexpr int kStopLoadError = 3;

// The item of GetRecordingInfo that failed to read.
constexpr float kInfoError = -1.0f;

// Settle asked of the recording control after new control values, and after
// a zero or differential balance.
constexpr int16_t kSettleAfterControl = 40;
constexpr int16_t kSettleAfterZero = 5;

// Reasons of RecordTaken.
constexpr int16_t kRecordRefused = -1;
// The reasons are sent to the recording control and in part to the graph. RecordStep also passes a
// recording type in the same argument, for a record that its own timing took.
constexpr int16_t kRecordSingle = 0;
constexpr int16_t kRecordKeyPress = 4;
constexpr int16_t kRecordZeroed = 16;
constexpr int16_t kLevelComplete = 32;
constexpr int16_t kCurveComplete = 64;
constexpr int16_t kBatchLevelComplete = 128;

// Nimbrel's SteadyPN: steady, and the ";SteadyPN=" line is in the file.
constexpr int kSteadyWritten = 1;

// The MaxC determination has ended; its last debug lines may still come.
constexpr int kMaxCEnded = 106;

// A due time this far in the past makes the next measuring line record.
constexpr double kDueAtOnceAfterSettle = 0.01;

bool IsRecordingMode(int mode) {
    return mode == kModeZero || mode == kModeDiffBal || mode == kModeData;
}

}  // namespace

// The time is in days, as the DaysToSeconds and SecondsToDays conversions around it show. Due
// times and settle ends are kept on the same scale.
double CMainDlg::RecordingNow() const {
    return GetTimingNow(loop_.GetClock());
}

// The stop is posted instead of carried out, so the method that met the error can return before
// the recording state is cleared. The pending flag lets the first reason win and keeps RecordStep
// and TakeRecordNow from writing more records in the meantime.
void CMainDlg::PostStopRecording(int reason) {
    if (stopRecordingPending) {
        return;
    }
    stopRecordingPending = 1;
    PostToSelf(UM_STOP_RECORDING, static_cast<uintptr_t>(reason), 0);
}

// Goes through the conditions for a recording one after another and leaves with 0 at the first
// that fails. Accepting an offered tuning also returns 0, so the recording has to be begun again
// afterwards.
int CMainDlg::BeginRecording() {
    if (!IsOnlineOrOffer()) {
        return 0;
    }
    // Begin during a running recording acts as a request to stop it, with the control asking the
    // user first.
    if (recordTimer.IsActive()) {
        StopRecording(1, recordTimer.recordingType);
        return 0;
    }
    if (addOnType == 1 && glimmetCtrl.Connected() == 0) {
        MessageBox("KFL not connected.\r\nUnable to start Recording.", platform::MB_OK);
        return 0;
    }
    int r = mendraCtrl.CheckPelnoProbeStatus(block2.probeType, static_cast<int16_t>(probePresent));
    if (r == 1006) {
        MessageBox(
            "PELNO Parameters misconfiguration.\r\nCuvette/Chamber detected but not set to that "
            "mode.\r\nUnable to start Recording.",
            platform::MB_OK);
        return 0;
    }
    if (r == 1007) {
        MessageBox(
            "PELNO Parameters misconfiguration.\r\nCuvette/Chamber not detected.\r\nUnable to "
            "start Recording.",
            platform::MB_OK);
        return 0;
    }
    // The same two answers are checked a second time, now judged from the status code instead of
    // the detected probe, so each check can refuse the start by itself.
    r = mendraCtrl.CheckPelnoProbeStatusCode(block2.probeType, static_cast<int16_t>(statusCode));
    if (r == 1006) {
        MessageBox(
            "PELNO misconfiguration.\r\nCuvette/Chamber connected, but not set to that "
            "mode.\r\nUnable to start Recording.",
            platform::MB_OK);
        return 0;
    }
    if (r == 1007) {
        MessageBox(
            "PELNO misconfiguration.\r\nCuvette/Chamber has been disconnected.\r\nUnable to start "
            "Recording.",
            platform::MB_OK);
        return 0;
    }
    // Both conditions are needed to refuse: a ledTuneState of 60 lets the start go on even when
    // CanLedTune() answers 2.
    if (CanLedTune() == 2 && ledTuneState != 60) {
        if (MessageBox(
                "LED Tuning required.\r\nUnable to start Recording.\r\n\r\nPerform LED Tuning now?",
                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            StartLedTuning(0);
        }
        return 0;
    }
    if (addOnType == 1 && glimmetCtrl.KFLTune(3, 0, 0, 0, 0) != 100) {
        if (MessageBox("KFL Tuning required.\r\nUnable to start Recording.\r\n\r\nPerform KFL "
                       "Tuning now?",
                       platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            ResetTuningStates(0, 1, 0);
        }
        return 0;
    }
    return StartRecordingSequence();
}

// Prepares the file, its headers and the panels, then arms the timing. Failures up to loading the
// options are undone on the spot; once the file name is handed out, a failure posts a stop, so
// that StopRecording also resets the other controls.
int CMainDlg::StartRecordingSequence() {
    ResetRecordingState();
    recordingCtrl.SetFileInfo(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                              mendraCtrl.GetISetID());
    if (!recordingCtrl.StartRecording(0, block2.lightType)) {
        return 0;
    }
    if (!LoadRecordingOptions(1)) {
        // LoadRecordingOptions may already have set the type and some of the timing fields, so a
        // half-filled timer is cleared before leaving.
        ResetRecordingState();
        return 0;
    }
    recordFilePath = recordingCtrl.GetTabrixName();
    nimbrelCtrl.SetTabrixName(recordFilePath);
    mendraCtrl.Recording(1);
    if (!mendraCtrl.WriteFileHeaderInfo(recordFilePath, 0)) {
        PostStopRecording(kStopSaveError);
        return 0;
    }
    if (addOnType != 0) {
        SetAddOnType(addOnType);
        std::string header;
        if (addOnType == 1) {
            workModeTimer.addOnType = 1;
            header = glimmetCtrl.GetFileHeaders(0);
        } else {
            workModeTimer.Reset(0);
            header = ";UnknownPluginType";
        }
        if (mendraCtrl.WritePluginFileHeaderInfo(recordFilePath, static_cast<int16_t>(addOnType),
                                                 header, 0) == 0) {
            PostStopRecording(kStopSaveError);
            return 0;
        }
    } else {
        workModeTimer.addOnType = 0;
    }
    if (!recordingCtrl.CommenceRecording()) {
        PostStopRecording(kStopSaveError);
        return 0;
    }
    nimbrelCtrl.RecordingMode(recordTimer.recordingType);
    // The three blocks are written in this order, and the first failure skips the rest through the
    // short circuit.
    if (!mendraCtrl.WriteControlValues() || !mendraCtrl.WriteControlValuesB2() ||
        !mendraCtrl.WriteSystemSettings()) {
        PostStopRecording(kStopSaveError);
        return 0;
    }
    // Menus, graph and layout change only after the header data is written, so a failed start
    // doesn't reach them.
    SetUtilityMenusForRecording(1);
    plotwickCtrl.ResetGraph();
    plotwickCtrl.RecordingMode(1);
    recordingCtrl.DoMaxMin(1);
    Relayout();
    FocusControl(IDC_RECORDING);
    // With module type 1, StartAddOnRecording takes over from here and ArmRecording isn't called
    // in this method.
    if (addOnType == 1) {
        glimmetCtrl.DoGlmMenuItem(1003);
        glimmetCtrl.RecordingMode(recordTimer.recordingType);
        recordingCtrl.SetPluginButtonState(199, 0, 0, 0);
        StartAddOnRecording(1, 0, 0, 0);
        return 1;
    }
    if (addOnType != 0) {
        return 1;
    }
    if (ArmRecording(0, 1)) {
        return 1;
    }
    PostStopRecording(kStopLoadError);
    return 0;
}

// Stopping has two passes. With ask at 1 only the question is put; the actual stop comes in a
// later call with another value, which skips the question and clears everything.
int CMainDlg::StopRecording(int ask, int recordingType) {
    if (ask == 1) {
        // The control asks "Stop Recording?"; on Yes it fires RecordingStopped,
        // whose handler stops the recording here.
        return recordingCtrl.StartRecording(-1, 0);
    }
    // A stop for an error or a lost analyser names no type: the running one
    // still decides whether the user's parameters go back to the analyser.
    if (recordingType == -1) {
        recordingType = recordTimer.recordingType;
    }
    recordingCtrl.StartRecording(-4, 0);
    recordTimer.ClearRecordDue();
    mendraCtrl.Recording(0);
    nimbrelCtrl.RecordingMode(-1);
    int16_t steadyCount = 0;
    // Zeros for both numbers are passed wherever a steadiness check ends or is cut short, here so
    // that the next recording doesn't continue an old one.
    nimbrelCtrl.SteadyPN(0, 0, steadyCount);
    plotwickCtrl.RecordingMode(0);
    glimmetCtrl.RecordingMode(-1);
    glimmetCtrl.EnableStatus(3000, 1);
    // This clears recordTimer, which is why the type had to be copied before. The tests below use
    // the copy.
    ResetRecordingState();
    recordingCtrl.ShowWindow(false);
    SetUtilityMenusForRecording(0);
    Relayout();
    if (recordingType == 3 || recordingType == 10) {
        // The analyser gets the user's parameters back after the curve's levels.
        transferOn = 1;
        transferStep = 2;
    }
    if (addOnType == 1 && addOnInfoCount != 0) {
        addOnInfoCount = -1;
        addOnInfoRequest = -8;
    }
    return 1;
}

// Also forgets a block press that was waiting for the end of a level, so it can't carry over into
// the next recording.
void CMainDlg::ResetRecordingState() {
    blockPressPending = 0;
    recordFilePath.clear();
    recordTimer.Init();
    workModeTimer.Reset(addOnType);
}

// Copies the options from the recording control into recordTimer. Items 6, 12 and 13 may fail to
// read and then count as off; failure of another item used here returns 0 with the fields read so
// far left in place, for the caller to clear.
int CMainDlg::LoadRecordingOptions(int ignoreBatchLevelOptions) {
    const auto info = [this](int16_t item, float& value) {
        // The error value is handed in as the fallback and compared exactly, so a real value of -1
        // would count as a failed read too.
        value = recordingCtrl.GetRecordingInfo(item, kInfoError);
        return value != kInfoError;
    };
    float v = 0;
    if (!info(0, v) || !info(1, v)) {
        return 0;
    }
    // The type comes first, because IsResponseType and the batch test further down depend on it.
    if (!recordTimer.SetType(static_cast<int>(v), 1)) {
        return 0;
    }
    CRecordTimer& t = recordTimer;
    if (!info(2, v)) {
        return 0;
    }
    t.interval = v;
    if (!info(3, v)) {
        return 0;
    }
    t.steadyPn = v;
    // Only 1.0 counts: other types answer the error value here.
    t.autoResponse = recordingCtrl.GetRecordingInfo(6, kInfoError) == 1.0f ? 1 : 0;
    if (!info(4, v)) {
        return 0;
    }
    t.recordsPerLevel = static_cast<int16_t>(v);
    if (!info(7, v)) {
        return 0;
    }
    t.blockSpacing = v;
    if (!info(8, v)) {
        return 0;
    }
    // A spacing of 0 means that there are no blocks, and the count is then forced to 0. Item 8
    // must be readable even so.
    t.recordsPerBlock = t.blockSpacing == 0 ? 0 : static_cast<int16_t>(v);
    // Items 9 and 10 only have to be readable; their values aren't kept.
    if (!info(9, v) || !info(10, v)) {
        return 0;
    }
    if (t.IsResponseType()) {
        mendraCtrl.PrepareB3ForRecording(block2.lightType);
    }
    // Only a batch recording, type 10, reads its own start and zero options, and only when the
    // caller doesn't ignore them. The start sequence passes 1, so it begins with levelAutoStart 0
    // and autoZero 1.
    if (t.recordingType == 10 && ignoreBatchLevelOptions == 0) {
        t.levelAutoStart = recordingCtrl.GetRecordingInfo(12, kInfoError) == 1.0f ? 1 : 0;
        t.autoZero = recordingCtrl.GetRecordingInfo(13, kInfoError) == 1.0f ? 1 : 0;
    } else {
        t.levelAutoStart = 0;
        t.autoZero = 1;
    }
    t.responseLevelRequested = 0;
    return 1;
}

// Marks the next settle as the first one, which RestartSettling treats differently from those of
// later levels. A response type also needs its first control values here, and failing to get them
// clears the recording state.
int CMainDlg::ArmRecording(int pressReady, int /*ignored*/) {
    recordTimer.firstSettle = 1;
    if (recordTimer.IsResponseType() && !recordingCtrl.GetB2Control()) {
        ResetRecordingState();
        return 0;
    }
    if ((recordTimer.recordingType == 0 && addOnType == 0) || pressReady == 1) {
        // A key press needs no steady press: the control is made ready now.
        recordTimer.autoZero = 0;
        recordingCtrl.ExtReadyPressed(1);
        if (!recordTimer.IsSettling()) {
            recordingCtrl.SettleOver();
        }
    } else {
        recordTimer.autoZero = 1;
    }
    return 1;
}

// Runs the cycle in a fixed order: zeroing may start or extend a settle, CheckSettle may end it
// and set a due time, and RecordStep then acts on the result.
void CMainDlg::UpdateRecordingOnLine() {
    if (liveDataGaveWay_ && !SetupOccupiesWindow()) {
        // Whichever way the operation ended (its own end, an analyser error,
        // the analyser back in data mode), the panels are back by the next
        // line.
        Relayout();
    }
    // These four status codes are passed on as they are; any other code sends 0 with the second
    // argument at 1.
    if (statusCode == 72 || statusCode == 73 || statusCode == 75 || statusCode == 76) {
        recordingCtrl.PelnoSCEC(static_cast<int16_t>(statusCode), 0);
    } else {
        recordingCtrl.PelnoSCEC(0, 1);
    }
    if (!recordTimer.IsActive()) {
        return;
    }
    if (!IsRecordingMode(instrumentMode)) {
        UpdateRecordingMenus(0);
        return;
    }
    RecordDuringZeroing();
    CheckSettle();
    RecordStep(0);
    // Without a module the taken mark is cleared at the end of each measuring line. With one, a
    // set mark is left standing, so RecordStep takes no further record until it has been cleared
    // elsewhere.
    if (addOnType == 0) {
        EndLineRecordState(recordTimer.takenThisLine);
    } else if (recordTimer.takenThisLine == 0) {
        EndLineRecordState(0);
    }
}

void CMainDlg::EndLineRecordState(int taken) {
    UpdateRecordButton(taken);
    recordTimer.takenThisLine = 0;
}

// Recording by hand is offered only in data mode, and not on a line that has already given a
// record.
void CMainDlg::UpdateRecordButton(int disable) {
    if (instrumentMode != kModeData || disable == 1) {
        recordingCtrl.DisableRecord();
        UpdateRecordingMenus(0);
    } else {
        recordingCtrl.ReEnableRecord();
        UpdateRecordingMenus(1);
    }
}

// While the instrument zeroes or balances, the due time is dropped and the settle is made long
// enough to reach past the zero, so no record is taken from unsettled readings.
void CMainDlg::RecordDuringZeroing() {
    CRecordTimer& t = recordTimer;
    if ((instrumentMode != kModeZero && instrumentMode != kModeDiffBal) || !t.timingStarted) {
        return;
    }
    const int state = workModeTimer.GetState();
    const bool addOnBusy = addOnType == 1 && (state == 270 || state == 300 || state == 301 ||
                                              state == 1001 || state == 1003);
    if (t.recordingType == 0) {
        // A key press has nothing to settle but the module's phases.
        if (addOnBusy) {
            AddOnZeroing();
        }
        return;
    }
    // An answer of 1 from the module step means that it has dealt with this line, so the settle is
    // left alone.
    if (addOnBusy && AddOnZeroing() == 1) {
        return;
    }
    recordingCtrl.RecordTaken(kRecordZeroed);
    UpdateRecordingMenus(0);
    const int wasPaused = t.paused;
    // A pause is only noted and the settle still recalculated. Without a pause nothing more
    // happens until the start has been confirmed with a steady press.
    if (wasPaused) {
        t.zeroDuringPause = 1;
    } else if (!recordingCtrl.SteadyPressed()) {
        return;
    }
    // The place holder is written only when no settle was running. Once a settle has been started
    // below, the following zeroing lines no longer write one.
    if (!t.IsSettling() && !wasPaused) {
        if (!mendraCtrl.DoPlaceHolderRecording(static_cast<int16_t>(instrumentMode))) {
            PostStopRecording(kStopSaveError);
            return;
        }
    }
    t.ClearRecordDue();
    int16_t steadyCount = 0;
    nimbrelCtrl.SteadyPN(0, 0, steadyCount);
    // The settle ends at least its length after the zero.
    const double now = RecordingNow();
    // With no settle end set, the raw value goes to the control in place of a remaining time, so
    // there is no large negative difference from now.
    const double left = t.settleEnd > 0 ? DaysToSeconds(t.settleEnd - now) : t.settleEnd;
    const double s = recordingCtrl.GetSettleTime(kSettleAfterZero, static_cast<float>(left), 0);
    // A settle can only get longer here. With 30 s left, an answer of 60 restarts it at 60 s,
    // while an answer of 20 leaves the 30 s running.
    if (now + SecondsToDays(s) > t.settleEnd) {
        t.StartSettle(now, s);
    }
    if (!t.IsSettling() && !wasPaused) {
        // No settle after the zero: the due time just cleared would never
        // be set again, so the records go on from the next measuring line.
        recordingCtrl.SettleOver();
        ScheduleAfterSettle(1, 0);
    }
}

// Applies to timed and response recordings in data mode while a settle runs; a key press recording
// has no settle to watch.
void CMainDlg::CheckSettle() {
    CRecordTimer& t = recordTimer;
    if ((t.recordingType != 2 && !t.IsResponseType()) || instrumentMode != kModeData ||
        !t.IsSettling()) {
        return;
    }
    const double now = RecordingNow();
    int go = 0;
    if (t.SettleDone(now, 1)) {
        recordingCtrl.SettleOver();
        // When paused, the settle still ends on the control, but no due time is set.
        go = t.paused == 0 ? 1 : 0;
        t.zeroDuringPause = 0;
        t.steadyReached = 0;
    } else {
        // Disarmed on each line of the settle, so a due time left from earlier can't trigger a
        // record in RecordStep.
        t.recordArmed = 0;
        ShowSettleTimeLeft(t.settleEnd, now);
    }
    CheckAddOnWait();
    if (go) {
        ScheduleAfterSettle(1, 0);
    }
}

void CMainDlg::ShowSettleTimeLeft(double settleEnd, double now) {
    if (recordTimer.IsActive()) {
        recordingCtrl.SettleTimeLeft(DaysToSeconds(settleEnd - now));
    }
}

// Decides what follows a settle or a wait. With afterSettle set the first record falls due at
// once; otherwise the timer is armed again and, if advance is 1, the next interval or level is
// worked out by AdvanceAfterRecord.
void CMainDlg::ScheduleAfterSettle(int afterSettle, int advance) {
    CRecordTimer& t = recordTimer;
    if (t.recordingType != 2 && !t.IsResponseType()) {
        return;
    }
    if (t.IsSettling()) {
        if (addOnType == 1) {
            t.addOnRecordPending = 0;
        }
        return;
    }
    // A record requested by hand while the module was busy is finished first, before normal timing
    // goes on.
    if (addOnType == 1 && t.addOnRecordPending == 1) {
        ResumeAfterModuleRecord();
        return;
    }
    const double now = RecordingNow();
    if (afterSettle == 0) {
        if (t.paused) {
            return;
        }
        if (t.ArmedAndDue()) {
            if (advance == 1) {
                AdvanceAfterRecord();
            }
            return;
        }
        t.steadyReached = 0;
        if (advance == 1) {
            // Advancing comes before the arming below, because with a module AdvanceAfterRecord
            // uses recordArmed to decide whether the record counts.
            AdvanceAfterRecord();
        }
        t.recordArmed = 1;
        return;
    }
    // The first record of the level or interval comes on the next line. An
    // automatic level's too, with the module as without it: nothing else
    // would set its due time again. The module's measurement and its wait
    // then follow each record, and the interval runs after them.
    t.firstSettle = 0;
    // The offset is in days: 0.01 of a day is 864 s, or 14.4 minutes, so the due time lies well in
    // the past.
    t.ArmRecordDue(now - kDueAtOnceAfterSettle);
}

// Decides whether this line is recorded and returns 1 if so. It first rules out states in which
// nothing may be taken, then lets the module choose, then looks at steadiness or the due time, and
// only then writes.
int CMainDlg::RecordStep(int force) {
    CRecordTimer& t = recordTimer;
    if (instrumentMode != kModeData) {
        return 0;
    }
    if (t.paused && addOnType != 1) {
        return 0;
    }
    if (stopRecordingPending) {
        // A write has failed; the stop is on its way.
        return 0;
    }
    int16_t reason = t.recordingType;
    int takeNow = 0;
    int writeRecord = 1;
    if (t.IsSettling() || !t.timingStarted) {
        return 0;
    }
    if (t.recordArmed == 0 && t.recordingType != 0) {
        if (addOnType != 1) {
            return 0;
        }
        // A negative answer from either module step means that it has no verdict and the normal
        // checks go on; 0 or more ends this method with that value.
        const int held = AddOnHoldStep();
        if (held >= 0) {
            return held;
        }
    }
    if (addOnType == 1) {
        // The step works on takeNow, writeRecord and reason, which steer the writing below. This
        // is how a module phase can ask for a record before the due time.
        const int step = AddOnPhaseStep(force, takeNow, writeRecord, reason);
        if (step >= 0) {
            return step;
        }
    }
    if (t.recordingType == 0 && !takeNow) {
        // A key press records on the press only.
        return 0;
    }
    if (addOnType == 1 && t.paused && (!takeNow || force == 0)) {
        return 0;
    }
    const double now = RecordingNow();
    if (t.SteadyWanted() && !takeNow) {
        if (t.RecordDueOnLine(now)) {
            int16_t count = 0;
            // The steadiness check starts only once the record is due, so the interval is a
            // minimum. The answer is 0 while still unsteady, which shows the progress, and 1 takes
            // the record on this line.
            const int steady = nimbrelCtrl.SteadyPN(t.steadyPn, measured.pn, count);
            if (steady == kSteadyWritten) {
                int16_t none = 0;
                nimbrelCtrl.SteadyPN(0, 0, none);
                takeNow = 1;
                t.steadyReached = 1;
            } else if (steady != 0) {
                // Steady, but its line is not in the file.
                PostStopRecording(kStopSaveError);
                return 0;
            } else {
                recordingCtrl.SteadyPNProgress(count);
            }
        } else if (t.RecordDueLater(now)) {
            // Not yet due: the control gets the remaining time, a difference in days.
            recordingCtrl.NextRecordDue(t.recordDue - now, 1);
        }
    } else if (t.RecordDueOnLine(now)) {
        takeNow = 1;
    } else if (t.RecordDueLater(now)) {
        recordingCtrl.NextRecordDue(t.recordDue - now, 1);
    }

    // The taken mark prevents a second record on the same line, for instance after TakeRecordNow
    // has already written one.
    if (t.takenThisLine == 0 && takeNow == 1) {
        // With writeRecord at 0 the file is left untouched, but the line still counts as taken and
        // the module is started. The delayed text is fetched only when a write follows.
        if (writeRecord) {
            const std::string extra = recordingCtrl.GetDelayedWrite();
            if (nimbrelCtrl.RecordData(extra) != 1) {
                PostStopRecording(kStopSaveError);
                return 0;
            }
            const int16_t taken = force == 0 ? reason : kRecordSingle;
            recordingCtrl.RecordTaken(taken);
            plotwickCtrl.RecordTaken(taken);
        }
        t.takenThisLine = 1;
        if (addOnType == 0) {
            if (t.recordingType == 2) {
                SendNextRequest();
            }
            SendCommand("R");
        } else if (addOnType == 1) {
            StartModuleRecord(workModeTimer.recordAction, workModeTimer.recordPhase, 0, 0);
        }
        UpdateRecordingMenus(0);
    }
    if (t.takenThisLine == 0 || takeNow == 0) {
        return 0;
    }
    // With a module the advance waits until its own measurement and wait are over, so it isn't
    // done here.
    if (addOnType == 0) {
        AdvanceAfterRecord();
    }
    return 1;
}

// Counts the record just taken and sets what comes next: another record of the level, the end of
// the level, or the next timed record or block.
void CMainDlg::AdvanceAfterRecord() {
    CRecordTimer& t = recordTimer;
    int count = 1;
    if (addOnType == 1) {
        // A record that TakeRecordNow requested adds nothing here, since that method has already
        // counted it where it belongs to the level or block.
        count = t.addOnRecordPending == 1 ? 0 : t.recordArmed;
    }
    const double now = RecordingNow();
    // Right after the record, the next one counts from its due time. With
    // the module this runs only once its record and wait are over, while
    // the due time has moved with each line: the interval counts from now.
    const auto schedule = [&t, now, this](double seconds) {
        if (addOnType == 0) {
            t.ScheduleNextRecord(now, seconds);
        } else {
            t.ScheduleRecord(now, seconds);
        }
    };
    if (t.IsResponseType()) {
        if (count) {
            ++t.levelCount;
        }
        // With recordsPerLevel at 3, the first two records schedule another after the interval.
        // The third gets past this test and ends the level.
        if (t.levelCount < t.recordsPerLevel) {
            schedule(t.interval);
            t.steadyReached = 0;
            return;
        }
        // The count must be back at 0 before AdvanceResponseLevel runs, because that method
        // refuses to move on in the middle of a level.
        t.levelCount = 0;
        t.ClearRecordDue();
        t.steadyReached = 1;
        t.levelStage = 0;
        if (addOnType == 1) {
            int16_t recAction = 0;
            int16_t recPhase = 0;
            // The module may want a measurement of its own at the end of the level. The advance is
            // then left to that measurement instead of being done here.
            if (glimmetCtrl.ActionRequired(4, 1, recAction, recPhase) == 1) {
                StartLevelEndRecord();
                return;
            }
        }
        if (t.autoResponse == 1) {
            AdvanceResponseLevel();
        } else {
            recordingCtrl.RecordTaken(kLevelComplete);
            plotwickCtrl.DrawRecordBlockEnd(kLevelComplete);
            TakePendingBlockPress();
        }
        return;
    }
    if (t.recordingType == 2) {
        if (t.blockSpacing != 0) {
            if (count) {
                ++t.blockCount;
            }
            // With 4 records per block, a spacing of 10 s and an interval of 300 s, records 1 to 3
            // are each followed by another after 10 s. The fourth resets the count and the next
            // block starts 300 s later.
            if (t.blockCount >= t.recordsPerBlock) {
                t.blockCount = 0;
                schedule(t.interval);
                recordingCtrl.ResetRecordBlock();
            } else {
                schedule(t.blockSpacing);
            }
        } else {
            schedule(t.interval);
        }
        int16_t steadyCount = 0;
        nimbrelCtrl.SteadyPN(0, 0, steadyCount);
        t.steadyReached = 0;
    }
}

// Returns 1 only when new control values were obtained for a next level. Without automatic
// response it just reports the level as complete and offers a waiting block press again.
int CMainDlg::AdvanceResponseLevel() {
    CRecordTimer& t = recordTimer;
    if (!t.IsResponseType()) {
        return 0;
    }
    if (t.autoResponse == 0) {
        recordingCtrl.RecordTaken(kLevelComplete);
        TakePendingBlockPress();
        return 0;
    }
    if (t.levelCount != 0) {
        return 0;
    }
    // A false answer is taken as the end of the levels: a single curve of type 3 posts its
    // completion, while a batch asks for its next level.
    if (recordingCtrl.GetB2Control()) {
        // The control applies the next level and fires its events.
        plotwickCtrl.DrawRecordBlockEnd(kLevelComplete);
        recordingCtrl.RecordTaken(kLevelComplete);
        t.levelStage = 0;
        return 1;
    }
    if (addOnType != 0 && addOnType != 1) {
        return 0;
    }
    if (t.recordingType == 3) {
        plotwickCtrl.DrawRecordBlockEnd(kCurveComplete);
        const int kind = addOnType == 1 ? 1 : 0;
        PostToSelf(UM_RECORDING_COMPLETED, static_cast<uintptr_t>(kind), kind);
    } else {
        plotwickCtrl.DrawRecordBlockEnd(kBatchLevelComplete);
        recordingCtrl.GetNextBatchLevel();
    }
    return 0;
}

void CMainDlg::TakePendingBlockPress() {
    if (blockPressPending == 0) {
        return;
    }
    // Cleared before the call, so that a press is used once even if ExtMulty leads back here.
    blockPressPending = 0;
    // The control offers its block again since the level is complete.
    recordingCtrl.ExtMulty();
}

// Takes a record outside the timing. keyPress selects the key press form of the record and its
// reason code, while fromTakeRecord makes the module run its own measurement afterwards. A refusal
// is reported to the control, except when no recording is running.
int CMainDlg::TakeRecordNow(int fromTakeRecord, int keyPress) {
    CRecordTimer& t = recordTimer;
    if (!t.IsActive()) {
        return 0;
    }
    if (t.takenThisLine || instrumentMode != kModeData || stopRecordingPending) {
        recordingCtrl.RecordTaken(kRecordRefused);
        return 0;
    }
    int moduleWaitRan = 0;
    if (addOnType == 0) {
        SendCommand("R");
    } else if (addOnType == 1) {
        if (workModeTimer.GetBusy()) {
            recordingCtrl.RecordTaken(kRecordRefused);
            return 0;
        }
        if (t.recordingType != 0 && t.addOnRecordPending != 1) {
            // The timing waits while the module takes its record.
            moduleWaitRan = workModeTimer.DueSet() ? 1 : 0;
            t.Pause(RecordingNow());
            t.ClearRecordDue();
            workModeTimer.ClearStates();
            workModeTimer.ClearDue(0);
        }
    }
    const std::string extra = recordingCtrl.GetDelayedWrite();
    const int written =
        keyPress ? nimbrelCtrl.RecordKeyPressData(extra) : nimbrelCtrl.RecordData(extra);
    if (written != 1) {
        PostStopRecording(kStopSaveError);
        return 0;
    }
    recordingCtrl.PluginAction(static_cast<int16_t>(addOnType), 250, 101, 0, 0);
    recordingCtrl.SetPluginButtonState(199, 0, 0, 0);
    if (keyPress == 0) {
        recordingCtrl.RecordTaken(kRecordSingle);
        plotwickCtrl.RecordTaken(kRecordSingle);
        t.takenThisLine = 1;
        UpdateRecordingMenus(0);
    } else {
        plotwickCtrl.RecordTaken(kRecordKeyPress);
        recordingCtrl.RecordTaken(kRecordKeyPress);
        UpdateRecordButton(1);
        t.takenThisLine = 1;
    }
    if (addOnType == 1 && fromTakeRecord == 1) {
        t.addOnRecordPending = 1;
        if (moduleWaitRan && t.recordingType != 0) {
            // The record counts into the level or block it interrupted.
            if (t.IsResponseType() && (t.autoResponse == 1 || t.levelStage == 100)) {
                ++t.levelCount;
            } else if (t.recordingType == 2 && t.blockSpacing > 0) {
                ++t.blockCount;
            }
        }
        int16_t steadyCount = 0;
        nimbrelCtrl.SteadyPN(0, 0, steadyCount);
        t.steadyReached = 1;
        // Disarmed so that RecordStep leaves the timing to the module's hold step until the
        // measurement is done.
        t.recordArmed = 0;
        StartModuleRecord(workModeTimer.recordAction, workModeTimer.recordPhase, 0, 0);
    }
    return 1;
}

int CMainDlg::OnRLine() {
    if (recordTimer.IsActive()) {
        // The key is ignored until the start has been confirmed, and while the module is busy. The
        // line still counts as handled, as the return value is 1 in each case.
        if (recordingCtrl.SteadyPressed() && (addOnType != 1 || workModeTimer.NotBusy())) {
            TakeRecordNow(1, 1);
        }
        return 1;
    }
    // Without a recording the key asks the module for a record of its own.
    if (addOnType == 1 && glimmetCtrl.TakeRecord(199, 199) == 1) {
        SetParInhibit(1);
        ScheduleAddOnInfoRequest(0, 1);
    }
    return 1;
}

// Called for new control values. Later levels start their settle at once, whereas the first one
// only prepares the start, which then comes from a press or from the batch's automatic start.
void CMainDlg::RestartSettling() {
    CRecordTimer& t = recordTimer;
    if (!t.IsResponseType()) {
        // Key press and timed: only the module reacts.
        AddOnNewBlock4();
        return;
    }
    // The module may take over the new block; an answer of 1 leaves the settle to it.
    if (AddOnNewBlock4() == 1) {
        return;
    }
    if (t.steadyPn != 0) {
        int16_t steadyCount = 0;
        nimbrelCtrl.SteadyPN(0, 0, steadyCount);
    }
    t.ClearRecordDue();
    if (t.firstSettle == 0) {
        const double s = recordingCtrl.GetSettleTime(kSettleAfterControl, 0, 0);
        recordingCtrl.SettleStart(static_cast<int16_t>(t.willAutoZero));
        const double now = RecordingNow();
        t.StartSettle(now, s);
        if (t.IsSettling()) {
            ShowSettleTimeLeft(t.settleEnd, now);
        } else if (!t.paused) {
            // No settle wanted: the level's records may begin at once.
            recordingCtrl.SettleOver();
            ScheduleAfterSettle(1, 0);
        }
        return;
    }
    t.firstSettle = 0;
    // Only a batch level that starts by itself presses Ready for the user and carries its zero
    // option over. Otherwise, if the timing hasn't started yet, the steady press is reset and has
    // to be given again.
    if (t.recordingType == 10 && t.levelAutoStart == 1) {
        recordingCtrl.ExtReadyPressed(0);
        t.willAutoZero = t.autoZero;
    } else if (t.levelAutoStart == 0 && t.timingStarted == 0) {
        recordingCtrl.ResetSteadyPressed(0);
    }
}

void CMainDlg::SendParametersToRecording(int tempControl) {
    // A tempControl of -99 asks for the value to be read from Mendra. The same number is the
    // fallback for a missing parameter, so it can also be what the recording control receives.
    if (tempControl == -99) {
        tempControl = static_cast<int>(mendraCtrl.GetParameterValue(44, -99.0f));
    }
    const auto value = [this](int16_t index) {
        return static_cast<int16_t>(mendraCtrl.GetParameterValue(index, -99.0f));
    };
    recordingCtrl.PelnoParameters(value(36), value(38), value(25), value(24),
                                  static_cast<int16_t>(tempControl));
}

// Operation 105 still takes the window, while 106 gives it back although setupOperation isn't -1
// yet.
bool CMainDlg::SetupOccupiesWindow() const {
    return (setupOperation != -1 && setupOperation != kMaxCEnded) || setupActive != 0 ||
           soilChamberMode != 0;
}

void CMainDlg::PlaceRecordingPanel() {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    plotwickCtrl.GetPosition(0, left, top, right, bottom);

    // The live panel sits in the graph's header row; maximised, it keeps the
    // height it gave itself and lies over the graph.
    const int panelHeight =
        nimbrelCtrl.GetMaxMinState() == 1 ? nimbrelCtrl.WindowHeight(bottom - top) : bottom - top;
    const bool occupied = SetupOccupiesWindow();
    // Remembered so that UpdateRecordingOnLine can lay the window out again once the operation no
    // longer needs it.
    liveDataGaveWay_ = occupied;
    if (occupied || !recordTimer.IsActive()) {
        recordingCtrl.ShowWindow(false);
        nimbrelCtrl.MoveWindow(left, top, nimbrelCtrl.GetWidth(), panelHeight);
        nimbrelCtrl.ShowWindow(!occupied && awaitingFirstLogin != 1);
        return;
    }
    const int recordingWidth = recordingCtrl.GetDimension(0);
    // In a row 900 wide, panels of 500 and 450 would overrun by 50, so the live panel is reduced
    // if both are maximised. Its width is read again when it is moved, as it may have changed.
    if ((right - left) - recordingWidth - nimbrelCtrl.GetWidth() < 0 &&
        recordingCtrl.GetMaxMinState() == 1 && nimbrelCtrl.GetMaxMinState() == 1) {
        nimbrelCtrl.DoMaxMin(0);
    }
    recordingCtrl.MoveWindow(left, top, recordingWidth, recordingCtrl.GetDimension(1));
    recordingCtrl.ShowWindow(true);
    nimbrelCtrl.MoveWindow(left + recordingWidth, top, nimbrelCtrl.GetWidth(), panelHeight);
    nimbrelCtrl.ShowWindow(true);
}
