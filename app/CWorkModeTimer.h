/*
 * Holds the timing state that the work phases share: a phase and a wait, each with a length and an
 * end time, a call counter, and a current and a next state. Zero means unset for times and
 * lengths, -1 means off for the counter, and the states go back to 199. Nothing here reads a clock
 * or fires by itself; the caller has to ask.
 */
#pragma once

#include <cstdint>

#include "app/CTimeBase.h"

// The timing of the add-on module's work phases during a recording: the
// module record to take, the phase end, the module's wait and the states.
class CWorkModeTimer : public CTimeBase {
public:
    CWorkModeTimer() { Reset(0); }

    void Reset(int type);
    // Switching on restarts the count at 0, even when it was already running.
    void SetCounting(int on) { counter = on ? 0 : -1; }
    bool IsCounting() const { return counter >= 0; }
    int CountTo(int n);
    bool DueSet() const { return due != 0; }
    // No due time counts as passed, so a caller that must tell the two apart asks DueSet first.
    int DuePassed(double now) const { return (due == 0 || due <= now) ? 1 : 0; }
    // Given in days and negative once passed; with no due time it is simply -now.
    double DueLeft(double now) const { return due - now; }
    double GetDue() const { return due; }
    double GetDueLength() const { return dueLength; }
    void SetDueLength(double seconds) { dueLength = seconds; }
    void ClearDue(int all);
    double StartDue(double now);
    void ClearPhase();
    void SetPhaseLength(double seconds, int clearEnd);
    int StartPhase(double now);
    int ExtendPhase(double seconds);
    // Both must be non-zero: a length alone does not make a phase until StartPhase has set its
    // end.
    bool PhaseSet() const { return phaseLength != 0 && phaseEnd != 0; }
    double PhaseLeft(double now) const { return PhaseSet() ? phaseEnd - now : 0; }
    int PhaseOver(double now, int force) const;
    int GetState() const { return state; }
    void SetState(int s) { state = s; }
    int GetNextState() const { return nextState; }
    void SetStates(int s, int next);
    void SetNextState(int s, int promote);
    int ClearStates();
    bool InWorkMode() const { return addOnType == 1 && (state == 1001 || state == 1003); }
    int EndState(int s);
    int NotBusy() const { return busy == 0 ? 1 : 0; }
    int GetBusy() const { return busy; }
    int SetBusy(int b) { return busy = b; }

    int32_t addOnType = 0;
    int32_t recordAction = 199;
    int32_t recordPhase = 199;
    // In days, on the same scale as the now argument, while phaseLength below is in seconds.
    double phaseEnd = 0;
    double phaseLength = 0;
    double dueLength = 0;
    double due = 0;
    int32_t counter = -1;
    int32_t state = 199;
    int32_t nextState = 199;
    int32_t busy = 0;
};
