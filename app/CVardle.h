#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/status/_DVardle.h"

// The main window's proxy of the status display control: it owns the control, keeps its place
// in the main dialog and forwards each member to the dispatch interface. Without a control
// every member returns its failure value (FALSE, 0, an empty text, or the error value the
// caller passes).
class CVardle : public CControlSite {
public:
    CVardle() = default;

    void Attach(std::unique_ptr<_DVardle> control) { control_ = std::move(control); }
    void Detach() { control_.reset(); }
    _DVardle* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    void SetPelnoConnected(int newValue);
    int GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                         float fTimeRemaining);
    void ZeroDiffBal(int16_t iMode, int16_t iCount);
    void WarmUp(float fTemperature);
    void Mode(int16_t iMode);
    int StartBatteryTimeOutDisable();
    int EndBatteryTimeOutDisable();
    void SetWidth(int16_t iWidth);
    int StatusMode(int16_t iStatusMode);
    int ErrorMode(int16_t iEC);
    int PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode);
    void ToOff(int16_t iReason);
    void DisplayUserName(const std::string& szUserName);
    void ShowErrWarnings(int16_t iMode);
    float GetPCBatteryProperties(int16_t iIDX, float fErrVal);
    void DoShowBatteryStatus();
    void DoMessageBox(int16_t iMsgID);
    void SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                        const std::string& szUserEmail);
    int16_t GetPreferredHeight();

private:
    std::unique_ptr<_DVardle> control_;
};
