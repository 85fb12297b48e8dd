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
    CNimbrelDouble(_DNimbrelEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Nimbrel", journal), sink(eventSink) {}

    _DNimbrelEvents& sink;

    int GetPelnoConnected() override {
        Record("GetPelnoConnected");
        return static_cast<int>(Number("GetPelnoConnected", 0));
    }
    void SetPelnoConnected(int newValue) override {
        Record("SetPelnoConnected", newValue);
        Answer("GetPelnoConnected", newValue);
    }
    std::string GetSzAppPath() override {
        Record("GetSzAppPath");
        return Text("GetSzAppPath");
    }
    void SetSzAppPath(const std::string& newValue) override {
        Record("SetSzAppPath", newValue);
        AnswerText("GetSzAppPath", newValue);
    }
    int GetBLine2Wanted() override {
        Record("GetBLine2Wanted");
        return static_cast<int>(Number("GetBLine2Wanted", 0));
    }
    void SetBLine2Wanted(int newValue) override {
        Record("SetBLine2Wanted", newValue);
        Answer("GetBLine2Wanted", newValue);
    }
    int16_t GetRealTimeCount() override {
        Record("GetRealTimeCount");
        return static_cast<int16_t>(Number("GetRealTimeCount", 0));
    }
    void SetRealTimeCount(int16_t newValue) override {
        Record("SetRealTimeCount", newValue);
        Answer("GetRealTimeCount", newValue);
    }
    std::string GetTabrixName() override {
        Record("GetTabrixName");
        return Text("GetTabrixName");
    }
    void SetTabrixName(const std::string& newValue) override {
        Record("SetTabrixName", newValue);
        AnswerText("GetTabrixName", newValue);
    }
    int LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) override {
        Record("LoadTime", iDay, iMonth, iHour, iMin, iSec);
        return static_cast<int>(Number("LoadTime", 0));
    }
    int LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) override {
        Record("LoadGases", dCO2R, dCO2D, dH2OR, dH2OD);
        return static_cast<int>(Number("LoadGases", 0));
    }
    int LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR, int16_t iPAR,
                    float dFlow) override {
        Record("LoadVarious", iHQVType, iLTCal, dHQVTemp, dLAR, iPAR, dFlow);
        return static_cast<int>(Number("LoadVarious", 0));
    }
    int LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                       float dVpd) override {
        Record("LoadCalculated", dTrans, dGS, dLeafTemp, dPN, dCI, dVpd);
        return static_cast<int>(Number("LoadCalculated", 0));
    }
    int LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                          float dControlT, float dControlQ, int16_t iCType,
                          int16_t iHType) override {
        Record("LoadControlValues", dLAR, dFlow, dControlC, dControlH, dControlT, dControlQ, iCType,
               iHType);
        return static_cast<int>(Number("LoadControlValues", 0));
    }
    int LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode) override {
        Record("LoadOthers", iHQVType, iLTCal, iATMP, iStatusCode);
        return static_cast<int>(Number("LoadOthers", 0));
    }
    int16_t RecordData(const std::string& szExtra) override {
        Record("RecordData", szExtra);
        return static_cast<int16_t>(Number("RecordData", 0));
    }
    int SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) override {
        Record("SteadyPN", fSteadyPNVal, fPN, iSteadyCount);
        Out("SteadyPN.iSteadyCount", iSteadyCount);
        return static_cast<int>(Number("SteadyPN", 0));
    }
    void DoMaxMin(int16_t bMaximize) override { Record("DoMaxMin", bMaximize); }
    int16_t GetWidth() override {
        Record("GetWidth");
        return static_cast<int16_t>(Number("GetWidth", 0));
    }
    int DataDumpProgress(int16_t iCount, int16_t iTotal) override {
        Record("DataDumpProgress", iCount, iTotal);
        return static_cast<int>(Number("DataDumpProgress", 0));
    }
    void DataDumpComplete(int16_t iCount, int16_t iTotal) override {
        Record("DataDumpComplete", iCount, iTotal);
    }
    void UserDir(const std::string& szUserDir) override { Record("UserDir", szUserDir); }
    int16_t StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) override {
        Record("StartDataDump", iPlnSN, iPlnType, fPromVer);
        return static_cast<int16_t>(Number("StartDataDump", 0));
    }
    int DataDumpExpected(int16_t iExpected) override {
        Record("DataDumpExpected", iExpected);
        return static_cast<int>(Number("DataDumpExpected", 0));
    }
    void LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal, float fTrans,
                          float fRB, int16_t iParType, int16_t iLightType,
                          float fRSFract) override {
        Record("LoadBLine2Values", iProbe, iProbePresent, iLTCal, fTrans, fRB, iParType, iLightType,
               fRSFract);
    }
    int ParameterValues(int16_t iParamID, float fValue) override {
        Record("ParameterValues", iParamID, fValue);
        return static_cast<int>(Number("ParameterValues", 0));
    }
    std::string GetBLine2() override {
        Record("GetBLine2");
        return Text("GetBLine2");
    }
    void NimbrelMode(int16_t iMode) override { Record("NimbrelMode", iMode); }
    void ContainerIsVB(int16_t iIsVB) override { Record("ContainerIsVB", iIsVB); }
    void RecordingMode(int16_t iRecordingMode) override { Record("RecordingMode", iRecordingMode); }
    void NewFontSize(int16_t iFontIDX) override { Record("NewFontSize", iFontIDX); }
    int16_t RecordKeyPressData(const std::string& szExtra) override {
        Record("RecordKeyPressData", szExtra);
        return static_cast<int16_t>(Number("RecordKeyPressData", 0));
    }
    int16_t GetMaxMinState() override {
        Record("GetMaxMinState");
        return static_cast<int16_t>(Number("GetMaxMinState", 0));
    }
    int16_t WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType, int16_t iRecTypeLast,
                                   int16_t iRecTypeNext, int16_t bNimbrelWritten) override {
        Record("WritePluginRecordPhase", iPluginType, iPhaseType, iRecTypeLast, iRecTypeNext,
               bNimbrelWritten);
        return static_cast<int16_t>(Number("WritePluginRecordPhase", 0));
    }
    void LEDTuning(int16_t iPAR) override { Record("LEDTuning", iPAR); }
    void DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                             float fDisabledValue, const std::string& szDisabledText) override {
        Record("DisableControlValue", sPluginType, sB4VarIndex, sDisabled, fDisabledValue,
               szDisabledText);
    }
    void ExternalEnable(int16_t bEnable) override { Record("ExternalEnable", bEnable); }
    double GetRealTimeValues(int16_t iVarWanted) override {
        Record("GetRealTimeValues", iVarWanted);
        return static_cast<double>(Number("GetRealTimeValues", -99.0));
    }
    void AboutBox() override { Record("AboutBox"); }
};
