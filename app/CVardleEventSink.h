#pragma once

#include <cstdint>
#include <string>

#include "controls/status/_DVardle.h"

class CMainDlg;

// Routes the events of the status display control to the main dialog's handlers.
class CVardleEventSink final : public _DVardleEvents {
public:
    explicit CVardleEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void OnBatteryTimeOutDisabled(int16_t iSecondsLeft) override;
    void GetHelp(int16_t iContext) override;
    void CheckBatteryShutDown() override;
    void ShutDown() override;
    void Stop() override;
    void BatteryStatusChange(int16_t iIDX, float fVal) override;
    void GetLogInfo(const std::string& szLogFile, int16_t iMode) override;

private:
    CMainDlg& dlg_;
};
