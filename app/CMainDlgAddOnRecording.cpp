// The fluorescence module's part of a recording: its adaptations, zero-PAR
// phases, module records after the analyser's records and the recovery
// waits between them, kept in workModeTimer.
#include <algorithm>

#include "app/CMainDlg.h"
#include "app/CTimeBase.h"

namespace {

// Only while instrumentMode has this value may a press or the module itself make the analyser take
// a record.
constexpr int kModeData = 40;
// The save code goes to PostStopRecording when a header, a phase mark or module data can't be
// written, the load code when ArmRecording returns 0.
constexpr int kStopSaveError = 0;
constexpr int kStopLoadError = 3;
constexpr int16_t kParIndex = 5;
constexpr int16_t kPlugin = 1;
// Progress codes of PluginAction.
constexpr int16_t kStarted = 101;
constexpr int16_t kRunning = 102;
constexpr int16_t kExtended = 104;
constexpr int16_t kFinished = 105;
// Work-mode states.
constexpr int kNone = 199;
// Codes with "Queued" serve as next states: a block 4 is on its way, and AddOnNewBlock4 takes the
// step once it has arrived.
constexpr int kAdaptBlockQueued = 201;
constexpr int kRestoreQueued = 202;
constexpr int kModuleRecord = 250;
// kTerminal and kLevelEnd stay the state through the whole module measurement, waits included,
// because OnModuleRecordDone reads them at its end to choose between finishing the recording and
// advancing the level.
constexpr int kTerminal = 260;
constexpr int kLevelEnd = 270;
constexpr int kModuleOnly = 271;
// The two waits are timed alike. The paired one marks the wait around a record of type 5, and
// IsWait accepts both.
constexpr int kWait = 300;
constexpr int kWaitPaired = 301;
// The adaptation states double as the recordAction while the adaptation runs, and as the kflAction
// that tells ScheduleModuleWait an adaptation has just ended.
constexpr int kDark = 1001;
constexpr int kZeroParQueued = 1002;
constexpr int kFarRed = 1003;
// The analyser's next record moves this far with each line while the
// module waits.
constexpr double kHoldPerLine = 1.6;
// Both waits are in seconds. A recovery time under kShortestWait counts as no wait at all in
// ScheduleModuleWait.
constexpr double kTerminalWait = 7.0;
constexpr double kShortestWait = 5.0;
constexpr int16_t kSettleAfterControl = 40;
constexpr int16_t kSettleAfterZero = 5;

bool IsWait(int state) {
    return state == kWait || state == kWaitPaired;
}

// Any action other than 5, kNone included, gives the plain wait.
int WaitCode(int recordAction) {
    return recordAction == 5 ? kWaitPaired : kWait;
}

}  // namespace

// Leaf area and flow come from the current block 4, so a caller can vary only the control values
// and their types. A save of 1 is used for blocks within the recording, 0 for the block that ends
// an adaptation.
std::string CMainDlg::FormatAddOnBlock4(int save, int16_t co2, int16_t h2o, int16_t temperature,
                                        int16_t par, int16_t co2Type, int16_t h2oType) {
    return mendraCtrl.FormatRestorableBLine4(static_cast<int16_t>(save), block4.leafArea,
                                             block4.flow, co2, h2o, temperature, par, co2Type,
                                             h2oType);
}

// Begins an adaptation (end 0) or leaves one (end 1, as OnModuleRecordDone calls it). Beginning
// queues a block 4 and sets the states but doesn't start the phase's clock. That happens later, in
// AddOnSteadyPressed, in AddOnPhaseStep after a wait, or in OnModuleRecordDone after a record of
// type 0.
void CMainDlg::StartAddOnRecording(int start, int batchLevelStart, int end, int repeat) {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    int16_t kind = 0;
    int16_t type = 0;
    int32_t duration = 0;
    int32_t recover = 0;
    // A new batch level is asked about as a level, not as the recording's
    // start: the module adapts again only when its definition says so for
    // each batch level.
    glimmetCtrl.GetDarkAdaptation(static_cast<int16_t>(batchLevelStart == 1 ? 0 : start),
                                  static_cast<int16_t>(batchLevelStart), kind, type, duration,
                                  recover);
    if (batchLevelStart == 1 && repeat == 1) {
        // A repeated batch level has no adaptation.
        kind = 0;
    }
    // Without an adaptation the module has nothing to hold back, so its states are cleared and the
    // recording is armed at once.
    if (kind == 0) {
        w.ClearStates();
        w.ClearPhase();
        w.ClearDue(1);
        w.recordAction = kNone;
        w.recordPhase = kNone;
        if (ArmRecording(t.autoZero == 0 ? 1 : 0, 1) == 0) {
            PostStopRecording(kStopLoadError);
        }
        return;
    }
    // Working copies: the level's values and the dark PAR go into the queued line while block4
    // itself stays as it is.
    auto co2 = static_cast<int16_t>(block4.co2Set);
    auto h2o = static_cast<int16_t>(block4.h2oSet);
    auto temperature = static_cast<int16_t>(block4.temperatureSet);
    auto par = static_cast<int16_t>(block4.parSet);
    int16_t co2Type = block4.co2Type;
    int16_t h2oType = block4.h2oType;
    // The adaptation must last at least as long as the level needs to settle. With a duration of
    // 30 and both settle times left at 45, it becomes 45; with a duration of 600 it stays 600.
    if (t.IsResponseType()) {
        int16_t levelSettle = 45;
        int16_t settle = 45;
        recordingCtrl.GetB4ControlValues(co2, h2o, temperature, par, co2Type, h2oType, levelSettle,
                                         settle);
        duration =
            std::max({duration, static_cast<int32_t>(levelSettle), static_cast<int32_t>(settle)});
    }
    std::string text;
    int workMode = 0;
    int state = 0;
    int actionCode = 0;
    int16_t disabled = 0;
    if (kind == 1) {
        text = "DA";
        workMode = 3;
        state = kDark;
        actionCode = 2;
        disabled = 1;
    } else if (kind == 2) {
        text = "LA";
        workMode = 4;
        state = kFarRed;
        actionCode = 3;
        disabled = 3;
    } else {
        return;
    }
    // At the start the PAR control is taken from the user under the adaptation's label, and a dark
    // adaptation also sets PAR to 0. Any later call gives the control back.
    if (start == 1) {
        nimbrelCtrl.DisableControlValue(kPlugin, kParIndex, disabled, 0, text);
        if (kind == 1) {
            par = 0;
        }
    } else {
        nimbrelCtrl.DisableControlValue(kPlugin, kParIndex, 0, 0, "");
    }
    // Recording type 0 keeps the duration as it was given; for the other types a negative one is
    // raised to 0.
    if (t.recordingType == 0) {
        t.autoZero = 0;
    } else {
        t.autoZero = 1;
        duration = std::max(duration, 0);
    }
    // The header is written only at the start and before any block 4 is queued, so a failed write
    // stops the recording with the instrument's settings unchanged.
    if (start == 1 &&
        mendraCtrl.WritePluginFileHeaderInfo(recordFilePath, static_cast<int16_t>(addOnType),
                                             glimmetCtrl.GetFileHeaders(1), 1) == 0) {
        PostStopRecording(kStopSaveError);
        return;
    }
    QueueBlock4(FormatAddOnBlock4(end == 0 ? 1 : 0, co2, h2o, temperature, par, co2Type, h2oType));
    // The adaptation is the state and the queued block the next state, so AddOnNewBlock4 can end
    // the second without touching the first. The phase gets its length here but no start, and a
    // due length of 0 tells the later steps that no wait precedes the phase.
    if (end == 0) {
        w.SetStates(state, kAdaptBlockQueued);
        w.recordAction = state;
        w.recordPhase = kNone;
        w.SetPhaseLength(duration, 1);
        w.SetDueLength(0);
        w.ClearDue(0);
        recordingCtrl.PluginAction(kPlugin, kAdaptBlockQueued, kStarted, 0, 0);
        glimmetCtrl.WorkMode(1, static_cast<int16_t>(workMode));
        int16_t a = 0;
        int16_t p = 0;
        // The button is enabled in recording type 0, or when the module reports that the action is
        // required.
        const int r = glimmetCtrl.ActionRequired(static_cast<int16_t>(actionCode), 1, a, p);
        recordingCtrl.SetPluginButtonState(actionCode, t.recordingType == 0 || r == 1 ? 1 : 0, 0,
                                           0);
        return;
    }
    t.autoZero = 0;
    // Types 0 and 2 stay in kRestoreQueued until AddOnNewBlock4 sees the restoring block. The
    // others drop the module's states now, and their timing goes on without waiting for it.
    if (t.recordingType == 0 || t.recordingType == 2) {
        w.SetNextState(kRestoreQueued, 0);
        w.ClearPhase();
        w.ClearDue(1);
        t.ClearSettle(1);
        recordingCtrl.PluginAction(kPlugin, kRestoreQueued, kStarted, 0, 0);
    } else {
        w.ClearStates();
        recordingCtrl.PluginAction(kPlugin, kNone, kStarted, 0, 0);
    }
    glimmetCtrl.WorkMode(0, static_cast<int16_t>(workMode));
    UpdatePluginButton();
}

// Lets the module take a record and marks it busy. Returns 1 with no add-on, since there is
// nothing to do, and 0 for an add-on of another type. A failed phase mark also returns 1, after
// the stop has been posted, so 1 doesn't prove that a record was started.
int CMainDlg::StartModuleRecord(int recordType, int phase, int phaseWritten, int notify) {
    if (addOnType == 0) {
        return 1;
    }
    if (addOnType != 1) {
        return 0;
    }
    CWorkModeTimer& w = workModeTimer;
    const auto type = static_cast<int16_t>(recordType);
    const auto ph = static_cast<int16_t>(phase);
    // The inhibit has to be in place before TakeRecord, which comes last of the preparations.
    if (glimmetCtrl.CalcNeedsPARInhibit(type, ph) == 1) {
        SetParInhibit(1);
    }
    w.SetBusy(1);
    if (recordType != 50) {
        ScheduleAddOnInfoRequest(0, 1);
    }
    // The mark for phase 3 of a type 5 record goes to the file before the record begins. If it
    // can't be written, the module isn't triggered.
    if (recordType == 5 && phase == 3 &&
        nimbrelCtrl.WritePluginRecordPhase(kPlugin, 5, 100, 3,
                                           static_cast<int16_t>(phaseWritten)) != 1) {
        PostStopRecording(kStopSaveError);
        return 1;
    }
    if (notify == 1) {
        plotwickCtrl.RecordTaken(recordTimer.recordingType);
        recordingCtrl.RecordTaken(recordTimer.recordingType);
    }
    glimmetCtrl.TakeRecord(type, ph);
    recordingCtrl.PluginAction(kPlugin, kModuleRecord, kStarted, 0, 0);
    recordingCtrl.SetPluginButtonState(kNone, 0, 0, 0);
    // A wait still running was holding back this very record, so it is dropped. The argument is 0
    // while an add-on record is still pending.
    if (w.DueSet()) {
        w.ClearDue(recordTimer.addOnRecordPending == 0 ? 1 : 0);
    }
    w.ClearPhase();
    w.SetBusy(1);
    return 1;
}

// Sets the recovery wait after a module record or an adaptation: the module's own recovery time,
// made longer by the settle time where force is 1. It writes the state, next state and due time
// that AddOnPhaseStep, AddOnHoldStep and AddOnZeroing then work from.
void CMainDlg::ScheduleModuleWait(int kflAction, int recordType, int phase, int pre, int force) {
    if (addOnType != 1) {
        return;
    }
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    const double now = RecordingNow();
    double wait = glimmetCtrl.GetRecoveryTime(
        static_cast<int16_t>(kflAction), static_cast<int16_t>(recordType),
        static_cast<int16_t>(phase), static_cast<int16_t>(pre));
    // Short times are rounded down to none, and the settle time decides instead. In recording type
    // 0 a recovery of 3 s becomes 0, then 5 s; with a settle time of 8 s the wait is 8 s, with one
    // of 2 s it stays 5 s.
    if (wait < kShortestWait) {
        wait = 0;
        if (kflAction == kDark && t.IsResponseType()) {
            // A level's own settle takes the place of the wait.
            const double s = recordingCtrl.GetSettleTime(kSettleAfterControl, 0, 0);
            t.StartSettle(now, s);
            recordingCtrl.SettleStart(0);
            recordingCtrl.PluginAction(kPlugin, kNone, kFinished, 0, 0);
            return;
        }
        force = 1;
    }
    // Type 0 keeps a wait of at least kShortestWait, so here the due time is set in every case.
    if (t.recordingType == 0 && wait <= 0) {
        wait = kShortestWait;
        force = 1;
    }
    // The longer of the two times wins; a settle time doesn't shorten the module's recovery.
    if (force == 1) {
        const double s = recordingCtrl.GetSettleTime(
            t.IsResponseType() ? kSettleAfterControl : kSettleAfterZero, 0, 0);
        if (s > wait) {
            wait = s;
        }
    }
    const int code = recordType == 5 ? kWaitPaired : kWait;
    // After an adaptation the wait becomes the state itself, as it does in an idle recording of
    // type 0. Otherwise the state is kept and only the next state says wait, so that a terminal or
    // level-end measurement isn't forgotten during it.
    if (kflAction == kDark || kflAction == kFarRed) {
        w.SetState(code);
    } else if (t.recordingType == 0 && w.GetState() == kNone) {
        w.SetState(code);
    }
    w.SetNextState(code, 1);
    w.SetDueLength(wait);
    // Without a time to wait the due time is cleared, and AddOnPhaseStep then passes over the wait
    // codes because DueSet fails.
    if (wait > 0) {
        w.StartDue(now);
        recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(code), kStarted, 0, 0);
        if (kflAction == kDark) {
            t.ClearSettle(1);
        }
    } else {
        w.ClearDue(1);
    }
    // Only one of the two may hold the recording back, so a settle that ends no later than the
    // wait is removed.
    if (w.GetDue() >= t.settleEnd) {
        // The wait replaces the settle.
        t.ClearSettle(0);
    }
}

// Fits a zero into the module's timing. Returns 1 if a running adaptation or wait was prolonged
// and still governs the timing, 0 if there was none or the zero's settle has taken over.
int CMainDlg::AddOnZeroing() {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    const double now = RecordingNow();
    const double s = recordingCtrl.GetSettleTime(kSettleAfterZero, 0, 0);
    const double sd = SecondsToDays(s);
    const int state = w.GetState();
    if (state == kDark || state == kFarRed) {
        // A phase that hasn't begun can't lose time to the zero.
        if (!w.PhaseSet()) {
            return 0;
        }
        recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(state), kExtended, 0, 0);
        // At least the settle time must be left after the zero. With a settle of 10 s and 4 s
        // left, the phase grows by 6 + 1.6 = 7.6 s; with 20 s left, it grows by just 1.6 s. The
        // clocks run in days, hence the conversions.
        double extension = kHoldPerLine;
        const double left = w.PhaseLeft(now);
        if (left < sd) {
            extension = std::max(0.0, DaysToSeconds(sd - left)) + kHoldPerLine;
        }
        w.ExtendPhase(extension);
        return 1;
    }
    if (!w.DueSet()) {
        return 0;
    }
    // With a settle of 10 s, a wait with 6 s left is dropped for the settle, while one with 12 s
    // left is started again from now below.
    if (w.DueLeft(now) < sd) {
        // The zero's own settle replaces the shorter wait.
        w.ClearDue(t.addOnRecordPending == 0 ? 1 : 0);
        // The wait codes must go together with the due time, or other methods would still take the
        // module to be waiting. States such as kTerminal are left alone.
        if (IsWait(w.GetState())) {
            w.SetState(kNone);
        }
        if (IsWait(w.GetNextState())) {
            w.SetNextState(kNone, 0);
        }
        recordingCtrl.PluginAction(kPlugin, kNone, kFinished, 0, 0);
        t.StartSettle(now, s);
        recordingCtrl.SettleStart(0);
        return 0;
    }
    w.StartDue(now);
    recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(WaitCode(w.recordAction)), kExtended,
                               0, 0);
    return 1;
}

// Reports the progress of a wait and clears the states when it has passed. Unlike AddOnPhaseStep
// it neither takes a record nor schedules one.
void CMainDlg::CheckAddOnWait() {
    CWorkModeTimer& w = workModeTimer;
    if (addOnType != 1 || !w.DueSet()) {
        return;
    }
    const double now = RecordingNow();
    if (w.DuePassed(now)) {
        recordingCtrl.PluginAction(kPlugin, kWait, kFinished, 0, 0);
        w.ClearDue(1);
        w.ClearStates();
    } else {
        recordingCtrl.PluginAction(kPlugin, kWait, kRunning, w.DueLeft(now), w.GetDueLength());
    }
}

// Puts the record timing back in motion after the module's record. What Resume restores comes
// first: a due time is left as it is, a settle keeps the recording disarmed, and only with neither
// is a new record scheduled.
void CMainDlg::ResumeAfterModuleRecord() {
    CRecordTimer& t = recordTimer;
    t.addOnRecordPending = 0;
    // In a response run by hand the person decides about the next record, so it is neither armed
    // nor scheduled, except at level stage 100.
    const bool manualLevel = t.IsResponseType() && t.autoResponse == 0 && t.levelStage != 100;
    const int arm = manualLevel ? 0 : 1;
    const double now = RecordingNow();
    t.Resume(now);
    if (t.recordDue > 0) {
        return;
    }
    if (t.settleEnd > 0) {
        t.recordArmed = 0;
        return;
    }
    t.recordArmed = arm;
    if (t.IsResponseType()) {
        if (manualLevel) {
            return;
        }
        // The spacing between blocks applies only before the first record of a block, when
        // blockCount is 0; within a block the interval applies.
        t.ScheduleRecord(now, t.interval);
    } else if (t.blockSpacing > 0 && t.blockCount == 0) {
        t.ScheduleRecord(now, t.blockSpacing);
    } else {
        t.ScheduleRecord(now, t.interval);
    }
    t.steadyReached = 0;
}

// Starts the clock of an adaptation when the person reports steady state. Returns 1 if the module
// has used the press, which includes a pending wait or restoring block outside an adaptation, and
// 0 if the recording may treat it as its own.
int CMainDlg::AddOnSteadyPressed() {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    const int state = w.GetState();
    const bool inWorkMode = w.InWorkMode() != 0;
    if (inWorkMode) {
        const int code = state == kDark ? 2 : 3;
        const double now = RecordingNow();
        if (t.recordingType != 0) {
            recordingCtrl.SetPluginButtonState(code, 1, 0, 0);
        }
        // A due length means that a wait precedes the phase: only the wait starts here, and
        // AddOnPhaseStep acts when it has passed. Without one the phase starts now.
        if (w.GetDueLength() != 0) {
            w.StartDue(now);
            recordingCtrl.PluginAction(kPlugin, kWait, kStarted, 0, 0);
            recordingCtrl.ResetSteadyPressed(1);
        } else {
            recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(state), kStarted, 0, 0);
            w.StartPhase(now);
            recordingCtrl.ResetSteadyPressed(1);
            if (t.recordingType != 0) {
                t.willAutoZero = 1;
            }
        }
    }
    const int next = w.GetNextState();
    if (inWorkMode || state == kRestoreQueued || IsWait(state) || next == kRestoreQueued ||
        IsWait(next)) {
        SetRecordingMenus(1);
        return 1;
    }
    return 0;
}

// Holds the analyser's records back while the module is at work. Returns 1 during the terminal
// measurement, -1 when a wait or adaptation is left to AddOnPhaseStep, and 0 otherwise, after
// moving the next record's due time on.
int CMainDlg::AddOnHoldStep() {
    CWorkModeTimer& w = workModeTimer;
    const int state = w.GetState();
    const int next = w.GetNextState();
    if (state == kTerminal) {
        // The next state leaves the wait code before the record starts, so a later line can't
        // start the same record again.
        if (IsWait(next) && w.DuePassed(RecordingNow())) {
            w.SetNextState(kModuleRecord, 0);
            StartModuleRecord(w.recordAction, w.recordPhase, 0, 1);
        }
        return 1;
    }
    if (state == kLevelEnd || IsWait(state) || state == kDark || state == kFarRed) {
        return -1;
    }
    recordTimer.ExtendRecordDue(kHoldPerLine);
    return IsWait(next) ? -1 : 0;
}

// Advances a wait or an adaptation by one step: waits are handled first, then the phases. Returns
// 0 to hold the recording and -1 to let it go on. takeNow, writeRecord and reason are written only
// where a case needs them, so the caller must set their defaults. A force of 1 ends a phase early
// and skips the question to the person.
int CMainDlg::AddOnPhaseStep(int force, int& takeNow, int& writeRecord, int16_t& reason) {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    const int state = w.GetState();
    const int next = w.GetNextState();
    const double now = RecordingNow();
    // A module record or terminal state counts as waiting only if the next state says so; alone it
    // means that the module is still measuring.
    const bool waitState = state == kLevelEnd || IsWait(state) ||
                           ((state == kModuleRecord || state == kTerminal) && IsWait(next));
    if (waitState && w.DueSet()) {
        // Without this push the analyser's record could fall due in the middle of the module's
        // recovery.
        t.ExtendRecordDue(kHoldPerLine);
        if (!w.DuePassed(now)) {
            recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(WaitCode(w.recordAction)),
                                       kRunning, w.DueLeft(now), w.GetDueLength());
            return 0;
        }
        w.ClearDue(0);
        // In recording type 0 a type 5 record has a second phase to come, so its state outlives
        // the wait.
        if (state == kModuleRecord && !(t.recordingType == 0 && w.recordAction == 5)) {
            w.ClearStates();
        }
        const int code = state == kWaitPaired ? kWaitPaired : kWait;
        // Either wait code may be the current state, so the paired one is tried when the plain one
        // didn't match.
        if (!w.EndState(kWait)) {
            w.EndState(kWaitPaired);
        }
        w.SetNextState(kNone, 0);
        recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(code), kFinished, 0, 0);
        int16_t none = 0;
        nimbrelCtrl.SteadyPN(0, 0, none);
        // Actions 4 and 40 are taken as soon as the wait is over. Phase 4 of action 5 is too, but
        // with writeRecord 0, as it is the module's record alone; takenThisLine is reset so that
        // it isn't refused as a second record on the line.
        if (w.recordAction == 4 || w.recordAction == 40) {
            takeNow = 1;
        } else if (w.recordAction == 5 && w.recordPhase == 4) {
            recordingCtrl.PluginAction(kPlugin, kModuleOnly, kStarted, 0, 0);
            writeRecord = 0;
            takeNow = 1;
            t.takenThisLine = 0;
        }
        // No record is due from the module itself, so the recording goes on as it would after a
        // settle.
        if (takeNow == 0) {
            if (t.IsResponseType()) {
                if (t.autoResponse == 1) {
                    recordingCtrl.SettleOver();
                    recordingCtrl.PluginAction(kPlugin, kNone, kFinished, 0, 0);
                    t.firstSettle = 0;
                    ScheduleAfterSettle(0, 1);
                } else {
                    if (t.levelStage == 0) {
                        // The wait took the level's settle's place: the
                        // next level's control values start a settle of
                        // their own, as after a settle.
                        t.levelStage = 1;
                        t.firstSettle = 0;
                        recordingCtrl.SettleOver();
                        recordingCtrl.PluginAction(kPlugin, kNone, kFinished, 0, 0);
                    }
                    // A record the timing took (the level's own after its
                    // settle, or the next of its records) counts into the
                    // level, as it does without the module: else the armed
                    // due time takes one record after another and the level
                    // never ends.
                    ScheduleAfterSettle(0, t.levelStage > 1 || t.ArmedAndDue() ? 1 : 0);
                }
            } else {
                ScheduleAfterSettle(0, 1);
            }
        }
        return -1;
    }
    if (state != kDark && state != kFarRed) {
        return -1;
    }
    // This is the wait before the phase. Afterwards a dark adaptation starts its phase, while the
    // far-red one asks for its record directly. During a pause it isn't ended even if its time has
    // passed.
    if (w.DueSet()) {
        if (!w.DuePassed(now) || t.paused) {
            recordingCtrl.PluginAction(kPlugin, kWait, kRunning, w.DueLeft(now), w.GetDueLength());
            return t.paused ? 0 : -1;
        }
        w.ClearDue(0);
        if (state == kDark) {
            w.StartPhase(now);
            recordingCtrl.PluginAction(kPlugin, kDark, kStarted, 0, 0);
        } else {
            takeNow = 1;
            reason = 0;
        }
        return -1;
    }
    if (!w.PhaseSet() && force == 0) {
        return -1;
    }
    if (!w.PhaseOver(now, force)) {
        recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(state), kRunning, w.PhaseLeft(now),
                                   w.phaseLength);
        return -1;
    }
    const int code = state == kDark ? 2 : 3;
    // The phase is kept during a pause, so its end is met again on the next step after the pause.
    if (t.paused) {
        recordingCtrl.SetPluginButtonState(code, 1, 2, 0);
        return 0;
    }
    w.ClearPhase();
    // If the person has to confirm, the phase is already cleared and later steps leave at the
    // PhaseSet test until a call with force 1 comes through.
    if (force == 0) {
        int16_t a = 0;
        int16_t p = 0;
        if (glimmetCtrl.ActionRequired(static_cast<int16_t>(code), 1, a, p) == 1 ||
            (t.recordingType == 3 && t.autoResponse == 0)) {
            // The adaptation waits for the person.
            recordingCtrl.SetPluginButtonState(code, 1, 1, 0);
            return 0;
        }
    }
    recordingCtrl.SetPluginButtonState(kNone, 0, 0, 0);
    t.recordArmed = 0;
    // The far-red adaptation's record needs zero PAR first: action and phase 40 are noted, the
    // block 4 is requested, and the record follows from AddOnNewBlock4 and its wait. The dark one
    // can be taken at once.
    if (state == kFarRed) {
        w.recordAction = 40;
        w.recordPhase = 40;
        OnGlimmetWorkModeProgress(4, 40, 40, 0, 0);
        return 0;
    }
    takeNow = 1;
    recordingCtrl.PluginAction(kPlugin, kDark, kFinished, 0, 0);
    return -1;
}

// Carries on with the step that was waiting for a block 4, chosen by the next state. Returns 1 if
// the module accounts for the new block and 0 if it doesn't, as when there is no recording.
int CMainDlg::AddOnNewBlock4() {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    if (!t.IsActive() || addOnType != 1) {
        return 0;
    }
    const int state = w.GetState();
    const bool wasBusy = state == kModuleRecord || state == kDark || state == kFarRed;
    const double now = RecordingNow();
    switch (w.GetNextState()) {
        case kAdaptBlockQueued:
            recordingCtrl.PluginAction(kPlugin, kAdaptBlockQueued, kFinished, 0, 0);
            w.SetNextState(kNone, 0);
            // The adaptation's conditions are now set. Recordings that run by themselves go on as
            // if ready had been pressed; the others wait for the person, whose press starts the
            // phase in AddOnSteadyPressed.
            if (wasBusy && w.GetDueLength() == 0) {
                if (!t.IsResponseType() || (t.recordingType == 10 && t.levelAutoStart)) {
                    recordingCtrl.ExtReadyPressed(1);
                } else {
                    recordingCtrl.ResetSteadyPressed(0);
                }
            }
            return 1;
        case kRestoreQueued:
            // In a terminal measurement the restored light needs its wait before the record, which
            // AddOnHoldStep starts once that has passed.
            if (state == kTerminal) {
                w.SetNextState(kNone, 0);
                w.SetNextState(WaitCode(w.recordAction), 0);
                w.SetDueLength(kTerminalWait);
                w.StartDue(now);
                recordingCtrl.PluginAction(kPlugin, static_cast<int16_t>(w.GetNextState()),
                                           kStarted, 0, 0);
            } else {
                w.ClearStates();
                recordingCtrl.PluginAction(kPlugin, kRestoreQueued, kFinished, 0, 0);
                // A type 2 recording with a record already due is given a recovery wait first, or
                // that record would be taken right after the light came back.
                if (t.recordingType == 2 && t.ArmedAndDue()) {
                    ScheduleModuleWait(kRestoreQueued, w.recordAction, w.recordPhase, 0, 0);
                }
            }
            return 1;
        case kWait:
        case kWaitPaired:
            return IsWait(state) ? 1 : 0;
        // PAR is now zero, so the module is told and then asked for its next record. That record
        // isn't started here: its action and phase are stored and a wait is set, after which
        // AddOnPhaseStep or AddOnHoldStep takes it.
        case kZeroParQueued: {
            glimmetCtrl.RequestedGLMunctionCompleted(kZeroParQueued, static_cast<int16_t>(state),
                                                     1);
            w.SetNextState(kNone, 0);
            if (state == kModuleRecord) {
                w.SetState(kNone);
            }
            int16_t a = 100;
            int16_t p = 100;
            if (glimmetCtrl.ActionRequired(1, 1, a, p) == 1) {
                w.SetNextState(WaitCode(a), 0);
                ScheduleModuleWait(kModuleRecord, a, p, 1, 0);
                w.recordAction = a;
                w.recordPhase = p;
                // In recording type 0 the paired wait is made the state whatever the action is, so
                // the wait branch of AddOnPhaseStep applies.
                if (t.recordingType == 0) {
                    w.SetState(kWaitPaired);
                }
            } else if (state == kTerminal) {
                w.SetNextState(kWait, 0);
                ScheduleModuleWait(kModuleRecord, a, p, 1, 0);
            }
            return 1;
        }
        default:
            return 0;
    }
}

// Takes the module's measurement at the end of a response level. If none is required, nothing
// changes. Otherwise the level advances only when OnModuleRecordDone sees the last phase finish in
// state kLevelEnd.
void CMainDlg::StartLevelEndRecord() {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    int16_t a = 0;
    int16_t p = 0;
    if (glimmetCtrl.ActionRequired(4, 1, a, p) != 1) {
        return;
    }
    recordingCtrl.PluginAction(kPlugin, kLevelEnd, kStarted, 0, 0);
    w.recordAction = a;
    w.recordPhase = p;
    w.SetStates(kLevelEnd, kNone);
    // No timed record of the analyser may come between the level's end and the module's
    // measurement.
    t.ClearRecordDue();
    t.firstSettle = 0;
    // A record that needs zero PAR goes the longer way: the block 4 is queued, AddOnNewBlock4 sets
    // the wait, and then the record follows.
    if (glimmetCtrl.CalcNeedsZeroPAR(a, p) == 0) {
        w.SetNextState(kModuleRecord, 0);
        StartModuleRecord(a, p, 0, 1);
    } else {
        OnGlimmetWorkModeProgress(2, a, p, 0, 0);
    }
}

// Starts the measurement that closes a recording. Returns 0 if the module requires none, which
// tells the caller to stop the recording itself, and 1 if the stop must wait for the module.
int CMainDlg::TerminalModuleRecord(int restoreFirst) {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    int16_t a = 100;
    int16_t p = 100;
    if (glimmetCtrl.ActionRequired(0, 1, a, p) != 1) {
        return 0;
    }
    int16_t none = 0;
    nimbrelCtrl.SteadyPN(0, 0, none);
    t.SetSteadyReached(1);
    w.SetStates(kTerminal, kNone);
    // The record is only noted here. AddOnNewBlock4 starts the terminal wait when the restoring
    // block arrives, and AddOnHoldStep then takes the record with the noted action and phase.
    if (restoreFirst == 1) {
        QueueBlock4(mendraCtrl.FormatRestorableBLine4(0, 0, 0, 0, 0, 0, 0, 0, 0));
        w.SetNextState(kRestoreQueued, 0);
        t.ClearRecordDue();
        w.recordAction = a;
        w.recordPhase = p;
        return 1;
    }
    // Phase 3 of action 5 can start under the present light; the others go by way of the zero-PAR
    // request.
    if (a == 5 && p == 3) {
        t.ClearRecordDue();
        w.recordAction = a;
        w.recordPhase = p;
        StartModuleRecord(a, p, 0, 1);
    } else if (a == 2 || a == 4 || a == 40) {
        w.recordAction = a;
        w.recordPhase = p;
        w.SetState(kTerminal);
        OnGlimmetWorkModeProgress(2, a, p, 0, 0);
    }
    return 1;
}

void CMainDlg::UpdatePluginButton() {
    if (addOnType != 1 || !recordTimer.IsActive()) {
        return;
    }
    int16_t a = 100;
    int16_t p = 100;
    if (glimmetCtrl.ActionRequired(0, 0, a, p) == 1) {
        recordingCtrl.SetPluginButtonState(0, 1, 0, a);
    } else {
        recordingCtrl.SetPluginButtonState(kNone, 0, 0, 0);
    }
}

// Handles the module's progress: an abort restores block 4, and a coming record that needs zero
// PAR gets a block 4 with PAR 0. Other methods here call it directly to request zero PAR, passing
// work mode 2 or 4 because other modes are ignored.
void CMainDlg::OnGlimmetWorkModeProgress(int16_t iWorkMode, int16_t iAction, int16_t iPhase,
                                         int16_t bAborted, int16_t iAbortReason) {
    CWorkModeTimer& w = workModeTimer;
    if (bAborted == 1) {
        RestoreBlock4();
        // Block 4 is restored even without a recording, but the timer and the button belong to a
        // running one.
        if (recordTimer.IsActive()) {
            w.Reset(1);
            recordingCtrl.PluginAction(kPlugin, kNone, kFinished, 0, 0);
            UpdatePluginButton();
        }
        return;
    }
    if ((iWorkMode != 2 && iWorkMode != 4) || glimmetCtrl.CalcNeedsZeroPAR(iAction, iPhase) == 0) {
        return;
    }
    // Phase 4 of a type 5 record is marked in the file before the light goes off. The reason 1234,
    // passed by OnModuleAsksForRecord, leaves the mark out.
    if (iAbortReason != 1234 && recordTimer.IsActive() && iAction == 5 && iPhase == 4 &&
        nimbrelCtrl.WritePluginRecordPhase(kPlugin, 5, 3, 4, 0) != 1) {
        PostStopRecording(kStopSaveError);
        return;
    }
    // Only an idle state is replaced. An adaptation, terminal or level-end state must survive,
    // since it decides what happens after the record.
    if (w.GetState() == kNone) {
        w.SetState(kModuleRecord);
    }
    w.SetNextState(kZeroParQueued, 0);
    const Block4Values& b = block4;
    QueueBlock4(FormatAddOnBlock4(1, static_cast<int16_t>(b.co2Set), static_cast<int16_t>(b.h2oSet),
                                  static_cast<int16_t>(b.temperatureSet), 0, b.co2Type, b.h2oType));
    nimbrelCtrl.DisableControlValue(kPlugin, kParIndex, 3, 0, "Fo'");
}

// Closes the recording with the module's terminal record if there is one to take. Otherwise it
// stops at once, and for this module the prompt is shown as well.
void CMainDlg::OnRecordingTakeTerminalPluginRecord(int16_t iPluginType, int16_t /*bFromButton*/,
                                                   int16_t iRecordingType,
                                                   const std::string& szPrompt) {
    if (!recordTimer.IsActive()) {
        return;
    }
    if (iPluginType != addOnType || addOnType != 1) {
        StopRecording(0, iRecordingType);
        return;
    }
    if (TerminalModuleRecord(0) != 0) {
        return;
    }
    StopRecording(0, iRecordingType);
    MessageBox(szPrompt, platform::MB_OK);
}

void CMainDlg::OnRecordingPluginActionWanted(int16_t iPluginType, int16_t iPluginAction,
                                             int16_t iResult) {
    if (iPluginType != addOnType || addOnType != 1 || (iPluginAction != 2 && iPluginAction != 3)) {
        return;
    }
    const int state = workModeTimer.GetState();
    // The button's action must belong to the adaptation now running; a press left over from an
    // earlier one only clears the button.
    const bool matches =
        (iPluginAction == 3 && state == kFarRed) || (iPluginAction == 2 && state == kDark);
    if (!matches) {
        recordingCtrl.SetPluginButtonState(kNone, 0, 0, 0);
        return;
    }
    if (iResult == 6 && instrumentMode == kModeData) {
        // AddOnPhaseStep doesn't end a phase during a pause, so the pause is lifted for this one
        // forced step and then put back as it was.
        const int paused = recordTimer.paused;
        recordTimer.SetPaused(0);
        const int taken = RecordStep(1);
        recordTimer.SetPaused(paused);
        if (taken == 1) {
            recordingCtrl.SetPluginButtonState(iPluginAction, 0, 0, 0);
            return;
        }
    }
    // No record came of it, so the button is enabled again for another try.
    recordingCtrl.SetPluginButtonState(iPluginAction, 1, 0, -1);
}

// Answers the module's own request for a record, which is granted only in recording type 0. The
// result is 2 if the analyser's record was taken here, and 0 if it was refused or has to follow
// later.
void CMainDlg::OnModuleAsksForRecord(int16_t recordType, int16_t phase, int32_t& result) {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    if (t.recordingType != 0 || instrumentMode != kModeData || t.takenThisLine ||
        recordType == 50) {
        result = 0;
        return;
    }
    w.recordAction = recordType;
    w.recordPhase = phase;
    if (recordType == 4 || recordType == 40 || (recordType == 5 && phase == 4)) {
        // The analyser's light goes off first; the record follows its block 4.
        OnGlimmetWorkModeProgress(2, recordType, phase, 0, 1234);
        result = 0;
        return;
    }
    TakeRecordNow(1, 0);
    nimbrelCtrl.ExternalEnable(0);
    result = 2;
}

// Saves the module's data and decides what comes next from the record's type and phase and the
// current state: start the dark phase, leave an adaptation, wait for the next phase, or finish a
// level or the recording. Each of these sets its own waits, so the early returns keep the later
// ones from being set as well.
void CMainDlg::OnModuleRecordDone(const std::string& data, int16_t recordType, int16_t phase) {
    CRecordTimer& t = recordTimer;
    CWorkModeTimer& w = workModeTimer;
    int moduleOnly = recordType == 5 && phase == 3 ? 1 : 0;
    // A type 5 record is measured in more than one phase, so its action is kept until the last of
    // them.
    if (w.recordAction != 5) {
        w.recordAction = kNone;
        w.recordPhase = kNone;
    }
    if (mendraCtrl.SavePluginData(data, kPlugin) != 1) {
        PostStopRecording(kStopSaveError);
        return;
    }
    // Phase 3 of type 5 has no line of the analyser to close.
    if (!moduleOnly) {
        EndLineRecordState(0);
    }
    int updateButton = 1;
    int goOn = 1;
    const int state = w.GetState();
    const double now = RecordingNow();
    if (recordType == 0) {
        if (state == kDark) {
            // The dark adaptation's time runs from this record.
            w.StartPhase(now);
            goOn = 0;
        }
    } else if (recordType != 1 && (state == kDark || state == kFarRed)) {
        // The record that ends an adaptation.
        glimmetCtrl.WorkMode(0, state == kDark ? 3 : 4);
        // ClearStates wipes the timer, but the local state still holds the adaptation, which
        // ScheduleModuleWait needs below to make the wait the state itself.
        w.ClearStates();
        t.autoZero = 0;
        t.willAutoZero = 0;
        // Queues the block 4 that ends the adaptation; a response sets its control values by
        // level.
        if (!t.IsResponseType()) {
            StartAddOnRecording(0, 0, 1, 0);
        }
        UpdatePluginButton();
        if (ArmRecording(1, 1) == 0) {
            PostStopRecording(kStopLoadError);
            return;
        }
        t.ResetLevel();
        ScheduleModuleWait(state, recordType, phase, 0, 0);
        nimbrelCtrl.DisableControlValue(kPlugin, kParIndex, 0, 0, "");
        return;
    }
    // The variables are captured by reference, so changes made further down count: a type 5 record
    // reaches this with moduleOnly 1 and is reported as kModuleOnly.
    const auto advance = [&] {
        AdvanceAfterRecord();
        recordingCtrl.PluginAction(kPlugin, moduleOnly ? kModuleOnly : kModuleRecord, kFinished, 0,
                                   0);
        if (updateButton) {
            UpdatePluginButton();
        }
    };
    if (recordType != 4 && recordType != 40 && recordType != 5) {
        if (goOn) {
            ScheduleModuleWait(state, recordType, phase, 1, 0);
        } else {
            advance();
            return;
        }
        if (updateButton) {
            UpdatePluginButton();
        }
        return;
    }
    if (recordType == 5) {
        updateButton = 0;
        moduleOnly = 1;
    }
    // After the first phase only a recovery wait is set; the second phase follows when it is over.
    if (phase == 3 || phase == 30) {
        ScheduleModuleWait(state, recordType, phase, 0, 0);
    } else if (phase == 4 || phase == 40) {
        // The closing mark in the file belongs to phase 4 alone, not to phase 40.
        if (phase == 4 && nimbrelCtrl.WritePluginRecordPhase(kPlugin, 5, 4, 100, 0) != 1) {
            PostStopRecording(kStopSaveError);
            return;
        }
        if (state == kTerminal) {
            // The terminal measurement is complete.
            w.SetState(kNone);
            w.recordAction = kNone;
            w.recordPhase = kNone;
            updateButton = 0;
            // The type is set to -1 before the message is posted, so the recording has given up
            // its type by the time the completion is handled.
            if (t.recordingType == 2) {
                t.ClearSettle(1);
                t.recordingType = -1;
                PostToSelf(UM_RECORDING_COMPLETED, 2, 2);
            } else if (t.IsResponseType()) {
                t.recordingType = -1;
                PostToSelf(UM_RECORDING_COMPLETED, 0, 0);
            }
        } else if (state == kLevelEnd) {
            // The level's module measurement is complete: the level advances.
            recordingCtrl.PluginAction(kPlugin, kLevelEnd, kFinished, 0, 0);
            w.recordAction = kNone;
            w.recordPhase = kNone;
            w.SetStates(kNone, kNone);
            nimbrelCtrl.DisableControlValue(kPlugin, kParIndex, 0, 0, "");
            // Advancing the level takes the place of the restoring block and the wait below.
            AdvanceResponseLevel();
            return;
        } else {
            w.recordAction = kNone;
            w.recordPhase = kNone;
        }
        // Zero PAR was needed only for this record, so the former block 4 comes back, unless an
        // adaptation still governs the light.
        if (!w.InWorkMode()) {
            RestoreBlock4();
            w.SetNextState(kRestoreQueued, 0);
        }
        // The state is read again because a finished terminal measurement has just set it to
        // kNone.
        ScheduleModuleWait(w.GetState(), recordType, phase, 0, 0);
    } else {
        advance();
        return;
    }
    if (updateButton) {
        UpdatePluginButton();
    }
}
