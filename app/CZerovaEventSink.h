/*
 * Lets the calibration control report to the main dialog through the _DZerovaEvents interface,
 * without the control having to know CMainDlg.
 */
#pragma once

#include <cstdint>
#include <string>

#include "controls/calibration/_DZerova.h"

// A declaration is enough for the reference member; only the .cpp, which calls the handlers, needs
// the full class.
class CMainDlg;

// Routes the events of the calibration control to the main dialog's handlers.
class CZerovaEventSink final : public _DZerovaEvents {
public:
    // The reference is bound once and cannot be changed, so the dialog must outlive the sink.
    explicit CZerovaEventSink(CMainDlg& dlg) : dlg_(dlg) {}

    void StartStoredDiffBal() override;
    void SteadyDB() override;
    void Quit(int16_t iMode) override;
    void SetBLine5(const std::string& szBLine5) override;
    void SteadyCalib(const std::string& szCalVal) override;
    void CalibConfirmed(const std::string& szVal) override;
    void StartCalibCheck() override;
    void StartCalibReset() override;
    void CalibReset(const std::string& szReset) override;
    void StartMidpoint() override;
    void DebugChange(int16_t iID, const std::string& szVal) override;
    void StartDebug() override;

private:
    CMainDlg& dlg_;
};
