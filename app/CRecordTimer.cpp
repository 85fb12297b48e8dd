/*
 * Keeps the schedule of settling periods and record times for the recording types. It runs no
 * clock of its own: callers pass in the current time, and deadlines are stored as absolute times
 * in the same unit, with 0 meaning none. SetType chooses the type, the settle and record methods
 * set and test the deadlines, and Pause and Resume turn them into remaining times and back.
 */
#include "app/CRecordTimer.h"

namespace {

// -1 is accepted as the idle type, which is why IsActive excludes it separately. Values between
// the listed ones, such as 1, are rejected.
bool IsRecordingType(int type) {
    return type == -1 || type == 0 || type == 2 || type == 3 || type == 10;
}

}  // namespace

void CRecordTimer::Init() {
    recordingType = -1;
    interval = 0;
    settleEnd = 0;
    recordDue = 0;
    settleLeftAtPause = 0;
    recordLeftAtPause = 0;
    autoResponse = 0;
    recordsPerLevel = 0;
    blockSpacing = 0;
    recordsPerBlock = 0;
    firstSettle = 0;
    responseLevelRequested = 0;
    levelCount = 0;
    timingStarted = 0;
    takenThisLine = 0;
    willAutoZero = 0;
    zeroDuringPause = 0;
    blockCount = 0;
    levelAutoStart = 0;
    // The only field that starts switched on; the type starts at -1 and the rest at 0.
    autoZero = 1;
    levelStage = 0;
    addOnRecordPending = 0;
    paused = 0;
    recordArmed = 0;
    steadyPn = 0;
    steadyReached = 0;
}

// An unknown type resets the whole timer even when reinit is 0, and returns 0. With a known type
// and reinit other than 1, running deadlines survive the change.
int CRecordTimer::SetType(int type, int reinit) {
    if (!IsRecordingType(type)) {
        Init();
        return 0;
    }
    if (reinit == 1) {
        Init();
    }
    recordingType = static_cast<int16_t>(type);
    return 1;
}

bool CRecordTimer::IsActive() const {
    return IsRecordingType(recordingType) && recordingType != -1;
}

// Gives 1 when no settling is under way as well as when it has ended; a deadline equal to now
// counts as ended. Only clear == 1 changes state, so other calls can poll freely.
int CRecordTimer::SettleDone(double now, int clear) {
    if (!IsSettling()) {
        return 1;
    }
    if (settleEnd > now) {
        return 0;
    }
    if (clear == 1) {
        ClearSettle(1);
        firstSettle = 0;
    }
    return 1;
}

// Pause passes 0 to stop the running period but keep the remaining time it has just saved.
void CRecordTimer::ClearSettle(int all) {
    settleEnd = 0;
    if (all == 1) {
        settleLeftAtPause = 0;
    }
}

// Zero or negative seconds leave a settling period that is already running untouched.
void CRecordTimer::StartSettle(double now, double seconds) {
    if (seconds > 0) {
        settleEnd = now + SecondsToDays(seconds);
    }
}

void CRecordTimer::ResetLevel() {
    recordDue = 0;
    recordArmed = 0;
    blockCount = 0;
    levelCount = 0;
}

// Pausing drops the due record. Call Pause first if its remaining time is to be kept, because
// Pause reads recordDue. Passing 0 brings nothing back; Resume does that.
void CRecordTimer::SetPaused(int p) {
    paused = p;
    if (p == 1) {
        ClearRecordDue();
    }
}

void CRecordTimer::ClearRecordDue() {
    recordDue = 0;
    recordArmed = 0;
}

void CRecordTimer::SetRecordDue(double t) {
    recordDue = t;
    recordArmed = 1;
}

void CRecordTimer::ArmRecordDue(double t) {
    timingStarted = 1;
    SetRecordDue(t);
}

double CRecordTimer::ScheduleRecord(double now, double seconds) {
    // A negative interval (a damaged option) means no record due, not one
    // in the past on every line.
    recordDue = seconds > 0 ? now + SecondsToDays(seconds) : 0;
    return recordDue;
}

// Accepts a line that comes up to kEarlyLineSeconds before the due time, so a slightly early line
// is not passed over for the next one.
bool CRecordTimer::RecordDueOnLine(double now) const {
    return recordDue > 0 && recordDue <= now + SecondsToDays(kEarlyLineSeconds);
}

// Counts from the previous due time, so late lines do not make the schedule drift. With 10 seconds
// between records, one due at 100 and taken at 103 gives 110, not 113. At 125 the next time, 110,
// is not later than 115, so the schedule starts afresh at 135.
double CRecordTimer::ScheduleNextRecord(double now, double seconds) {
    if (seconds > 0 && recordDue > 0) {
        const double next = recordDue + SecondsToDays(seconds);
        if (next > now - SecondsToDays(seconds)) {
            recordDue = next;
            return recordDue;
        }
    }
    return ScheduleRecord(now, seconds);
}

void CRecordTimer::ArmAndSchedule(double now, double seconds) {
    recordArmed = 1;
    ScheduleRecord(now, seconds);
}

// Skips the 0 that means no record due, since adding to it would create a deadline.
void CRecordTimer::ExtendRecordDue(double seconds) {
    if (recordDue > 0) {
        recordDue += SecondsToDays(seconds);
    }
}

// Stores what is left, not the end time, so the length of the pause does not matter: with 30
// seconds of settling left, Resume sets the end 30 seconds after its own now.
void CRecordTimer::Pause(double now) {
    settleLeftAtPause = settleEnd > 0 ? settleEnd - now : 0;
    recordLeftAtPause = recordDue > 0 ? recordDue - now : 0;
    ClearSettle(0);
}

// Time left of zero or less, as when a deadline had already passed at the pause, gives no deadline
// at all. The saved values are cleared once used.
void CRecordTimer::Resume(double now) {
    if (settleLeftAtPause > 0) {
        settleEnd = now + settleLeftAtPause;
        settleLeftAtPause = 0;
    } else {
        settleEnd = 0;
    }
    if (recordLeftAtPause > 0) {
        recordDue = now + recordLeftAtPause;
        recordLeftAtPause = 0;
    } else {
        recordDue = 0;
    }
}
