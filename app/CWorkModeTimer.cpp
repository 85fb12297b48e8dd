/*
 * Works out the times, counter and states of the work phases from a current time that the caller
 * passes in. Lengths are kept in seconds and end times in days, so SecondsToDays stands between
 * the two. A length has to be set before StartPhase or StartDue can turn it into an end time.
 */
#include "app/CWorkModeTimer.h"

void CWorkModeTimer::Reset(int type) {
    addOnType = type;
    recordAction = 199;
    recordPhase = 199;
    state = 199;
    nextState = 199;
    busy = 0;
    ClearPhase();
    ClearDue(1);
    SetCounting(0);
}

// With n = 3 the first three calls raise the counter from 0 to 3 and return 0; the fourth and
// later ones return 1 and leave it at 3.
int CWorkModeTimer::CountTo(int n) {
    if (!IsCounting()) {
        return 0;
    }
    if (counter >= n) {
        return 1;
    }
    ++counter;
    return 0;
}

void CWorkModeTimer::ClearDue(int all) {
    due = 0;
    // Any other value keeps the length, so StartDue can start the same wait again.
    if (all == 1) {
        dueLength = 0;
    }
}

double CWorkModeTimer::StartDue(double now) {
    if (dueLength > 0) {
        due = now + SecondsToDays(dueLength);
        return due;
    }
    // Without a length an earlier due time stays as it was, although 0 is returned.
    return 0;
}

void CWorkModeTimer::ClearPhase() {
    phaseEnd = 0;
    phaseLength = 0;
}

void CWorkModeTimer::SetPhaseLength(double seconds, int clearEnd) {
    phaseLength = seconds;
    if (clearEnd == 1) {
        phaseEnd = 0;
    }
}

int CWorkModeTimer::StartPhase(double now) {
    if (phaseLength > 0) {
        phaseEnd = now + SecondsToDays(phaseLength);
        return 1;
    }
    return 0;
}

int CWorkModeTimer::ExtendPhase(double seconds) {
    if (!PhaseSet()) {
        return 0;
    }
    // Only the end moves: a 60 s phase extended by 30 s ends after 90 s, but the next StartPhase
    // gives 60 s again.
    phaseEnd += SecondsToDays(seconds);
    return 1;
}

int CWorkModeTimer::PhaseOver(double now, int force) const {
    // A phase that was never started counts as over, and so does one that ends exactly now.
    return (force == 1 || !PhaseSet() || phaseEnd <= now) ? 1 : 0;
}

void CWorkModeTimer::SetStates(int s, int next) {
    SetState(s);
    SetNextState(next, 0);
}

void CWorkModeTimer::SetNextState(int s, int promote) {
    nextState = s;
    if (promote == 1 && state == 199) {
        state = s;
    }
}

int CWorkModeTimer::ClearStates() {
    state = 199;
    nextState = 199;
    return 199;
}

int CWorkModeTimer::EndState(int s) {
    // A state that has changed meanwhile is left alone; nextState is not moved up here.
    if (state != s) {
        return 0;
    }
    state = 199;
    return 1;
}
