/*
 * Stands in for the graph control so that code driving a _DPlotwick can run and be checked without
 * a real graph. The overrides hand their member name and arguments to the CControlDouble base:
 * Record where nothing is returned, Reply where an answer is needed, Put for the property. The
 * class keeps no graph state of its own, so it imposes no order of calls; what a test sees depends
 * on the answers it has set beforehand.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/tests/CControlDouble.h"
#include "controls/graph/_DPlotwick.h"

// Test double of the graph control: records every call and answers from its table (by member
// name, out-parameters by "Member.param"), else with the failure value. A property put also
// sets the answer of its get. Tests fire events through sink.
class CPlotwickDouble : public _DPlotwick, public CControlDouble {
public:
    CPlotwickDouble(_DPlotwickEvents& eventSink, CallJournal* journal = nullptr)
        : CControlDouble("Plotwick", journal), sink(eventSink) {}

    // Bound in the constructor and held by reference, so the event object must outlive this
    // double. No override here touches it: a call such as Refresh fires nothing by itself.
    _DPlotwickEvents& sink;

    std::string GetSzAppPath() override { return Reply<std::string>("GetSzAppPath"); }
    void SetSzAppPath(const std::string& newValue) override {
        // Both names are plain strings that the compiler can't check. The second must equal the
        // key GetSzAppPath asks for, or the value put would not be read back.
        Put("SetSzAppPath", "GetSzAppPath", newValue);
    }
    void PelnoMode(int16_t iMode) override { Record("PelnoMode", iMode); }
    void DataFrequency(float fDataFreq) override { Record("DataFrequency", fDataFreq); }
    void RecordTaken(int16_t iType) override { Record("RecordTaken", iType); }
    void MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD,
                           float fPAR) override {
        Record("MeasuredVariables", fCO2R, fCO2D, fH2OR, fH2OD, fPAR);
    }
    void CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp, float fGS,
                             float fVPD) override {
        Record("CalculatedVariables", fPN, fCi, fTrans, fLeafTemp, fGS, fVPD);
    }
    int LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                         int16_t iPluginType) override {
        return Reply<int>("LoadSetGraphPref", szSetFileName, iIndex, iID, iPluginType);
    }
    void ResetGraph() override { Record("ResetGraph"); }
    void ToggleGraphMode() override { Record("ToggleGraphMode"); }
    int16_t GetGraphMode() override { return Reply<int16_t>("GetGraphMode"); }
    void GraphToDump(int16_t iExpectedTotal) override { Record("GraphToDump", iExpectedTotal); }
    void DumpComplete() override { Record("DumpComplete"); }
    void Refresh() override { Record("Refresh"); }
    void RecordingMode(int16_t iMode) override { Record("RecordingMode", iMode); }
    void DrawRecordBlockEnd(int16_t iType) override { Record("DrawRecordBlockEnd", iType); }
    void PluginVariables(int16_t iPluginType, float fVar1, float fVar2) override {
        Record("PluginVariables", iPluginType, fVar1, fVar2);
    }
    int16_t LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD, float fPAR_LEDA,
                      float fLEDB, float fLEDC, int16_t iProbePresent,
                      int16_t iStatusCode) override {
        return Reply<int16_t>("LEDTuning", iAction, iCount, iType, fAD, fPAR_LEDA, fLEDB, fLEDC,
                              iProbePresent, iStatusCode);
    }
    int16_t GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop, int16_t& psRight,
                        int16_t& psBottom) override {
        // Recorded before the Out calls, so the record gets the values the caller passed in, not
        // the answers that overwrite them.
        Record("GetPosition", iPosition, psLeft, psTop, psRight, psBottom);
        Out("GetPosition.psLeft", psLeft);
        Out("GetPosition.psTop", psTop);
        Out("GetPosition.psRight", psRight);
        Out("GetPosition.psBottom", psBottom);
        // The second argument is the failure value. The cast narrows the answer, so a test's
        // number has to fit int16_t.
        return static_cast<int16_t>(Number("GetPosition", 0));
    }
    int16_t GetCurVar() override {
        Record("GetCurVar");
        // The failure value here is 1000, not the 0 of GetPosition, so a test that sets no answer
        // gets 1000.
        return static_cast<int16_t>(Number("GetCurVar", 1000));
    }
};
