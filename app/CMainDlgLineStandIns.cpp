// What the poll and the tuning need from the add-on workflow, in its least
// form until that workflow takes these members over: nothing is scheduled.
#include "app/CMainDlg.h"

void CMainDlg::ScheduleAddOnInfoRequest(int /*countPoll*/, int /*status*/) {}

int CMainDlg::StepAddOnTuning(int /*stepsRemaining*/, float /*adValue*/, float /*par*/,
                              float /*ambientTemperature*/) {
    return 1;
}
