// What the poll, the dump and the tuning need from the menu and add-on
// workflows, in its least form until those workflows take these members
// over: the menus are locked as a recording locks them, and nothing is
// scheduled.
#include "app/CMainDlg.h"

void CMainDlg::LockMenus(int lock) {
    SetUtilityMenusForRecording(lock);
    EnableTopMenus(lock ? 0 : 1);
}

void CMainDlg::ScheduleAddOnInfoRequest(int /*countPoll*/, int /*status*/) {}

int CMainDlg::StepAddOnTuning(int /*stepsRemaining*/, float /*adValue*/, float /*par*/,
                              float /*ambientTemperature*/) {
    return 1;
}
