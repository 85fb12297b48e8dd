/*
 * Replaces the live data panel where a test cares about what the dialog sends it and not about
 * what it shows. Values, modes and dump progress go into the base's record, and results come from
 * the base's answer table, so nothing loaded here is kept for a later get. Property puts are the
 * exception, since Put links them to their get. SteadyPN and GetRealTimeValues call the base's
 * steps one by one, because the first also writes to an argument and the second has its own
 * fallback.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/livedata/_DNimbrel.h"

// Test double of the live data control: records every call and answers from its table (by
// member name, out-parameters by "Member.param"), else with the failure value. A property put
// also sets the answer of its get. Tests fire events through sink.
class CNimbrelDouble : public _DNimbrel, public CControlDouble {
public:
    // Given the same journal as another double, the name "Nimbrel" keeps this control's calls
    // apart from the other's. The journal may be left out and isn't deleted by this class.
    CNimbrelDouble(_DNimbrelEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Nimbrel", journal), sink(eventSink) {}

    // Bound to the caller's object, which must live longer than the double; events that a test
    // fires here reach the dialog's handlers directly.
    _DNimbrelEvents& sink;

    // The same property exists on CMendraDouble, but each double answers for itself. Setting it on
    // one control says nothing about the other, so a test can check that the dialog tells both.
    int GetPelnoConnected() override { return Reply<int>("GetPelnoConnected"); }
    void SetPelnoConnected(int newValue) override {
        Put("SetPelnoConnected", "GetPelnoConnected", newValue);
    }
    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    int GetBLine2Wanted() override { return Reply<int>("GetBLine2Wanted"); }
    void SetBLine2Wanted(int newValue) override {
        Put("SetBLine2Wanted", "GetBLine2Wanted", newValue);
    }
    // The count doesn't advance with the Load calls or with RecordData. It changes through
    // SetRealTimeCount or when the test scripts a new answer.
    int16_t GetRealTimeCount() override { return Reply<int16_t>("GetRealTimeCount"); }
    void SetRealTimeCount(int16_t newValue) override {
        Put("SetRealTimeCount", "GetRealTimeCount", newValue);
    }
    std::string GetTabrixName() override { return Reply<std::string>("GetTabrixName"); }
    void SetTabrixName(const std::string& newValue) override {
        Put("SetTabrixName", "GetTabrixName", newValue);
    }
    // The Load members return a result, so code that stops on a failed load needs an answer
    // scripted for each one it calls; otherwise it sees the failure value.
    int LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) override {
        return Reply<int>("LoadTime", iDay, iMonth, iHour, iMin, iSec);
    }
    int LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) override {
        return Reply<int>("LoadGases", dCO2R, dCO2D, dH2OR, dH2OD);
    }
    int LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR, int16_t iPAR,
                    float dFlow) override {
        return Reply<int>("LoadVarious", iHQVType, iLTCal, dHQVTemp, dLAR, iPAR, dFlow);
    }
    int LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                       float dVpd) override {
        return Reply<int>("LoadCalculated", dTrans, dGS, dLeafTemp, dPN, dCI, dVpd);
    }
    int LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                          float dControlT, float dControlQ, int16_t iCType,
                          int16_t iHType) override {
        return Reply<int>("LoadControlValues", dLAR, dFlow, dControlC, dControlH, dControlT,
                          dControlQ, iCType, iHType);
    }
    int LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode) override {
        return Reply<int>("LoadOthers", iHQVType, iLTCal, iATMP, iStatusCode);
    }
    int16_t RecordData(const std::string& szExtra) override {
        return Reply<int16_t>("RecordData", szExtra);
    }
    // iSteadyCount goes in and out. Record has to come before Out so that the caller's count is
    // recorded and not the answer. If the caller passes 2 and the table holds 3 for
    // "SteadyPN.iSteadyCount", the record shows 2 and the caller's variable ends as 3.
    int SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) override {
        Record("SteadyPN", fSteadyPNVal, fPN, iSteadyCount);
        Out("SteadyPN.iSteadyCount", iSteadyCount);
        // The return value has its own key, apart from the count. Without one it is 0, even if a
        // new count was scripted.
        return static_cast<int>(Number("SteadyPN", 0));
    }
    // Doesn't alter GetMaxMinState, which answers from its own key; a test of the toggle has to
    // set that state itself.
    void DoMaxMin(int16_t bMaximize) override { Record("DoMaxMin", bMaximize); }
    int16_t GetWidth() override { return Reply<int16_t>("GetWidth"); }
    int DataDumpProgress(int16_t iCount, int16_t iTotal) override {
        return Reply<int>("DataDumpProgress", iCount, iTotal);
    }
    void DataDumpComplete(int16_t iCount, int16_t iTotal) override {
        Record("DataDumpComplete", iCount, iTotal);
    }
    void UserDir(const std::string& szUserDir) override { Record("UserDir", szUserDir); }
    int16_t StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) override {
        return Reply<int16_t>("StartDataDump", iPlnSN, iPlnType, fPromVer);
    }
    int DataDumpExpected(int16_t iExpected) override {
        return Reply<int>("DataDumpExpected", iExpected);
    }
    // The values aren't turned into the line that GetBLine2 returns. That string must be scripted
    // separately.
    void LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal, float fTrans,
                          float fRB, int16_t iParType, int16_t iLightType,
                          float fRSFract) override {
        Record("LoadBLine2Values", iProbe, iProbePresent, iLTCal, fTrans, fRB, iParType, iLightType,
               fRSFract);
    }
    int ParameterValues(int16_t iParamID, float fValue) override {
        return Reply<int>("ParameterValues", iParamID, fValue);
    }
    std::string GetBLine2() override { return Reply<std::string>("GetBLine2"); }
    void NimbrelMode(int16_t iMode) override { Record("NimbrelMode", iMode); }
    void ContainerIsVB(int16_t iIsVB) override { Record("ContainerIsVB", iIsVB); }
    void RecordingMode(int16_t iRecordingMode) override { Record("RecordingMode", iRecordingMode); }
    void NewFontSize(int16_t iFontIDX) override { Record("NewFontSize", iFontIDX); }
    int16_t RecordKeyPressData(const std::string& szExtra) override {
        return Reply<int16_t>("RecordKeyPressData", szExtra);
    }
    int16_t GetMaxMinState() override { return Reply<int16_t>("GetMaxMinState"); }
    int16_t WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType, int16_t iRecTypeLast,
                                   int16_t iRecTypeNext, int16_t bNimbrelWritten) override {
        return Reply<int16_t>("WritePluginRecordPhase", iPluginType, iPhaseType, iRecTypeLast,
                              iRecTypeNext, bNimbrelWritten);
    }
    void LEDTuning(int16_t iPAR) override { Record("LEDTuning", iPAR); }
    void DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                             float fDisabledValue, const std::string& szDisabledText) override {
        Record("DisableControlValue", sPluginType, sB4VarIndex, sDisabled, fDisabledValue,
               szDisabledText);
    }
    void ExternalEnable(int16_t bEnable) override { Record("ExternalEnable", bEnable); }
    // Unscripted, this gives -99.0 in place of Reply's failure value. iVarWanted is recorded but
    // not handed to Number, so the answer isn't chosen by variable.
    double GetRealTimeValues(int16_t iVarWanted) override {
        Record("GetRealTimeValues", iVarWanted);
        return static_cast<double>(Number("GetRealTimeValues", -99.0));
    }
    void AboutBox() override { Record("AboutBox"); }
};
