#pragma once

#include <cstdint>

#include "app/CTimeBase.h"

// The timing of a recording: its type, settle end, next record due, blocks,
// response levels and steady photosynthesis. Times are OLE dates.
class CRecordTimer : public CTimeBase {
public:
    // How far before the due time a line takes the record: under a third of
    // the analyser's 1.6 s line, and as much as "[Next in 0s]" could show.
    static constexpr double kEarlyLineSeconds = 0.5;

    CRecordTimer() { Init(); }

    void Init();
    // Fails (and resets) for a type that is not a recording type.
    int SetType(int type, int reinit);
    bool IsActive() const;
    bool IsResponseType() const { return recordingType == 3 || recordingType == 10; }

    bool IsSettling() const { return settleEnd > 0; }
    int SettleDone(double now, int clear);
    void ClearSettle(int all);
    void StartSettle(double now, double seconds);

    bool RecordDuePassed(double now) const { return recordDue > 0 && recordDue <= now; }
    // Whether the analyser line that came at now takes the record: also a
    // line a little before the due time. The PC sees the analyser's lines
    // 1.6 s apart only roughly; a line a moment early would otherwise hold
    // the record back a whole line.
    bool RecordDueOnLine(double now) const;
    bool RecordDueLater(double now) const { return recordDue > now && recordDue != 0; }
    void ResetLevel();
    void SetPaused(int p);
    bool ArmedAndDue() const { return recordDue > 0 && recordArmed == 1; }
    void ClearRecordDue();
    void SetRecordDue(double t);
    void ArmRecordDue(double t);
    double ScheduleRecord(double now, double seconds);
    void ArmAndSchedule(double now, double seconds);
    // The next record seconds after the due time just served, so that the
    // records keep their rate whichever line took the last one. A due time
    // a whole interval or more behind (armed in the past after a settle or
    // a block press) counts from now instead: no run of records to catch up.
    double ScheduleNextRecord(double now, double seconds);
    double GetRecordDue() const { return recordDue; }
    int32_t GetArmed() const { return recordArmed; }
    void SetArmed(int32_t v) { recordArmed = v; }
    int32_t GetSteadyReached() const { return steadyReached; }
    void SetSteadyReached(int32_t v) { steadyReached = v; }
    float GetSteadyPn() const { return steadyPn; }
    void SetSteadyPn(float v) { steadyPn = v; }
    bool SteadyWanted() const { return steadyPn != 0 && steadyReached == 0; }
    void ExtendRecordDue(double seconds);
    void Pause(double now);
    void Resume(double now);

    int16_t recordingType = -1;
    float interval = 0;
    double settleEnd = 0;
    double recordDue = 0;
    double settleLeftAtPause = 0;
    double recordLeftAtPause = 0;
    int32_t autoResponse = 0;
    int16_t recordsPerLevel = 0;
    float blockSpacing = 0;
    int16_t recordsPerBlock = 0;
    int32_t firstSettle = 0;
    int32_t responseLevelRequested = 0;
    int16_t levelCount = 0;
    int32_t timingStarted = 0;
    int32_t takenThisLine = 0;
    int32_t willAutoZero = 0;
    int32_t zeroDuringPause = 0;
    int16_t blockCount = 0;
    int32_t levelAutoStart = 0;
    int32_t autoZero = 1;
    int16_t levelStage = 0;
    int32_t addOnRecordPending = 0;
    int32_t paused = 0;
    int32_t recordArmed = 0;
    float steadyPn = 0;
    int32_t steadyReached = 0;
};
