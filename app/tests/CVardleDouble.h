/*
 * Stands in for the status display, so that code reporting instrument state, battery levels and
 * messages can be checked by what it sent. The overrides forward their member name and arguments
 * to the CControlDouble base and draw nothing. The members are independent of one another: a mode
 * or message that was sent is recorded but doesn't alter a later answer, so a test sets the
 * answers it needs itself.
 */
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

    // Must outlive the double, which keeps just this reference. No override fires an event through
    // it.
    _DVardleEvents& sink;

    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        // The getter's key has to be spelled exactly as in GetSzAppPath above, or reading the
        // property would miss the value put.
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    int GetPelnoConnected() override { return Reply<int>("GetPelnoConnected"); }
    void SetPelnoConnected(int newValue) override {
        Put("SetPelnoConnected", "GetPelnoConnected", newValue);
    }
    int GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                         float fTimeRemaining) override {
        return Reply<int>("GetBatteryStatus", iCurrentBat, fLeftBat, fRightBat, fTimeRemaining);
    }
    void ZeroDiffBal(int16_t iMode, int16_t iCount) override {
        Record("ZeroDiffBal", iMode, iCount);
    }
    void WarmUp(float fTemperature) override { Record("WarmUp", fTemperature); }
    // Takes the text alone, whereas the recording control's DoMessage has a message number before
    // it, so the arguments to expect differ between the two.
    void DoMessage(const std::string& szMessage) override { Record("DoMessage", szMessage); }
    void Mode(int16_t iMode) override { Record("Mode", iMode); }
    int StartBatteryTimeOutDisable() override { return Reply<int>("StartBatteryTimeOutDisable"); }
    int EndBatteryTimeOutDisable() override { return Reply<int>("EndBatteryTimeOutDisable"); }
    void SetWidth(int16_t iWidth) override { Record("SetWidth", iWidth); }
    int StatusMode(int16_t iStatusMode) override { return Reply<int>("StatusMode", iStatusMode); }
    int ErrorMode(int16_t iEC) override { return Reply<int>("ErrorMode", iEC); }
    int StatusCode(int16_t iSC) override { return Reply<int>("StatusCode", iSC); }
    int PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) override {
        // Answered and recorded under its own name. It isn't split into StatusCode, ErrorMode and
        // Mode, so answers or expectations set for those don't apply here.
        return Reply<int>("PelnoStatus", iSC, iEC, iMode);
    }
    void ToOff(int16_t iReason) override { Record("ToOff", iReason); }
    void DisplayUserName(const std::string& szUserName) override {
        Record("DisplayUserName", szUserName);
    }
    void ShowErrWarnings(int16_t iMode) override { Record("ShowErrWarnings", iMode); }
    float GetPCBatteryProperties(int16_t iIDX, float fErrVal) override {
        Record("GetPCBatteryProperties", iIDX, fErrVal);
        // The caller's fErrVal is the failure value: called with -1 and no answer set, this
        // returns -1. That is why Record and Number are used in place of Reply, which is given no
        // such value.
        return static_cast<float>(Number("GetPCBatteryProperties", fErrVal));
    }
    void DoShowBatteryStatus() override { Record("DoShowBatteryStatus"); }
    void DoMessageBox(int16_t iMsgID) override { Record("DoMessageBox", iMsgID); }
    void SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                        const std::string& szUserEmail) override {
        Record("SetUserDetails", szUserDir, szUserName, szUserEmail);
    }
    int16_t GetPreferredHeight() override { return Reply<int16_t>("GetPreferredHeight"); }
};
