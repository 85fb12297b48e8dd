#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/status/_DVardle.h"

// Test double of the status display control: records every call and answers from its table (by
// member name, out-parameters by "Member.param"), else with the failure value. A property put
// also sets the answer of its get. Tests fire events through sink.
class CVardleDouble : public _DVardle, public CControlDouble {
public:
    CVardleDouble(_DVardleEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Vardle", journal), sink(eventSink) {}

    _DVardleEvents& sink;

    std::string GetSzAppPath() override {
        Record("GetSzAppPath");
        return Text("GetSzAppPath");
    }
    void SetSzAppPath(const std::string& newValue) override {
        Record("SetSzAppPath", newValue);
        AnswerText("GetSzAppPath", newValue);
    }
    int GetPelnoConnected() override {
        Record("GetPelnoConnected");
        return static_cast<int>(Number("GetPelnoConnected", 0));
    }
    void SetPelnoConnected(int newValue) override {
        Record("SetPelnoConnected", newValue);
        Answer("GetPelnoConnected", newValue);
    }
    int GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                         float fTimeRemaining) override {
        Record("GetBatteryStatus", iCurrentBat, fLeftBat, fRightBat, fTimeRemaining);
        return static_cast<int>(Number("GetBatteryStatus", 0));
    }
    void ZeroDiffBal(int16_t iMode, int16_t iCount) override {
        Record("ZeroDiffBal", iMode, iCount);
    }
    void WarmUp(float fTemperature) override { Record("WarmUp", fTemperature); }
    void DoMessage(const std::string& szMessage) override { Record("DoMessage", szMessage); }
    void Mode(int16_t iMode) override { Record("Mode", iMode); }
    int StartBatteryTimeOutDisable() override {
        Record("StartBatteryTimeOutDisable");
        return static_cast<int>(Number("StartBatteryTimeOutDisable", 0));
    }
    int EndBatteryTimeOutDisable() override {
        Record("EndBatteryTimeOutDisable");
        return static_cast<int>(Number("EndBatteryTimeOutDisable", 0));
    }
    void SetWidth(int16_t iWidth) override { Record("SetWidth", iWidth); }
    int StatusMode(int16_t iStatusMode) override {
        Record("StatusMode", iStatusMode);
        return static_cast<int>(Number("StatusMode", 0));
    }
    int ErrorMode(int16_t iEC) override {
        Record("ErrorMode", iEC);
        return static_cast<int>(Number("ErrorMode", 0));
    }
    int StatusCode(int16_t iSC) override {
        Record("StatusCode", iSC);
        return static_cast<int>(Number("StatusCode", 0));
    }
    int PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) override {
        Record("PelnoStatus", iSC, iEC, iMode);
        return static_cast<int>(Number("PelnoStatus", 0));
    }
    void ToOff(int16_t iReason) override { Record("ToOff", iReason); }
    void DisplayUserName(const std::string& szUserName) override {
        Record("DisplayUserName", szUserName);
    }
    void ShowErrWarnings(int16_t iMode) override { Record("ShowErrWarnings", iMode); }
    float GetPCBatteryProperties(int16_t iIDX, float fErrVal) override {
        Record("GetPCBatteryProperties", iIDX, fErrVal);
        return static_cast<float>(Number("GetPCBatteryProperties", fErrVal));
    }
    void DoShowBatteryStatus() override { Record("DoShowBatteryStatus"); }
    void DoMessageBox(int16_t iMsgID) override { Record("DoMessageBox", iMsgID); }
    void SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                        const std::string& szUserEmail) override {
        Record("SetUserDetails", szUserDir, szUserName, szUserEmail);
    }
    int16_t GetPreferredHeight() override {
        Record("GetPreferredHeight");
        return static_cast<int16_t>(Number("GetPreferredHeight", 0));
    }
};
